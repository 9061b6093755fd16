#pragma once

namespace ww {

class Profile;

// Brings saved heroes up to the current hero templates after an update: every skill the saved
// hero holds below the template's level is raised to it through its skills component (higher
// saved levels stay; a skill the saved hero lacks is added). Runs while the profile's "NeedsMerge"
// (default true) is true and sets it to false, so once per installation. The flag and the hero
// files are written together; a hero whose levels all stand is not written at all.
void mergeHeroes(Profile& profile);

}  // namespace ww
