/*
 * Translates damage types to their data names and back through one table. The position in the
 * table is the type's numeric value, so both must keep the same order.
 */
#include "combat/DamageType.h"

#include <array>

namespace ww {

namespace {

const std::array<std::string, 4>& damageTypeNames() {
    static const std::array<std::string, 4> names{"Physical", "Magical", "Fire", "Undefined"};
    return names;
}

}  // namespace

const std::string& getNameForDamageType(DamageType type) {
    // A negative value becomes a huge index, so one upper bound check covers both ends.
    const auto index = static_cast<std::size_t>(type);
    const auto& names = damageTypeNames();
    return index < names.size() ? names[index] : names[static_cast<std::size_t>(DamageType::Undefined)];
}

DamageType getDamageTypeForName(const std::string& name) {
    const auto& names = damageTypeNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The match is exact, case included: "fire" gives Undefined.
        if (names[i] == name) return static_cast<DamageType>(i);
    }
    return DamageType::Undefined;
}

const std::vector<DamageType>& getAllDamageTypes() {
    static const std::vector<DamageType> types{DamageType::Physical, DamageType::Magical, DamageType::Fire,
                                               DamageType::Undefined};
    return types;
}

}  // namespace ww
