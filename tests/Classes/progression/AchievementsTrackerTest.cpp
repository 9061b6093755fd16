/*
 * Drives an achievements tracker with game events and checks the percentages that reach a
 * recording game service, then checks that progress is saved and restored. Most tests load
 * definitions and saved state straight into a tracker, post events and compare the recorded list.
 * The last test goes through a profile instead, with a definition file, a saved file and a
 * relaunch. Loading comes before the events in each test, because the tasks built from the
 * definitions are what listens.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/bridges/RecordingGameServices.h"
#include "Classes/progression/ProfileTestFixture.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "base/Log.h"
#include "progression/Achievement.h"
#include "progression/AchievementsTracker.h"

namespace ww::testing {
namespace {

using engine::RefPtr;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

// Progress of such a task is posts divided by Count, so one post with a Count of 4 reads 25
// percent.
VariantMap counter(const char* name, const char* event, int count) {
    return {{"Class", "EventTracker"}, {"Name", name}, {"EventName", event}, {"Count", count}};
}

VariantMap achievement(const char* name, VariantList tasks) {
    return {{"Class", "Achievement"}, {"Name", name}, {"Tasks", std::move(tasks)}};
}

// The event carries the address of this function's own parameter, so a listener has to read the
// score during the post and must not keep the pointer.
void earn(std::uint64_t score) {
    postEvent(GameEvents::SCORE_EARNED, &score);
}

class AchievementsTrackerTest : public ::testing::Test {
protected:
    // Declared before the tracker, so it is built first and is still there when the tracker's
    // reference is released.
    RecordingGameServices services;
    RefPtr<AchievementsTracker> tracker{AchievementsTracker::create()};

    // One achievement for each kind of task: a matching event value, a count of 4 and a score
    // total of 100. The score target is text, as is the score in the saved state.
    const std::vector<VariantMap> definitions{
        achievement("Chapter1", {VariantMap{{"Class", "EventValueTracker"},
                                            {"Name", "Win"},
                                            {"EventName", "Victory"},
                                            {"EventValue", "1-8"}}}),
        achievement("Mason", {counter("Fix", "FixBarrier", 4)}),
        achievement("Survivor", {VariantMap{{"Class", "ScoreTracker"}, {"Name", "Total"}, {"Score", "100"}}}),
    };
};

TEST_F(AchievementsTrackerTest, ReportsEachProgressInPercentUnderTheNamespace) {
    tracker->loadAndRestore(definitions, {});
    // "1-7" does not match the wanted value and the second "1-8" comes after completion. Neither
    // may add an entry, so Chapter1 stands once in the expected list.
    postEvent(GameEvents::VICTORY, "1-7");
    postEvent(GameEvents::VICTORY, "1-8");
    postEvent(GameEvents::VICTORY, "1-8");
    postEvent(GameEvents::FIX_BARRIER);
    earn(250);  // 2.5 times the target: no more than 100 percent
    EXPECT_EQ(services.achievements,
              (std::vector<std::pair<std::string, double>>{
                  {"wallwarden.Chapter1", 100}, {"wallwarden.Mason", 25}, {"wallwarden.Survivor", 100}}));
}

TEST_F(AchievementsTrackerTest, RestoringReportsNothingAndResubmittingOnlyWhatMoved) {
    // Mason starts at 1 of 4 and Survivor at 0 of 100. Loading must stay silent; the later event
    // then sends Mason's 25 percent and skips what is still at zero.
    tracker->loadAndRestore(definitions, {{"Mason", VariantMap{{"Fix", VariantMap{{"CurrentCount", 1}}}}},
                                          {"Survivor", VariantMap{{"Total", VariantMap{{"Score", "0"}}}}}});
    EXPECT_TRUE(services.achievements.empty());

    postEvent(GameEvents::ACHIEVEMENTS_LOADED);
    EXPECT_EQ(services.achievements, (std::vector<std::pair<std::string, double>>{{"wallwarden.Mason", 25}}));
}

TEST_F(AchievementsTrackerTest, ResubmitsOnlyAboveTwoToTheMinusTwentyThree) {
    const std::vector<VariantMap> scores{
        achievement("Tiny", {VariantMap{{"Class", "ScoreTracker"}, {"Name", "T"}, {"Score", "8388608"}}}),
        achievement("Small", {VariantMap{{"Class", "ScoreTracker"}, {"Name", "T"}, {"Score", "4194304"}}}),
    };
    tracker->loadAndRestore(scores, {{"Tiny", VariantMap{{"T", VariantMap{{"Score", "1"}}}}},
                                     {"Small", VariantMap{{"T", VariantMap{{"Score", "1"}}}}}});
    tracker->resubmitAchievements();
    ASSERT_EQ(services.achievements.size(), 1u);
    EXPECT_EQ(services.achievements[0].first, "wallwarden.Small");
}

TEST_F(AchievementsTrackerTest, SavedProgressInEqualsOutUnbuiltAndUnknownEntriesKept) {
    std::vector<VariantMap> withBroken = definitions;
    // Two different defects: a task of an unknown class still leaves an achievement without tasks,
    // while a definition with no "Tasks" key builds none. That makes three good ones plus
    // "Broken", four in total.
    withBroken.push_back(achievement("Broken", {VariantMap{{"Class", "Teapot"}, {"Name", "T"}}}));
    withBroken.push_back({{"Class", "Achievement"}, {"Name", "NoTasks"}});
    const VariantMap saved{
        {"Mason",
         VariantMap{{"Fix", VariantMap{{"CurrentCount", 3}}}, {"Removed", VariantMap{{"CurrentCount", 9}}}}},
        {"NoTasks", VariantMap{{"Old", VariantMap{{"CurrentCount", 2}}}}},
        {"Gone", VariantMap{{"Old", VariantMap{{"CurrentCount", 7}}}}},
    };
    engine::ScopedLogCapture capture;
    tracker->loadAndRestore(withBroken, saved);
    EXPECT_TRUE(capture.contains("no task class \"Teapot\""));
    EXPECT_TRUE(capture.contains("NoTasks without Tasks"));
    EXPECT_EQ(tracker->getAchievements().size(), 4u);  // "Broken" builds, with no tasks

    // Saved entries that match nothing built (the task "Removed", the achievements "NoTasks" and
    // "Gone") must come back unchanged, so that saving does not lose them. Built achievements with
    // no saved state add their starting values.
    VariantMap expected = saved;
    expected["Chapter1"] = VariantMap{{"Win", VariantMap{{"CurrentCount", 0}}}};
    expected["Survivor"] = VariantMap{{"Total", VariantMap{{"Score", "0"}}}};
    expected["Broken"] = VariantMap{};
    EXPECT_EQ(tracker->asValueMap(), expected);
}

TEST_F(AchievementsTrackerTest, ReloadingReplacesTheAchievementsAndListensOnce) {
    tracker->loadAndRestore(definitions, {});
    // If the tasks of the first load still listened, the single post below would be reported
    // twice.
    tracker->loadAndRestore(definitions, {});
    postEvent(GameEvents::FIX_BARRIER);
    EXPECT_EQ(services.achievements.size(), 1u);
    EXPECT_FLOAT_EQ(tracker->getAchievement("Mason")->getCompletionProgress(), 0.25f);
}

class AchievementsProfileTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The definition is written and listed in the directory index before the test first asks
        // for the profile, whose tracker then has Mason to load.
        writeData("Achievements/Mason.plist", achievement("Mason", {counter("Fix", "FixBarrier", 20)}));
        FileUtilsExtension::getInstance().setDirectoryIndex(
            {{"res", VariantMap{{"Achievements", VariantMap{{"Mason.plist", true}}}}}},
            engine::FileUtils::getInstance().getSearchPaths());
    }
    RecordingGameServices services;
};

TEST_F(AchievementsProfileTest, ProgressSurvivesARestartThroughTheSavedFile) {
    // Called for its effect: the profile has to exist before the events, or no task would count
    // them.
    profile();
    for (int i = 0; i < 3; ++i) postEvent(GameEvents::FIX_BARRIER);
    profile().saveAchievements();
    EXPECT_EQ(readSaved("Achievements.plist"),
              (VariantMap{{"Mason", VariantMap{{"Fix", VariantMap{{"CurrentCount", 3}}}}}}));

    // Cleared so that the check after the relaunch shows that restoring 3 of 20 sends nothing by
    // itself.
    services.achievements.clear();
    Profile& again = relaunch();
    EXPECT_TRUE(services.achievements.empty());
    postEvent(GameEvents::FIX_BARRIER);  // the old profile's tasks were freed and hear nothing
    ASSERT_EQ(services.achievements.size(), 1u);
    EXPECT_EQ(services.achievements[0].first, "wallwarden.Mason");
    // 3 restored and 1 new make 4 of 20, or 20 percent. The tolerance allows for float rounding in
    // that share.
    EXPECT_NEAR(services.achievements[0].second, 20, 1e-4);
    EXPECT_FLOAT_EQ(again.getAchievementsTracker()->getAchievement("Mason")->getCompletionProgress(), 0.2f);
}

}  // namespace
}  // namespace ww::testing
