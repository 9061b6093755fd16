/*
 * Compares the profile's number of progress marks with a minimum.
 */
#include "progression/LevelsCountRequirement.h"

#include "app/Collections.h"
#include "progression/Profile.h"

namespace ww {

LevelsCountRequirement* LevelsCountRequirement::create(const engine::VariantMap& dictionary) {
    return engine::makeAutoreleased<LevelsCountRequirement>(dictionary);
}

bool LevelsCountRequirement::init(const engine::VariantMap& dictionary) {
    count_ = dictionaryGetInt(dictionary, COUNT_KEY, 0);
    return true;
}

bool LevelsCountRequirement::isSatisfied(const Profile* profile) const {
    if (DISABLE_LEVEL_REQUIREMENTS) return true;
    // The bound is inclusive: with "Count" 5, five marks are enough and four are not. A null
    // profile fails even for a count of 0.
    return profile && profile->getCompletedLevelsCount() >= count_;
}

}  // namespace ww
