#pragma once

namespace ww {

class WeaponItem;

// The unit's "Weapon" component as a weapon item sees it: equipping a weapon hands the component
// the item, which it reads its values, projectile and impacts from.
class WeaponUser {
public:
    static constexpr const char* COMPONENT_NAME = "Weapon";

    virtual ~WeaponUser() = default;
    // The item stays alive while it is equipped (the slot holds it).
    virtual void setupWithWeaponInfo(WeaponItem* item) = 0;
};

}  // namespace ww
