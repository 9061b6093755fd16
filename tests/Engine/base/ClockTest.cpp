/*
 * Checks that monotonic time does not run backwards and stays apart from changes to the wall
 * clock.
 */
#include <gtest/gtest.h>

#include "base/Clock.h"

namespace {

TEST(ClockTest, SystemMonotonicClockNeverGoesBack) {
    const engine::Clock& clock = engine::Clock::get();
    double previous = clock.monotonic();
    for (int i = 0; i < 1000; ++i) {
        const double now = clock.monotonic();
        ASSERT_GE(now, previous);
        previous = now;
    }
    EXPECT_GT(clock.now(), 1'600'000'000.0);
}

TEST(ClockTest, ManualClockMovesTheWallClockAloneWhenTheDateChanges) {
    engine::ManualClock clock(100);
    const double monotonic = clock.monotonic();
    clock.shiftWallClock(-50);
    // Sets the wall clock to 10 whatever the shift before; `advance` then moves both clocks by 2.
    clock.setNow(10);
    EXPECT_DOUBLE_EQ(clock.monotonic(), monotonic);
    clock.advance(2);
    EXPECT_DOUBLE_EQ(clock.now(), 12);
    EXPECT_DOUBLE_EQ(clock.monotonic(), monotonic + 2);
}

}  // namespace
