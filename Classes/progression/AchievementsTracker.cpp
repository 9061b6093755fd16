/*
 * Builds the achievements from their definitions, restores saved progress into them and passes
 * each change on to the game services. It is the delegate of the achievements it holds, so their
 * reports arrive in onTaskProgressChanged. When the services announce that achievements are
 * loaded, progress above RESUBMIT_THRESHOLD is sent again. Saving starts from the data last
 * restored, so entries without a current achievement survive.
 */
#include "progression/AchievementsTracker.h"

#include <algorithm>

#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "base/Log.h"
#include "bridges/BridgeSettings.h"
#include "bridges/GameServices.h"
#include "progression/Achievement.h"
#include "progression/TaskLoader.h"

namespace ww {

bool AchievementsTracker::init() {
    achievementsLoaded_ = listenEvent(GameEvents::ACHIEVEMENTS_LOADED, [this] { resubmitAchievements(); });
    return true;
}

AchievementsTracker::~AchievementsTracker() {
    clearAchievements();
}

void AchievementsTracker::clearAchievements() {
    // An achievement still referenced elsewhere must not report to a tracker that has dropped it.
    for (const auto& achievement : achievements_) achievement->setDelegate(nullptr);
    achievements_.clear();
}

void AchievementsTracker::loadAndRestore(const std::vector<engine::VariantMap>& definitions,
                                         const engine::VariantMap& saved) {
    clearAchievements();
    definitions_ = definitions;
    carriedProgress_ = saved;
    for (const engine::VariantMap& definition : definitions) {
        Task* task = TaskLoader::getInstance().createTask(definition);
        auto* achievement = dynamic_cast<Achievement*>(task);
        if (!achievement) {
            // A null task is skipped without this message, which is for tasks of another type.
            WW_CHECK(!task, "task %s is not an achievement", task->getName().c_str());
            continue;
        }
        auto entry = saved.find(achievement->getName());
        if (entry != saved.end()) {
            if (WW_CHECK(entry->second.isMap(), "saved progress of %s is not a dictionary, not restored",
                         achievement->getName().c_str()))
                achievement->restore(entry->second.asValueMap());
        }
        // Set only after restoring, so that progress changes caused by the restore are not
        // submitted.
        achievement->setDelegate(this);
        achievements_.emplace_back(achievement);
    }
}

Achievement* AchievementsTracker::getAchievement(const std::string& name) const {
    for (const auto& achievement : achievements_)
        if (achievement->getName() == name) return achievement.get();
    return nullptr;
}

void AchievementsTracker::submitAchievement(const std::string& name, float progress) const {
    // The services take a percentage: 0.256 is sent as 25.6, and 1.3 as 100.
    const double percent = std::clamp(static_cast<double>(progress) * 100.0, 0.0, 100.0);
    GameServices::getInstance().setAchievementProgress(BridgeSettings::GAME_SERVICES_NAMESPACE + name,
                                                       percent);
}

void AchievementsTracker::resubmitAchievements() const {
    for (const auto& achievement : achievements_) {
        const float progress = achievement->getCompletionProgress();
        if (progress > RESUBMIT_THRESHOLD) submitAchievement(achievement->getName(), progress);
    }
}

void AchievementsTracker::toValueMap(engine::VariantMap& dictionary) const {
    // Carried entries go in first, so that current achievements overwrite those of the same name.
    for (const auto& [name, progress] : carriedProgress_) dictionary[name] = progress;
    for (const auto& achievement : achievements_) {
        engine::VariantMap entry;
        auto carried = carriedProgress_.find(achievement->getName());
        // Sub-tasks no longer defined keep their saved entries too.
        if (carried != carriedProgress_.end() && carried->second.isMap())
            entry = carried->second.asValueMap();
        // Writes over the carried copy: with A and B saved and only B still defined, A keeps its
        // old entry and B gets its present one.
        achievement->toValueMap(entry);
        dictionary[achievement->getName()] = entry;
    }
}

void AchievementsTracker::onTaskProgressChanged(Task* task, float progress) {
    submitAchievement(task->getName(), progress);
}

void AchievementsTracker::onTaskCompleted(Task* /*task*/) {}

}  // namespace ww
