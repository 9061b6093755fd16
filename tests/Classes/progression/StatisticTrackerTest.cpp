/*
 * Feeds unit deaths to a StatisticTracker through the game's events and checks the score and kill
 * count it keeps. Counting runs from startTracking to stopTracking, and a new start clears both
 * numbers. After that, submit passes the total to a listening task and to the leaderboard service,
 * which here just records it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/bridges/RecordingGameServices.h"
#include "Classes/progression/TaskTestSupport.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "progression/ScoreTracker.h"
#include "progression/StatisticTracker.h"
#include "progression/TaskLoader.h"

namespace ww::testing {
namespace {

using engine::RefPtr;
using engine::Variant;

// The temporary unit is held until the end of this statement, so a listener must not keep the bare
// pointer.
void kill(const Variant& score) {
    postEvent(GameEvents::UNIT_DEATH, makeUnit({"Undead"}, "Zombie", score).get());
}

class StatisticTrackerTest : public ::testing::Test {
protected:
    RecordingGameServices services;
    RefPtr<StatisticTracker> tracker{StatisticTracker::create()};
};

TEST_F(StatisticTrackerTest, AddsTheScoreOfEachKillAndCountsEveryDeath) {
    tracker->startTracking();
    kill(10);
    kill(25);
    kill(Variant());  // a unit worth nothing still counts as a kill
    EXPECT_EQ(tracker->getTotalScore(), 35);
    EXPECT_EQ(tracker->getKillCount(), 3);

    tracker->stopTracking();
    kill(100);
    EXPECT_EQ(tracker->getKillCount(), 3);
}

TEST_F(StatisticTrackerTest, StartingAgainStartsFromZeroAndHearsEachDeathOnce) {
    tracker->startTracking();
    kill(10);
    tracker->startTracking();
    kill(7);
    // The 10 belongs to the first run. Had the earlier subscription stayed, the second death would
    // count twice, giving 14 and 2.
    EXPECT_EQ(tracker->getTotalScore(), 7);
    EXPECT_EQ(tracker->getKillCount(), 1);
}

TEST_F(StatisticTrackerTest, SubmitPostsTheEarnedScoreThenReportsItToTheSurvivalLeaderboard) {
    RefPtr<Task> survivor(TaskLoader::getInstance().createTask(
        {{"Class", "ScoreTracker"}, {"Name", "Survivor"}, {"Score", "10000"}}));
    struct Case {
        const char* name;
        std::vector<int> scores;
        long submitted;
    };
    const Case cases[] = {
        {"two kills", {10, 25}, 35},
        {"a negative total counts as none", {-50, 10}, 0},
        {"no kills", {}, 0},
    };
    // The task is not reset between rows, so it is compared with a running sum: 35, then 35 + 0
    // twice. A total of -50 + 10 = -40 is submitted as 0, so it takes nothing away.
    std::uint64_t earnedSoFar = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.scores.clear();
        tracker->startTracking();
        for (int score : c.scores) kill(score);
        tracker->stopTracking();
        tracker->submit();
        earnedSoFar += static_cast<std::uint64_t>(c.submitted);
        EXPECT_EQ(services.scores,
                  (std::vector<std::pair<std::string, long>>{{"wallwarden.survival", c.submitted}}));
        EXPECT_EQ(dynamic_cast<ScoreTracker*>(survivor.get())->getCurrentScore(), earnedSoFar);
    }
}

TEST_F(StatisticTrackerTest, ATrackerDroppedMidBattleHearsNothingMore) {
    tracker->startTracking();
    kill(10);
    tracker = StatisticTracker::create();            // a restart replaces the battle's tracker
    // Without the drain the old tracker might still be alive, and the test would not show that
    // freeing it ends its listening.
    engine::AutoreleasePool::getInstance().drain();  // and the old one is freed
    tracker->startTracking();
    kill(5);
    EXPECT_EQ(tracker->getTotalScore(), 5);
    EXPECT_EQ(tracker->getKillCount(), 1);
}

}  // namespace
}  // namespace ww::testing
