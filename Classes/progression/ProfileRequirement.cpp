/*
 * Turns requirement dictionaries from a list into condition objects. createArray hands each
 * dictionary to create, which picks the subclass from the class name and the presence of the level
 * name; comparing with a profile is left to the objects.
 */
#include "progression/ProfileRequirement.h"

#include "app/Collections.h"
#include "base/Log.h"
#include "progression/LevelCompletedRequirement.h"
#include "progression/LevelsCountRequirement.h"

namespace ww {

ProfileRequirement* ProfileRequirement::create(const engine::VariantMap& dictionary) {
    const std::string className = dictionaryGetString(dictionary, CLASS_KEY, "");
    if (className == LEVEL_CLASS) {
        if (dictionary.count(LevelCompletedRequirement::NAME_KEY))
            return LevelCompletedRequirement::create(dictionary);
        return LevelsCountRequirement::create(dictionary);
    }
    WW_ASSERT_FAIL("unknown requirement class \"%s\"", className.c_str());
    return nullptr;
}

std::vector<engine::RefPtr<ProfileRequirement>> ProfileRequirement::createArray(
    const engine::VariantList& list) {
    std::vector<engine::RefPtr<ProfileRequirement>> requirements;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!WW_CHECK(list[i].isMap(), "requirement %zu is not a dictionary", i)) continue;
        // An unknown class yields nullptr and is left out, so the result can be shorter than the
        // list and indices need not match.
        if (ProfileRequirement* requirement = create(list[i].asValueMap()))
            requirements.emplace_back(requirement);
    }
    return requirements;
}

}  // namespace ww
