#pragma once

namespace ww {

class Target;
class WeaponComponent;

// Hears a weapon's attack cycles, lost targets and ammunition. Every operation has an empty
// default, so a listener overrides only what it needs.
//
// Listeners are not owned: one that goes away first removes itself from the weapon
// (`WeaponComponent::removeListener`). Callbacks run inside the weapon's frame update or its
// animation callbacks; a listener may remove itself or stop the attack from inside one.
class WeaponListener {
public:
    virtual ~WeaponListener() = default;

    // Part of the interface for state handlers; the weapon itself never calls it.
    virtual void onStartAttack() {}
    // After every attack cycle with `finished` false; once the attack animation has left its
    // track with `finished` true.
    virtual void onAttackCompleted(WeaponComponent* /*weapon*/, bool /*finished*/) {}
    // The target was found invalid at the end of a cycle; the weapon has already dropped it.
    virtual void onLoseTarget(WeaponComponent* /*weapon*/) {}
    // Never called by the weapon; a brain may offer its next target through it.
    virtual Target* getNextTarget() { return nullptr; }
    // `count` is the whole number of rounds; `fraction` the magazine's fill, or -1 when the
    // weapon has no magazine.
    virtual void onChangedAmmoCount(int /*count*/, float /*fraction*/) {}
};

}  // namespace ww
