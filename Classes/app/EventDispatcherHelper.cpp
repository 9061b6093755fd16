#include "app/EventDispatcherHelper.h"

#include <algorithm>

#include "app/SchedulerHelper.h"
#include "input/EventDispatcher.h"

namespace ww {

EventDispatcherHelper::ListenerHolder::~ListenerHolder() {
    if (listener_) engine::EventDispatcher::getInstance().removeEventListener(listener_.get());
}

EventDispatcherHelper::ListenerHolder& EventDispatcherHelper::ListenerHolder::operator=(
    ListenerHolder&& other) noexcept {
    if (this != &other) {
        if (listener_) engine::EventDispatcher::getInstance().removeEventListener(listener_.get());
        listener_ = std::move(other.listener_);
        target_ = other.target_;
    }
    return *this;
}

namespace {

// Moves the holders that match out of `holders` and hands them back. Callers drop them only once
// their own walk is done: dropping a listener may destroy what its handler captured, and that may
// come back into the helper.
template <class Holder, class Predicate>
std::vector<Holder> takeIf(std::vector<Holder>& holders, Predicate matches) {
    std::vector<Holder> taken;
    std::vector<Holder> kept;
    for (Holder& holder : holders) (matches(holder) ? taken : kept).push_back(std::move(holder));
    holders = std::move(kept);
    return taken;
}

}  // namespace

EventDispatcherHelper& EventDispatcherHelper::getInstance() {
    // Never destroyed: listeners owned by process-wide objects (the profile, subscriptions of
    // services) are removed during static destruction, in any order.
    static EventDispatcherHelper* instance = new EventDispatcherHelper();
    return *instance;
}

void EventDispatcherHelper::addEventListener(const std::string& eventName, Handler handler,
                                             const void* target) {
    if (!handler) return;
    engine::EventListenerCustom* listener =
        engine::EventDispatcher::getInstance().addCustomEventListener(eventName, std::move(handler));
    auto& holders = listeners_[eventName];
    // Forget listeners the engine dispatcher dropped on its own (tests clear it between cases).
    auto stale = takeIf(holders, [](const ListenerHolder& h) { return !h.isRegistered(); });
    holders.emplace_back(listener, target);
}

void EventDispatcherHelper::removeEventListener(const std::string& eventName, const void* target) {
    auto it = listeners_.find(eventName);
    if (it == listeners_.end()) return;
    auto removed = takeIf(it->second, [&](const ListenerHolder& h) { return h.getTarget() == target; });
    if (it->second.empty()) listeners_.erase(it);
}

void EventDispatcherHelper::removeEventListenersForTarget(const void* target) {
    std::vector<std::string> names;
    for (const auto& [name, holders] : listeners_) {
        if (std::any_of(holders.begin(), holders.end(),
                        [&](const ListenerHolder& h) { return h.getTarget() == target; }))
            names.push_back(name);
    }
    for (const std::string& name : names) removeEventListener(name, target);
}

void EventDispatcherHelper::dispatchEvent(const std::string& eventName, void* payload) {
    engine::EventDispatcher::getInstance().dispatchCustomEvent(eventName, payload);
}

void EventDispatcherHelper::dispatchEvent(const std::string& eventName, const engine::Variant& value) {
    auto& dispatcher = engine::EventDispatcher::getInstance();
    if (dispatcher.isEnabled()) {
        engine::Variant payload = value;  // listeners get a pointer they may not keep
        variantsInDispatch_.push_back(&payload);
        dispatcher.dispatchCustomEvent(eventName, &payload);
        variantsInDispatch_.pop_back();
        return;
    }
    SchedulerHelper::getInstance().schedule(
        [eventName, value] { EventDispatcherHelper::getInstance().dispatchEvent(eventName, value); },
        RETRY_INTERVAL);
}

const engine::Variant* EventDispatcherHelper::getVariantPayload(const engine::EventCustom& event) const {
    const void* payload = event.getUserData();
    if (!payload) return nullptr;
    for (const engine::Variant* variant : variantsInDispatch_)
        if (variant == payload) return variant;
    return nullptr;
}

std::size_t EventDispatcherHelper::getListenerCount(const std::string& eventName) const {
    auto it = listeners_.find(eventName);
    if (it == listeners_.end()) return 0;
    return std::count_if(it->second.begin(), it->second.end(),
                         [](const ListenerHolder& h) { return h.isRegistered(); });
}

}  // namespace ww
