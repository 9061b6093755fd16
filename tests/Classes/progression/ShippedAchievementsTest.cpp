/*
 * Loads the achievement definitions from the game's resources and checks that the tracker builds
 * them all, with texts in two languages and tasks of the expected tracker classes. A second test
 * plays through a chapter by posting victory events and reads what the recording game services
 * received. It then saves the tracker, destroys it and restores a new one from the saved map, to
 * show that a finished achievement isn't reported again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/bridges/RecordingGameServices.h"
#include "app/Collections.h"
#include "app/EventDispatcherHelper.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "platform/FileUtils.h"
#include "progression/Achievement.h"
#include "progression/AchievementsTracker.h"
#include "progression/EventValueTrackerTask.h"
#include "progression/ItemTracker.h"
#include "progression/MonsterDeathTracker.h"
#include "progression/ScoreTracker.h"
#include "progression/SimpleEventTrackerTask.h"
#include "progression/TimeDistanceEventTracker.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantMap;

namespace {

namespace fs = std::filesystem;

const fs::path RESOURCES = fs::path(WW_SOURCE_DIR) / "GameResources";

// Every achievement the game ships, named and built as the profile builds them.
std::vector<VariantMap> shippedDefinitions() {
    std::vector<VariantMap> definitions;
    for (const auto& entry : fs::directory_iterator(RESOURCES / "Achievements")) {
        VariantMap definition = engine::FileUtils::getInstance().getValueMapFromFile(entry.path().string());
        // The name comes from the file name and replaces a Name the file may hold. The text check
        // below builds its key path from the achievement's name, so renaming a file also means
        // renaming its texts.
        definition["Name"] = entry.path().stem().string();
        definitions.push_back(definition);
    }
    return definitions;
}

VariantMap texts(const char* language) {
    return engine::FileUtils::getInstance().getValueMapFromFile(
        (RESOURCES / "Localization" / language / "Texts.plist").string());
}

// Walks depth first: a task is visited before its subtasks. An Achievement is itself a Task and
// may hold others, hence the recursion; a task of another type ends its branch.
void forEachTask(const Task* task, const std::function<void(const Task*)>& visit) {
    visit(task);
    if (auto* achievement = dynamic_cast<const Achievement*>(task))
        for (const auto& sub : achievement->getTasks()) forEachTask(sub.get(), visit);
}

TEST(ShippedAchievementsTest, EveryDefinitionBuildsWithItsTextsAndEveryTaskClassIsUsed) {
    const std::vector<VariantMap> definitions = shippedDefinitions();
    RefPtr<AchievementsTracker> tracker(AchievementsTracker::create());
    tracker->loadAndRestore(definitions, {});  // a data error fails the test
    // Equal sizes show that no definition was dropped while loading.
    ASSERT_EQ(tracker->getAchievements().size(), definitions.size());

    std::set<std::string> classes;
    for (const auto& achievement : tracker->getAchievements()) {
        SCOPED_TRACE(achievement->getName());
        EXPECT_FALSE(achievement->getTasks().empty());
        EXPECT_FLOAT_EQ(achievement->getCompletionProgress(), 0.0f);
        // The first cast that matches names the class, so a class derived from another one in this
        // chain has to stand before its base. A task that matches none of them adds nothing.
        forEachTask(achievement.get(), [&](const Task* task) {
            if (dynamic_cast<const ItemTracker*>(task))
                classes.insert(ItemTracker::CLASS_NAME);
            else if (dynamic_cast<const MonsterDeathTracker*>(task))
                classes.insert(MonsterDeathTracker::CLASS_NAME);
            else if (dynamic_cast<const TimeDistanceEventTracker*>(task))
                classes.insert(TimeDistanceEventTracker::CLASS_NAME);
            else if (dynamic_cast<const EventValueTrackerTask*>(task))
                classes.insert(EventValueTrackerTask::CLASS_NAME);
            else if (dynamic_cast<const SimpleEventTrackerTask*>(task))
                classes.insert(SimpleEventTrackerTask::CLASS_NAME);
            else if (dynamic_cast<const ScoreTracker*>(task))
                classes.insert(ScoreTracker::CLASS_NAME);
        });
        for (const char* language : {"en", "ru"}) {
            const VariantMap all = texts(language);
            for (const char* key : {"Title", "Description"}) {
                const std::string path = "Achievements/" + achievement->getName() + "/" + key;
                EXPECT_FALSE(getValueForKeyPath(all, path).asString().empty()) << language << " " << path;
            }
        }
    }
    // The names are spelled out instead of taken from the CLASS_NAME constants, so changing a
    // constant fails here. A class that no achievement uses any more also breaks the equality.
    EXPECT_EQ(classes, (std::set<std::string>{"EventTracker", "EventValueTracker", "MonsterDeathTracker",
                                              "ItemTracker", "TimeDistanceEventTracker", "ScoreTracker"}));
}

TEST(ShippedAchievementsTest, ChapterOneCompletesOnItsLastVictoryOnce) {
    // Declared before the tracker and therefore destroyed after it, so the recorder is still there
    // while the tracker goes away.
    ww::testing::RecordingGameServices services;
    RefPtr<AchievementsTracker> tracker(AchievementsTracker::create());
    tracker->loadAndRestore(shippedDefinitions(), {});
    postEvent(GameEvents::VICTORY, "1-7");
    postEvent(GameEvents::VICTORY, "1-8");
    postEvent(GameEvents::VICTORY, "1-8");
    // Three victories leave exactly one report. Level 1-7 alone doesn't finish the chapter, the
    // first 1-8 does, and the repeated 1-8 adds nothing.
    EXPECT_EQ(services.achievements,
              (std::vector<std::pair<std::string, double>>{{"wallwarden.Chapter1", 100}}));

    const VariantMap saved = tracker->asValueMap();
    services.achievements.clear();
    // The autorelease pool may hold a reference after the pointer is cleared, so it is drained
    // too. An old tracker left alive could still react to the next victory and blur what the
    // restored one does.
    tracker = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    RefPtr<AchievementsTracker> restarted(AchievementsTracker::create());
    restarted->loadAndRestore(shippedDefinitions(), saved);
    // Checked twice: restoring a finished achievement must not report it, and neither must a
    // further victory in its last level.
    EXPECT_TRUE(services.achievements.empty());
    postEvent(GameEvents::VICTORY, "1-8");
    EXPECT_TRUE(services.achievements.empty());
}

}  // namespace
