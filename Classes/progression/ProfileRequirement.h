#pragma once

#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"

namespace ww {

class Profile;

// A condition on the player's progress that gates a level or a chapter.
class ProfileRequirement : public engine::Ref {
public:
    static constexpr const char* CLASS_KEY = "Class";
    static constexpr const char* LEVEL_CLASS = "Level";
    // Build switch: true makes every progress requirement satisfied (shipped false).
    static constexpr bool DISABLE_LEVEL_REQUIREMENTS = false;

    // "Class" "Level" with "Name" is a completed-level requirement, without "Name" a levels-count
    // one. Any other class is a data error and gives nullptr.
    static ProfileRequirement* create(const engine::VariantMap& dictionary);
    // One per element, in order; elements that make none are reported and skipped.
    static std::vector<engine::RefPtr<ProfileRequirement>> createArray(const engine::VariantList& list);

    virtual bool isSatisfied(const Profile* profile) const = 0;
};

}  // namespace ww
