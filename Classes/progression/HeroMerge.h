#pragma once

#include "base/Variant.h"

namespace ww {

class Profile;

// Brings saved heroes up to the current hero templates after an update: every skill the saved
// hero holds below the template's level is raised to it (higher saved levels stay). Runs while
// the profile's "NeedsMerge" (default true) is true and sets it to false, so once per
// installation. The flag and the three hero files are written together.
void mergeHeroes(Profile& profile);

// The saved skills component dictionary ({ "Skills": [{ "Name", "Level" }] }) with each skill of
// the template's raised to at least the template's level; a skill the saved hero lacks is added.
engine::VariantMap mergeSkills(const engine::VariantMap& templateSkills,
                               const engine::VariantMap& savedSkills);

}  // namespace ww
