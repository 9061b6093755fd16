#pragma once

#include <string>
#include <vector>

namespace ww {

// The kinds of damage. Armour stops physical damage only; resistance reduces every kind.
enum class DamageType { Physical = 0, Magical = 1, Fire = 2, Undefined = 3 };

// "Physical", "Magical", "Fire"; "Undefined" for anything else.
const std::string& getNameForDamageType(DamageType type);
// Undefined for a name outside the table.
DamageType getDamageTypeForName(const std::string& name);
// The four values in order.
const std::vector<DamageType>& getAllDamageTypes();

}  // namespace ww
