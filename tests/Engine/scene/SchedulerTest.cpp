/*
 * Checks when the scheduler calls back, with simulated time passed straight to Scheduler::update
 * and no director involved. Callbacks are registered under a target address, keyed ones with a
 * string key as well, and they record into locals that the test then compares. The cases cover
 * intervals, delays and repeat counts, priorities, pausing, and changes made while an update is
 * running. The last test hands functions over from another thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "SceneTestSupport.h"
#include "scene/Scheduler.h"

namespace {

using engine::REPEAT_FOREVER;
using engine::Scheduler;

// One timing case. The repeat count is the number of calls after the first, so repeat 2 gives
// three calls.
struct RepeatCase {
    const char* name;
    float interval;
    unsigned repeat;
    // Zero means the first call waits one interval. Otherwise the delay replaces that first wait:
    // with interval 1.0 and delay 0.25 the calls come at 0.25 s and 1.25 s, which are frames 1 and
    // 5.
    float delay;
    std::vector<int> callFrames;  // 1-based frames that call, with a frame of 0.25 s
};

class SchedulerRepeatTest : public testing::TestWithParam<RepeatCase> {};

TEST_P(SchedulerRepeatTest, CallsRepeatPlusOneTimesFromDelayOrInterval) {
    const RepeatCase& c = GetParam();
    Scheduler scheduler;
    // Only the address matters: it identifies the owner of the callback, and the value is never
    // read.
    int target = 0;
    int frame = 0;
    std::vector<int> called;
    scheduler.schedule([&](float) { called.push_back(frame); }, &target, c.interval, c.repeat, c.delay, false,
                       "key");
    // The callback captures frame by reference, so it records the frame being updated. Twelve
    // frames make 3 s, enough for the finite cases to finish, and 0.25 is exact in binary, so no
    // rounding shifts a call.
    for (frame = 1; frame <= 12; ++frame) scheduler.update(0.25f);
    EXPECT_EQ(called, c.callFrames);
    // A finite callback must have removed itself after its last call; only the endless one is
    // still registered.
    EXPECT_EQ(scheduler.isScheduled("key", &target), c.repeat == REPEAT_FOREVER);
}

INSTANTIATE_TEST_SUITE_P(Cases, SchedulerRepeatTest,
                         testing::Values(RepeatCase{"once_after_one_interval", 0.5f, 0, 0, {2}},
                                         RepeatCase{"repeat_two_gives_three", 0.5f, 2, 0, {2, 4, 6}},
                                         RepeatCase{"delay_then_interval", 0.5f, 1, 1.0f, {4, 6}},
                                         RepeatCase{"delay_shorter_than_interval", 1.0f, 1, 0.25f, {1, 5}},
                                         RepeatCase{"once_with_no_delay_is_next_update", 0, 0, 0, {1}},
                                         RepeatCase{"every_update", 0, 3, 0, {1, 2, 3, 4}},
                                         RepeatCase{"forever", 1.0f, REPEAT_FOREVER, 0, {4, 8, 12}}),
                         [](const testing::TestParamInfo<RepeatCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(SchedulerTest, LongFrameCatchUpIsBounded) {
    Scheduler scheduler;
    int target = 0, calls = 0;
    scheduler.schedule([&](float) { ++calls; }, &target, 0.1f, REPEAT_FOREVER, 0, false, "tick");
    // At an interval of 0.1 s about 100 calls are due here, but one update makes no more than the
    // cap.
    scheduler.update(10.0f);
    EXPECT_EQ(calls, static_cast<int>(Scheduler::MAX_CATCH_UP_CALLS));
    scheduler.update(0.05f);  // the dropped backlog does not come back
    EXPECT_LE(calls, static_cast<int>(Scheduler::MAX_CATCH_UP_CALLS) + 1);
}

// The first callback removes itself while it runs, removes a callback that was due later in the
// same update, and adds a new one. Two updates give a single "new", so the added callback waits
// for the next update.
TEST(SchedulerTest, CallbacksMayUnscheduleThemselvesOthersAndScheduleNewOnes) {
    Scheduler scheduler;
    int a = 0, b = 0;
    std::vector<std::string> log;
    scheduler.schedule(
        [&](float) {
            log.push_back("first");
            scheduler.unschedule("first", &a);
            scheduler.unschedule("second", &b);
            scheduler.schedule([&](float) { log.push_back("new"); }, &a, 0, REPEAT_FOREVER, 0, false, "new");
        },
        &a, 0, REPEAT_FOREVER, 0, false, "first");
    scheduler.schedule([&](float) { log.push_back("second"); }, &b, 0, REPEAT_FOREVER, 0, false, "second");
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "new"}));
    // Only "new" is still registered.
    EXPECT_EQ(scheduler.getKeyedCallCount(), 1u);
}

TEST(SchedulerTest, SchedulingAnExistingKeyReplacesIt) {
    Scheduler scheduler;
    int target = 0;
    std::vector<int> log;
    scheduler.schedule([&](float) { log.push_back(1); }, &target, 0, REPEAT_FOREVER, 0, false, "k");
    scheduler.schedule([&](float) { log.push_back(2); }, &target, 0, REPEAT_FOREVER, 0, false, "k");
    scheduler.update(0.1f);
    EXPECT_EQ(log, (std::vector<int>{2}));
}

// The 0.75 s gathered before the pause is kept and the 5 s during it are not counted, so 0.25 s
// after resuming completes the 1 s interval.
TEST(SchedulerTest, PausedTargetsGetNothingAndTheirTimeStands) {
    Scheduler scheduler;
    int target = 0, calls = 0, updates = 0;
    scheduler.schedule([&](float) { ++calls; }, &target, 1.0f, REPEAT_FOREVER, 0, false, "k");
    scheduler.scheduleUpdate([&](float) { ++updates; }, &target, 0, false);
    scheduler.update(0.75f);
    scheduler.pauseTarget(&target);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    scheduler.update(5.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(updates, 1);
    scheduler.resumeTarget(&target);
    scheduler.update(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(updates, 2);
}

// Lower numbers run first. Priorities 0, 1, -1, 0 give the order 2, 0, 3, 1, where the equal
// targets 0 and 3 keep the order in which they were scheduled.
TEST(SchedulerTest, UpdatesRunByPriorityThenOrderOfScheduling) {
    Scheduler scheduler;
    int targets[4];
    std::vector<int> order;
    scheduler.scheduleUpdate([&](float) { order.push_back(0); }, &targets[0], 0, false);
    scheduler.scheduleUpdate([&](float) { order.push_back(1); }, &targets[1], 1, false);
    scheduler.scheduleUpdate([&](float) { order.push_back(2); }, &targets[2], -1, false);
    scheduler.scheduleUpdate([&](float) { order.push_back(3); }, &targets[3], 0, false);
    scheduler.update(0.1f);
    EXPECT_EQ(order, (std::vector<int>{2, 0, 3, 1}));
}

TEST(SchedulerTest, UpdateAddedDuringAnUpdateStartsNextTime) {
    Scheduler scheduler;
    int a = 0, b = 0, lateCalls = 0;
    scheduler.scheduleUpdate(
        [&](float) { scheduler.scheduleUpdate([&](float) { ++lateCalls; }, &b, -5, false); }, &a, 0, false);
    scheduler.update(0.1f);
    EXPECT_EQ(lateCalls, 0);
    scheduler.update(0.1f);
    EXPECT_EQ(lateCalls, 1);
    scheduler.unscheduleAllForTarget(&b);
    scheduler.update(0.1f);
    EXPECT_EQ(lateCalls, 1);
}

TEST(SchedulerTest, FunctionsFromOtherThreadsRunOnTheUpdatingThread) {
    Scheduler scheduler;
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            scheduler.performFunctionInMainThread([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    // Joining first means all three functions are queued before the checks, and that ranOn needs
    // no lock: only the updating thread writes to it.
    worker.join();
    EXPECT_TRUE(ranOn.empty());
    scheduler.update(0.1f);
    ASSERT_EQ(ranOn.size(), 3u);
    for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
