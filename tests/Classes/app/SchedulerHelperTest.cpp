/*
 * Checks the helper that calls a function once or repeatedly after a delay and keeps an owner
 * object alive while the schedule is pending. Time is passed in by hand as frame or update steps,
 * so results do not depend on the clock.
 */
#include <gtest/gtest.h>

#include "app/SchedulerHelper.h"
#include "base/Ref.h"
#include "scene/Director.h"
#include "support/LifetimeProbe.h"

using ww::SchedulerHelper;

namespace {

using testsupport::LifetimeProbe;

class SchedulerHelperTest : public testing::Test {
protected:
    void SetUp() override { engine::Director::getInstance().reset(); }
    void TearDown() override { engine::Director::getInstance().reset(); }
    static void runFrames(int frames, float dt) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance().mainLoop(dt);
    }
    // An owner whose only reference is the one the schedule takes.
    static LifetimeProbe* handOver(LifetimeProbe* probe,
                                   const std::function<void(LifetimeProbe*)>& schedule) {
        // Scheduling must come first: releasing first would destroy the probe before the schedule
        // could hold it. The returned pointer is valid only as long as the schedule lives.
        schedule(probe);
        probe->release();
        return probe;
    }
};

}  // namespace

TEST_F(SchedulerHelperTest, OneShotRunsOnceAfterItsDelay) {
    int calls = 0;
    SchedulerHelper::getInstance().schedule([&] { ++calls; }, 1.0f);
    // Four frames make 0.8 seconds, short of the delay; two more make 1.2.
    runFrames(4, 0.2f);
    EXPECT_EQ(calls, 0);
    runFrames(2, 0.2f);
    EXPECT_EQ(calls, 1);
    runFrames(20, 0.2f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerHelperTest, SchedulesOfTheSameFunctionDoNotReplaceEachOther) {
    int calls = 0;
    auto count = [&] { ++calls; };
    SchedulerHelper::getInstance().schedule(count, 0.1f);
    SchedulerHelper::getInstance().schedule(count, 0.1f);
    SchedulerHelper::getInstance().schedule(count, 0.5f, true);
    // Each one-shot runs once in the first frame, and the repeating one runs at 0.5 and 1.0.
    runFrames(2, 0.5f);
    EXPECT_EQ(calls, 2 + 2);
}

TEST_F(SchedulerHelperTest, RepeatingRunsEveryIntervalStartingAfterOne) {
    int calls = 0;
    // Passing a bool selects the repeating form whatever its value: false repeats here just as
    // true does in the other tests.
    SchedulerHelper::getInstance().schedule([&] { ++calls; }, 0.5f, false);
    runFrames(1, 0.25f);
    EXPECT_EQ(calls, 0);
    runFrames(1, 0.25f);
    EXPECT_EQ(calls, 1);
    runFrames(8, 0.5f);
    EXPECT_EQ(calls, 9);
}

TEST_F(SchedulerHelperTest, RepeatingStopsAfterItsLastRunAndThenReleasesItsOwner) {
    bool destroyed = false;
    unsigned calls = 0;
    handOver(new LifetimeProbe(destroyed), [&](LifetimeProbe* owner) {
        SchedulerHelper::getInstance().schedule([&] { ++calls; }, 1.0f, true, owner);
    });
    // Whole seconds in batches the scheduler catches up on in one update.
    auto& scheduler = engine::Director::getInstance().getScheduler();
    // With a one-second interval, an update of this many seconds makes this many calls. The loop
    // stops before a batch could reach the last run, so the owner must still be alive: with a
    // batch of 10 and a count of 25 it would stop at 20, leaving 6 runs.
    const unsigned batch = engine::Scheduler::MAX_CATCH_UP_CALLS;
    while (calls + batch <= SchedulerHelper::REPEAT_COUNT) scheduler.update(static_cast<float>(batch));
    EXPECT_FALSE(destroyed);
    // At most one batch of runs is left, so the other updates show that no further call follows.
    for (int i = 0; i < 10; ++i) scheduler.update(static_cast<float>(batch));

    EXPECT_EQ(calls, SchedulerHelper::REPEAT_COUNT + 1);
    EXPECT_TRUE(destroyed);
}

TEST_F(SchedulerHelperTest, OneShotKeepsItsOwnerAliveUntilTheCallThenReleasesIt) {
    bool destroyed = false;
    bool ownerAliveInCall = false;
    handOver(new LifetimeProbe(destroyed), [&](LifetimeProbe* owner) {
        // Read inside the call, where the owner must still exist; it is gone once that frame ends.
        SchedulerHelper::getInstance().schedule([&] { ownerAliveInCall = !destroyed; }, 0.5f, owner);
    });
    runFrames(1, 0.3f);
    EXPECT_FALSE(destroyed);
    runFrames(1, 0.3f);
    EXPECT_TRUE(ownerAliveInCall);
    EXPECT_TRUE(destroyed);
}
