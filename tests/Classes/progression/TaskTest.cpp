/*
 * Drives progression tasks from the outside. Each test has TaskLoader build tasks from
 * dictionaries, then posts game events or restores saved values, and reads back the counts, the
 * progress, the delegate's reports and the map to be saved. Events go through one shared
 * dispatcher, so a tracker counts from the moment it is built and stops once it is complete. A
 * delegate hears only what happens after it is attached, and a log capture must be open before the
 * call whose reports it counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Classes/progression/TaskTestSupport.h"
#include "app/EventDispatcherHelper.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "progression/Achievement.h"
#include "progression/EventTrackerTask.h"
#include "progression/InventoryItem.h"
#include "progression/InventoryLoader.h"
#include "progression/ScoreTracker.h"
#include "progression/TaskLoader.h"
#include "progression/TimeDistanceEventTracker.h"

using namespace ww;
using engine::RefPtr;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;
using ww::testing::makeUnit;
using ww::testing::RecordingDelegate;

namespace {

// Owns whatever the loader returns. A definition the loader refuses gives an empty RefPtr, which
// the bad definition cases test for.
RefPtr<Task> build(const VariantMap& dictionary) {
    return RefPtr<Task>(TaskLoader::getInstance().createTask(dictionary));
}

// Gives null when the task is empty or not a T. Callers use the result at once, so T must be a
// class the built task really has; the event trackers below are all reached through
// EventTrackerTask.
template <class T>
T* as(const RefPtr<Task>& task) {
    return dynamic_cast<T*>(task.get());
}

// Sends by plain event name and with no payload at all, which a tracker must tell apart from an
// empty value.
void fire(const std::string& name) {
    EventDispatcherHelper::getInstance().dispatchEvent(name);
}
void fire(const std::string& name, const Variant& value) {
    EventDispatcherHelper::getInstance().dispatchEvent(name, value);
}

// The payload is the address of this parameter, so a listener has to read the score before the
// dispatch returns; keeping the pointer would leave it dangling.
void earn(std::uint64_t score) {
    postEvent(GameEvents::SCORE_EARNED, &score);
}

// Five firings meet a Count of 3. The third completes the task and ends the listening, so the
// fourth and fifth change neither the count nor the reports.
TEST(EventTrackerTest, CountsUpToTheRequiredCountThenStopsListening) {
    RefPtr<Task> task =
        build({{"Class", "EventTracker"}, {"Name", "Mason"}, {"EventName", "FixBarrier"}, {"Count", 3}});
    RecordingDelegate delegate;
    task->setDelegate(&delegate);
    for (int i = 0; i < 5; ++i) postEvent(GameEvents::FIX_BARRIER);

    auto* tracker = as<EventTrackerTask>(task);
    EXPECT_EQ(tracker->getEventFiresCount(), 3);
    EXPECT_FALSE(tracker->isTracking());
    ASSERT_EQ(delegate.reports.size(), 4u);  // 1/3, 2/3, 1 and the completion
    EXPECT_NEAR(delegate.reports[0].second, 1.0f / 3, 1e-6);
    // The completion comes after the progress report of 1, so a delegate sees full progress before
    // it is told of the end.
    EXPECT_EQ(delegate.reports[3].first, "completed");
    EXPECT_EQ(task->asValueMap(), (VariantMap{{"CurrentCount", 3}}));
}

// A restored count is clamped to 0..Count: with Count 3 a saved 5 becomes 3 and a saved -4 becomes
// 0. Tracking then follows from the clamped count, so 3 stops listening and 2 goes on.
TEST(EventTrackerTest, RestoreClampsTheSavedCountAndNeverNotifies) {
    struct Case {
        const char* name;
        Variant saved;
        int count;
        bool tracking;
    };
    const Case cases[] = {
        {"above the count is complete", 5, 3, false}, {"exactly the count", 3, 3, false},
        {"below goes on listening", 2, 2, true},      {"negative is none", -4, 0, true},
        {"absent is none", Variant(), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Task> task =
            build({{"Class", "EventTracker"}, {"Name", "T"}, {"EventName", "FixBarrier"}, {"Count", 3}});
        RecordingDelegate delegate;
        // Attached before the restore, so any report the restore made would be recorded and fail
        // the last check.
        task->setDelegate(&delegate);
        VariantMap saved;
        // A null saved value leaves the key out, so that case restores an empty map rather than a
        // stored null.
        if (!c.saved.isNull()) saved["CurrentCount"] = c.saved;
        task->restore(saved);
        auto* tracker = as<EventTrackerTask>(task);
        EXPECT_EQ(tracker->getEventFiresCount(), c.count);
        EXPECT_EQ(tracker->isTracking(), c.tracking);
        EXPECT_GE(task->getCompletionProgress(), 0.0f);
        EXPECT_LE(task->getCompletionProgress(), 1.0f);
        EXPECT_TRUE(delegate.reports.empty());
    }
}

// A Count of 0 still builds a task, but one that is complete and deaf from the start. TimePeriod
// is in both dictionaries because the windowed class is not built without it; the plain tracker
// takes the extra key without a second report.
TEST(EventTrackerTest, CountBelowOneIsReportedAndCompleteFromTheStart) {
    for (const char* className : {"EventTracker", "TimeDistanceEventTracker"}) {
        SCOPED_TRACE(className);
        engine::ScopedLogCapture capture;
        RefPtr<Task> task = build({{"Class", className},
                                   {"Name", "Zero"},
                                   {"EventName", "FixBarrier"},
                                   {"Count", 0},
                                   {"TimePeriod", 5.0}});
        EXPECT_EQ(capture.assertionCount(), 1u);
        EXPECT_TRUE(capture.contains("Count 0 is below 1"));
        ASSERT_TRUE(task);
        EXPECT_FLOAT_EQ(task->getCompletionProgress(), 1.0f);
        EXPECT_FALSE(as<EventTrackerTask>(task)->isTracking());
    }
}

// A definition lacking something its class needs must give a report and no task. A missing Class
// is looked up as an empty name, hence the empty quotes in the second expected text.
TEST(TaskLoaderTest, BadDefinitionsAreReportedAndBuildNothing) {
    struct Case {
        const char* name;
        VariantMap dictionary;
        const char* report;
    };
    const Case cases[] = {
        {"unknown class", {{"Class", "Teapot"}, {"Name", "T"}}, "no task class \"Teapot\""},
        {"no class", {{"Name", "T"}}, "no task class \"\""},
        {"no name", {{"Class", "EventTracker"}, {"EventName", "FixBarrier"}}, "without Name"},
        {"no event name", {{"Class", "EventValueTracker"}, {"Name", "T"}}, "without EventName"},
        {"no time period",
         {{"Class", "TimeDistanceEventTracker"}, {"Name", "T"}, {"EventName", "E"}},
         "without TimePeriod"},
        {"no tasks", {{"Class", "Achievement"}, {"Name", "T"}}, "without Tasks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScopedLogCapture capture;
        EXPECT_FALSE(build(c.dictionary));
        EXPECT_TRUE(capture.contains(c.report));
        EXPECT_GE(capture.assertionCount(), 1u);
    }
}

// Of four entries the string and the Teapot are dropped, each with one report, and A and C remain.
// Positions in the result therefore need not match the input: C is the fourth entry but index 1.
TEST(TaskLoaderTest, CreateTasksKeepsOrderAndSkipsWhatBuildsNothing) {
    engine::ScopedLogCapture capture;
    auto tasks = TaskLoader::getInstance().createTasks(
        {VariantMap{{"Class", "EventTracker"}, {"Name", "A"}, {"EventName", "E"}}, "not a dictionary",
         VariantMap{{"Class", "Teapot"}, {"Name", "B"}},
         VariantMap{{"Class", "ScoreTracker"}, {"Name", "C"}, {"Score", "10"}}});
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->getName(), "A");
    EXPECT_EQ(tasks[1]->getName(), "C");
    EXPECT_EQ(capture.assertionCount(), 2u);
}

// Three trackers separate hearing an event from matching its value. Without EventValue all five
// Victory firings count; with "1-8" only the typed one and the one sent by name do; "2" matches
// the int 2 but not 3.
TEST(EventValueTrackerTest, CountsOnlyValuePayloadsThatReadAsTheValue) {
    RefPtr<Task> boss = build({{"Class", "EventValueTracker"},
                               {"Name", "Boss"},
                               {"EventName", "Victory"},
                               {"EventValue", "1-8"},
                               {"Count", 10}});
    RefPtr<Task> any =
        build({{"Class", "EventValueTracker"}, {"Name", "Any"}, {"EventName", "Victory"}, {"Count", 10}});
    RefPtr<Task> number = build({{"Class", "EventValueTracker"},
                                 {"Name", "Two"},
                                 {"EventName", "UnlockChapter"},
                                 {"EventValue", "2"},
                                 {"Count", 10}});
    fire("Victory");  // no payload
    int notAVariant = 18;
    // This overload passes a bare pointer, not a Variant. The tracker with a value must not read
    // it as one, while the tracker without a value still counts the firing.
    EventDispatcherHelper::getInstance().dispatchEvent("Victory", &notAVariant);  // a sender's pointer
    postEvent(GameEvents::VICTORY, "1-7");
    postEvent(GameEvents::VICTORY, "1-8");
    fire("Victory", Variant("1-8"));           // by name, from data
    postEvent(GameEvents::UNLOCK_CHAPTER, 2);  // an int reads as "2"
    postEvent(GameEvents::UNLOCK_CHAPTER, 3);

    EXPECT_EQ(as<EventTrackerTask>(boss)->getEventFiresCount(), 2);
    EXPECT_EQ(as<EventTrackerTask>(any)->getEventFiresCount(), 5);
    EXPECT_EQ(as<EventTrackerTask>(number)->getEventFiresCount(), 1);
}

// Four deaths and one victory are posted. All counts the four deaths, even the node without
// components, and ignores its EventName of Victory. Undead matches the first two, Ghouls the first
// and third, and Both only the third, since type and name must hold together. A Count of 99 keeps
// every tracker listening to the end.
TEST(MonsterDeathTrackerTest, HearsUnitDeathWhateverTheEventNameAndFiltersByTypeAndName) {
    RefPtr<Task> all =
        build({{"Class", "MonsterDeathTracker"}, {"Name", "All"}, {"EventName", "Victory"}, {"Count", 99}});
    RefPtr<Task> undead =
        build({{"Class", "MonsterDeathTracker"}, {"Name", "Undead"}, {"Type", "Undead"}, {"Count", 99}});
    RefPtr<Task> ghouls =
        build({{"Class", "MonsterDeathTracker"}, {"Name", "Ghouls"}, {"UnitName", "Ghoul"}, {"Count", 99}});
    RefPtr<Task> both = build({{"Class", "MonsterDeathTracker"},
                               {"Name", "Both"},
                               {"Type", "Beast"},
                               {"UnitName", "Ghoul"},
                               {"Count", 99}});
    // The temporary RefPtr lives until the end of the statement, which keeps the unit alive for
    // the whole dispatch.
    postEvent(GameEvents::UNIT_DEATH, makeUnit({"Undead"}, "Ghoul").get());
    postEvent(GameEvents::UNIT_DEATH, makeUnit({"Undead", "Beast"}, "Zombie").get());
    postEvent(GameEvents::UNIT_DEATH, makeUnit({"Beast"}, "Ghoul").get());
    postEvent(GameEvents::UNIT_DEATH, RefPtr<engine::Node>(engine::Node::create()).get());  // no components
    postEvent(GameEvents::VICTORY, "1-1");

    EXPECT_EQ(as<EventTrackerTask>(all)->getEventFiresCount(), 4);
    EXPECT_EQ(as<EventTrackerTask>(undead)->getEventFiresCount(), 2);
    EXPECT_EQ(as<EventTrackerTask>(ghouls)->getEventFiresCount(), 2);
    EXPECT_EQ(as<EventTrackerTask>(both)->getEventFiresCount(), 1);
}

// Runs each filter key against the same three items. Conditions combine, so ItemName Bow with
// SlotName Ring matches nothing. EquipType replaces SlotName when both are given, so the bow still
// counts there, and an ItemType that names no class is dropped as a condition instead of refusing
// every item.
TEST(ItemTrackerTest, EachKeyAgainstAWeaponARingAndAPotion) {
    auto& loader = InventoryLoader::getInstance();
    RefPtr<InventoryItem> weapon(loader.createInventoryItem(
        VariantMap{{"Class", "Weapon"}, {"Name", "Bow"}, {"Slot", "Weapon"}, {"Type", "Bow"}}));
    RefPtr<InventoryItem> ring(loader.createInventoryItem(
        VariantMap{{"Class", "Equip"}, {"Name", "Ring"}, {"Slot", "Ring"}, {"Type", "Gold"}}));
    RefPtr<InventoryItem> potion(
        loader.createInventoryItem(VariantMap{{"Class", "Consumable"}, {"Name", "HealthLarge"}}));
    // The items are dereferenced below, so a failed build has to end the test here.
    ASSERT_TRUE(weapon && ring && potion);

    struct Case {
        const char* name;
        VariantMap keys;
        bool weapon, ring, potion;
    };
    const Case cases[] = {
        {"no condition", {}, true, true, true},
        {"item name", {{"ItemName", "Ring"}}, false, true, false},
        {"item type equippable", {{"ItemType", "Equippable"}}, true, true, false},
        {"item type consumable", {{"ItemType", "Consumable"}}, false, false, true},
        {"item type of no class adds nothing", {{"ItemType", "Hat"}}, true, true, true},
        {"slot name", {{"SlotName", "Ring"}}, false, true, false},
        {"equip type", {{"EquipType", "Bow"}}, true, false, false},
        {"equip type beats slot name", {{"SlotName", "Ring"}, {"EquipType", "Bow"}}, true, false, false},
        {"name and slot both needed", {{"ItemName", "Bow"}, {"SlotName", "Ring"}}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case holds only the filter keys; the keys common to all trackers are added to a
        // copy. A Count of 10 exceeds the three items, so the tracker never completes and goes
        // deaf midway.
        VariantMap dictionary = c.keys;
        dictionary["Class"] = "ItemTracker";
        dictionary["Name"] = "Items";
        dictionary["EventName"] = "GotItem";
        dictionary["Count"] = 10;
        RefPtr<Task> task = build(dictionary);
        auto* tracker = as<EventTrackerTask>(task);
        // Running total of the items that should have counted, compared after each one so that a
        // failure names the item. For slot name Ring it goes 0, 1, 1.
        int expected = 0;
        for (auto [item, counts] :
             {std::pair{weapon.get(), c.weapon}, {ring.get(), c.ring}, {potion.get(), c.potion}}) {
            postEvent(GameEvents::GOT_ITEM, item);
            expected += counts;
            EXPECT_EQ(tracker->getEventFiresCount(), expected) << item->getName();
        }
    }
}

// The payload here is text, not an item. The tracker has no filter, so only the kind of payload
// can keep its count at 0.
TEST(ItemTrackerTest, AValueEventIsNoItem) {
    RefPtr<Task> task = build({{"Class", "ItemTracker"}, {"Name", "Potions"}, {"EventName", "UsePotion"}});
    postEvent(GameEvents::USE_POTION, "Health");
    EXPECT_EQ(as<EventTrackerTask>(task)->getEventFiresCount(), 0);
}

// A tracker that needs 3 firings within 10 seconds, under a clock moved by hand. Members are
// constructed in the order written, so the manual clock is in place before the task is built and
// can read the time.
class TimeWindowTest : public ::testing::Test {
protected:
    engine::ManualClock clock;
    engine::ScopedClock installed{clock};
    RefPtr<Task> task = build({{"Class", "TimeDistanceEventTracker"},
                               {"Name", "Rampage"},
                               {"EventName", "FixBarrier"},
                               {"Count", 3},
                               {"TimePeriod", 10.0}});
    RecordingDelegate delegate;

    // Takes times as seconds from the test's start and turns them into steps: after 5, a call with
    // 12 advances the clock by 7. The caller keeps the last time, and times must not go down.
    void fireAt(double& last, double seconds) {
        clock.advance(seconds - last);
        last = seconds;
        postEvent(GameEvents::FIX_BARRIER);
    }
};

// At 12 the firing at 0 is 12 seconds old and drops out, leaving 5 and 12, which is one short. At
// 13 the firings at 5, 12 and 13 span 8 seconds and complete the task. Until then progress stays 0
// and nothing is reported, unlike the plain tracker with its thirds.
TEST_F(TimeWindowTest, FiringsMustFallInsideTheWindow) {
    task->setDelegate(&delegate);
    double last = 0;
    fireAt(last, 0);
    fireAt(last, 5);
    fireAt(last, 12);  // the firing at 0 leaves the window
    EXPECT_FLOAT_EQ(task->getCompletionProgress(), 0.0f);
    EXPECT_TRUE(delegate.reports.empty());
    fireAt(last, 13);
    EXPECT_FLOAT_EQ(task->getCompletionProgress(), 1.0f);
    EXPECT_EQ(delegate.completions(), 1);
    EXPECT_FALSE(as<EventTrackerTask>(task)->isTracking());
    EXPECT_EQ(task->asValueMap(), (VariantMap{{"CurrentCount", 3}, {"IsCompleted", true}}));
}

// The firings are 4 seconds apart in elapsed time, 8 in all, so they make one burst. Measured by
// the wall clock, the jumps of an hour back and two hours forward would put them far outside the
// window.
TEST_F(TimeWindowTest, MovingTheWallClockNeitherJoinsNorSplitsABurst) {
    double last = 0;
    fireAt(last, 0);
    clock.shiftWallClock(-3600);
    fireAt(last, 4);
    clock.shiftWallClock(7200);
    fireAt(last, 8);
    EXPECT_FLOAT_EQ(task->getCompletionProgress(), 1.0f);
}

// If the saved 2 were taken over, the single firing after it would make 3 and complete the task;
// progress staying at 0 shows that it is not.
TEST_F(TimeWindowTest, RestoresOnlyTheCompletedFlag) {
    task->restore({{"CurrentCount", 2}});  // firing times of another run count for nothing
    EXPECT_FLOAT_EQ(task->getCompletionProgress(), 0.0f);
    EXPECT_TRUE(as<EventTrackerTask>(task)->isTracking());
    double last = 0;
    fireAt(last, 0);
    EXPECT_FLOAT_EQ(task->getCompletionProgress(), 0.0f);

    task->restore({{"IsCompleted", true}});
    EXPECT_FLOAT_EQ(task->getCompletionProgress(), 1.0f);
    EXPECT_FALSE(as<EventTrackerTask>(task)->isTracking());
}

// 600 leaves the task open and 900 takes it to 1500 of 1000, so progress is 1.5 and not cut to 1.
// The score is saved as text, not as a number.
TEST(ScoreTrackerTest, AddsEveryEarnedScoreAndOvershoots) {
    RefPtr<Task> task = build({{"Class", "ScoreTracker"}, {"Name", "Survivor"}, {"Score", "1000"}});
    RecordingDelegate delegate;
    task->setDelegate(&delegate);
    earn(600);
    earn(900);
    earn(100);  // not heard: the target was reached
    auto* tracker = as<ScoreTracker>(task);
    EXPECT_EQ(tracker->getCurrentScore(), 1500u);
    EXPECT_FLOAT_EQ(task->getCompletionProgress(), 1.5f);
    EXPECT_FALSE(tracker->isTracking());
    EXPECT_EQ(delegate.completions(), 1);
    EXPECT_EQ(task->asValueMap(), (VariantMap{{"Score", "1500"}}));
}

// The target is the largest 64-bit value and the restored score lies 615 below it. As floats the
// two would be equal, so whether the target is reached has to be decided on the integers.
TEST(ScoreTrackerTest, SixtyFourBitScoresAreExactAndSaturate) {
    RefPtr<Task> task =
        build({{"Class", "ScoreTracker"}, {"Name", "Big"}, {"Score", "18446744073709551615"}});
    task->restore({{"Score", "18446744073709551000"}});
    auto* tracker = as<ScoreTracker>(task);
    EXPECT_EQ(tracker->getTargetScore(), 18446744073709551615ull);
    EXPECT_EQ(tracker->getCurrentScore(), 18446744073709551000ull);
    EXPECT_TRUE(tracker->isTracking());
    // The plain sum would wrap to 9384; the score has to stop at the maximum, which is also the
    // target.
    earn(10'000);  // would wrap to a small number
    EXPECT_EQ(tracker->getCurrentScore(), 18446744073709551615ull);
    EXPECT_EQ(task->asValueMap(), (VariantMap{{"Score", "18446744073709551615"}}));
}

// Zero, words, a negative, empty text and a number too large for 64 bits are treated alike: the
// task is built, reported and counted as complete, and it does not listen.
TEST(ScoreTrackerTest, ATargetThatIsNotAPositiveNumberIsReportedAndComplete) {
    for (const char* target : {"0", "lots", "-5", "", "99999999999999999999"}) {
        SCOPED_TRACE(target);
        engine::ScopedLogCapture capture;
        RefPtr<Task> task = build({{"Class", "ScoreTracker"}, {"Name", "Broken"}, {"Score", target}});
        ASSERT_TRUE(task);
        EXPECT_TRUE(capture.contains("is not a number above 0"));
        EXPECT_FLOAT_EQ(task->getCompletionProgress(), 1.0f);
        EXPECT_FALSE(as<ScoreTracker>(task)->isTracking());
        earn(5);  // never divides by zero
        EXPECT_FLOAT_EQ(task->getCompletionProgress(), 1.0f);
    }
}

TEST(ScoreTrackerTest, ADamagedSavedScoreIsReportedAndIgnored) {
    RefPtr<Task> task = build({{"Class", "ScoreTracker"}, {"Name", "S"}, {"Score", "100"}});
    // Opened after the build, so the one assertion counted below belongs to the restore.
    engine::ScopedLogCapture capture;
    task->restore({{"Score", "-20"}});
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_EQ(as<ScoreTracker>(task)->getCurrentScore(), 0u);
}

// An achievement over two sub-tasks, one needing two firings and one needing 100 points. The
// delegate listens to the achievement alone, so whatever it records is the achievement's own
// report.
class AchievementTest : public ::testing::Test {
protected:
    RefPtr<Task> achievement = build(
        {{"Class", "Achievement"},
         {"Name", "Warden"},
         {"Tasks",
          VariantList{
              VariantMap{
                  {"Class", "EventTracker"}, {"Name", "Fix"}, {"EventName", "FixBarrier"}, {"Count", 2}},
              VariantMap{{"Class", "ScoreTracker"}, {"Name", "Score"}, {"Score", "100"}}}}});
    RecordingDelegate delegate;
    void SetUp() override { achievement->setDelegate(&delegate); }
};

// Each sub-task weighs the same. One firing gives (0.5 + 0) / 2 = 0.25, the second 0.5, and 50
// points make (1 + 0.5) / 2 = 0.75. The last 50 points bring both to 1 and only then complete the
// achievement.
TEST_F(AchievementTest, ReportsTheMeanAndCompletesWhenEveryTaskIs) {
    postEvent(GameEvents::FIX_BARRIER);
    postEvent(GameEvents::FIX_BARRIER);
    earn(50);
    ASSERT_EQ(delegate.reports.size(), 3u);
    EXPECT_FLOAT_EQ(delegate.reports[0].second, 0.25f);
    EXPECT_FLOAT_EQ(delegate.reports[1].second, 0.5f);  // the sub-task completing completes nothing
    EXPECT_FLOAT_EQ(delegate.reports[2].second, 0.75f);
    EXPECT_EQ(delegate.completions(), 0);
    earn(50);
    EXPECT_EQ(delegate.completions(), 1);
}

// The score's 1.5 is cut to 1 before averaging, giving (0.5 + 1) / 2 = 0.75. Left uncut, the mean
// would be 1 and the achievement would seem complete with a barrier still to fix.
TEST_F(AchievementTest, AnOvershootingTaskCountsAtMostOne) {
    postEvent(GameEvents::FIX_BARRIER);  // 0.5
    earn(150);                           // 1.5 on its own
    EXPECT_FLOAT_EQ(achievement->getCompletionProgress(), 0.75f);
    EXPECT_EQ(delegate.completions(), 0);
}

// Saved entries are keyed by the sub-task's Name, so renaming one orphans its saved progress. One
// of 2 and 40 of 100 average to 0.45.
TEST_F(AchievementTest, SavedProgressInEqualsOutAndRestoringNotifiesNobody) {
    const VariantMap saved{{"Fix", VariantMap{{"CurrentCount", 1}}}, {"Score", VariantMap{{"Score", "40"}}}};
    achievement->restore(saved);
    EXPECT_TRUE(delegate.reports.empty());
    EXPECT_FLOAT_EQ(achievement->getCompletionProgress(), 0.45f);
    EXPECT_EQ(achievement->asValueMap(), saved);
}

// One bad entry does not stop the rest: Fix stays at 0, Score takes its 40, and the mean is 0.2.
// The report names achievement and sub-task as a path.
TEST_F(AchievementTest, ASavedEntryThatIsNotADictionaryIsReportedAndSkipped) {
    engine::ScopedLogCapture capture;
    achievement->restore({{"Fix", 2}, {"Score", VariantMap{{"Score", "40"}}}});
    EXPECT_TRUE(capture.contains("Warden/Fix is not a dictionary"));
    EXPECT_FLOAT_EQ(achievement->getCompletionProgress(), 0.2f);
}

}  // namespace
