#pragma once

#include <string>

namespace ww {

// What a monster does when nothing more urgent (a spell, a touched enemy, its path) applies.
enum class EnemyUnitBehavior {
    GO_AND_ATTACK = 0,      // approaches the wall and attacks the part on its line
    VMOVE_AND_CAST = 1,     // walks to a random height and waits there, casting
    STAND_AND_CAST = 2,     // stands and casts
    TELEPORT_AND_CAST = 3,  // teleports about the field, casting
};

// The behaviour named by `text`; an unknown name is reported and means GO_AND_ATTACK.
EnemyUnitBehavior stringToBehavior(const std::string& text);

}  // namespace ww
