/*
 * Turns a behaviour's text name into its enum value by an exact, case-sensitive search of a fixed
 * table.
 */
#include "units/EnemyUnitBehavior.h"

#include <array>
#include <utility>

#include "base/Log.h"

namespace ww {

EnemyUnitBehavior stringToBehavior(const std::string& text) {
    // A new behaviour needs its own row and a larger array size; without the row its name falls
    // through to the default below.
    static constexpr std::array<std::pair<const char*, EnemyUnitBehavior>, 4> NAMES = {{
        {"GO_AND_ATTACK", EnemyUnitBehavior::GO_AND_ATTACK},
        {"VMOVE_AND_CAST", EnemyUnitBehavior::VMOVE_AND_CAST},
        {"STAND_AND_CAST", EnemyUnitBehavior::STAND_AND_CAST},
        {"TELEPORT_AND_CAST", EnemyUnitBehavior::TELEPORT_AND_CAST},
    }};
    for (const auto& [name, behavior] : NAMES)
        if (text == name) return behavior;
    WW_ASSERT_FAIL("stringToBehavior");
    return EnemyUnitBehavior::GO_AND_ATTACK;
}

}  // namespace ww
