/*
 * Tests one level's completion mark in the profile against the wanted state.
 */
#include "progression/LevelCompletedRequirement.h"

#include "app/Collections.h"
#include "progression/Profile.h"

namespace ww {

LevelCompletedRequirement* LevelCompletedRequirement::create(const engine::VariantMap& dictionary) {
    return engine::makeAutoreleased<LevelCompletedRequirement>(dictionary);
}

bool LevelCompletedRequirement::init(const engine::VariantMap& dictionary) {
    levelName_ = dictionaryGetString(dictionary, NAME_KEY);
    completed_ = dictionaryGetBool(dictionary, COMPLETED_KEY, true);
    return true;
}

bool LevelCompletedRequirement::isSatisfied(const Profile* profile) const {
    // Comes before the null check, so with the switch on even a missing profile satisfies the
    // requirement.
    if (DISABLE_LEVEL_REQUIREMENTS) return true;
    // A null profile fails even when "Completed" is false.
    return profile && profile->isLevelCompleted(levelName_) == completed_;
}

}  // namespace ww
