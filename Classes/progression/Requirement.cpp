/*
 * Turns dictionaries into requirement objects, picking the concrete class by the text under
 * CLASS_KEY. The list form sends each dictionary through the single form, so one bad element costs
 * only its own place.
 */
#include "progression/Requirement.h"

#include "app/Collections.h"
#include "base/Log.h"
#include "progression/SkillRequirement.h"
#include "progression/Unavailable.h"

namespace ww {

Requirement* Requirement::create(const engine::VariantMap& dictionary) {
    const std::string className = dictionaryGetString(dictionary, CLASS_KEY, "");
    if (className == SkillRequirement::CLASS_NAME) return SkillRequirement::create(dictionary);
    if (className == Unavailable::CLASS_NAME) return Unavailable::create();
    WW_ASSERT_FAIL("unknown requirement class \"%s\"", className.c_str());
    return nullptr;
}

std::vector<engine::RefPtr<Requirement>> Requirement::createArray(const engine::VariantList& list) {
    std::vector<engine::RefPtr<Requirement>> requirements;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Checked before the element is read as a map. The result can be shorter than the list, so
        // its indexes need not match the data's.
        if (!WW_CHECK(list[i].isMap(), "requirement %zu is not a dictionary", i)) continue;
        if (Requirement* requirement = create(list[i].asValueMap())) requirements.emplace_back(requirement);
    }
    return requirements;
}

}  // namespace ww
