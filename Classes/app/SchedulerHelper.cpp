#include "app/SchedulerHelper.h"

#include <memory>

#include "scene/Director.h"

namespace ww {

namespace {

// What one schedule keeps: its function and the owner it keeps alive. The scheduler's callback
// holds the only share, so both go away when the scheduler drops the finished call; its address is
// the call's unique target.
struct ScheduledCall {
    SchedulerHelper::Function function;
    engine::RefPtr<engine::Ref> owner;
};

constexpr const char* SCHEDULE_KEY = "SchedulerHelper";

}  // namespace

SchedulerHelper& SchedulerHelper::getInstance() {
    static SchedulerHelper instance;
    return instance;
}

void SchedulerHelper::schedule(Function function, float delay) {
    add(std::move(function), 0, 0, delay, nullptr);
}

void SchedulerHelper::schedule(Function function, float delay, engine::Ref* owner) {
    add(std::move(function), 0, 0, delay, owner);
}

void SchedulerHelper::schedule(Function function, float interval, bool /*repeatFlag*/) {
    add(std::move(function), interval, REPEAT_COUNT, 0, nullptr);
}

void SchedulerHelper::schedule(Function function, float interval, bool /*repeatFlag*/, engine::Ref* owner) {
    add(std::move(function), interval, REPEAT_COUNT, 0, owner);
}

void SchedulerHelper::add(Function function, float interval, unsigned repeat, float delay,
                          engine::Ref* owner) {
    if (!function) return;
    auto call = std::make_shared<ScheduledCall>(ScheduledCall{std::move(function), owner});
    const void* target = call.get();
    engine::Director::getInstance().getScheduler().schedule(
        [call](float) { call->function(); }, target, interval, repeat, delay, false, SCHEDULE_KEY, owner);
}

}  // namespace ww
