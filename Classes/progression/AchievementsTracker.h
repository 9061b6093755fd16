#pragma once

#include <string>
#include <vector>

#include "app/EventSubscription.h"
#include "base/Ref.h"
#include "base/Variant.h"
#include "progression/Achievement.h"
#include "progression/Serializable.h"
#include "progression/Task.h"

namespace ww {

// The player's achievements: built from their definitions, restored from the saved progress, and
// the delegate of each, passing every progress on to the game service under
// BridgeSettings::GAME_SERVICES_NAMESPACE + name, in percent (0 to 100). When the service posts
// "AchievementsLoaded", every achievement with any progress is submitted again.
//
// Saved progress of achievements that were not built (a definition gone or broken) is carried
// through untouched, so a bad file never loses what an earlier run recorded. Lives as long as the
// profile; loadAndRestore replaces what an earlier call built.
class AchievementsTracker : public engine::Ref, public Serializable, public Task::Delegate {
public:
    // Progress at or below this (2^-23) is nothing worth resubmitting.
    static constexpr float RESUBMIT_THRESHOLD = 1.0f / 8388608.0f;

    static AchievementsTracker* create() { return engine::makeAutoreleased<AchievementsTracker>(); }
    bool init();
    ~AchievementsTracker() override;

    // `definitions`: one achievement dictionary each, "Name" set; `saved`: achievement name →
    // sub-task name → saved task dictionary. Restoring notifies nobody.
    void loadAndRestore(const std::vector<engine::VariantMap>& definitions, const engine::VariantMap& saved);

    const std::vector<engine::VariantMap>& getDefinitions() const { return definitions_; }
    const std::vector<engine::RefPtr<Achievement>>& getAchievements() const { return achievements_; }
    Achievement* getAchievement(const std::string& name) const;

    void submitAchievement(const std::string& name, float progress) const;
    void resubmitAchievements() const;

    // One entry per achievement, as saved.
    void toValueMap(engine::VariantMap& dictionary) const override;

    void onTaskProgressChanged(Task* task, float progress) override;
    void onTaskCompleted(Task* task) override;

private:
    void clearAchievements();

    std::vector<engine::VariantMap> definitions_;
    std::vector<engine::RefPtr<Achievement>> achievements_;
    engine::VariantMap carriedProgress_;
    EventSubscription achievementsLoaded_;
};

}  // namespace ww
