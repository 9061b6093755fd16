#pragma once

#include "base/Ref.h"
#include "combat/Effect.h"

namespace ww {

class Prefab;
class WeaponComponent;

// Makes the unit's weapon fire another projectile while it runs ("ProjectileSwitch"). Decline
// clears the weapon's custom projectile only while it is still this prefab: a switch that took
// over later keeps its projectile.
//
// Data keys: "Prefab" (a projectile prefab, required).
class ProjectileSwitchEffect : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "ProjectileSwitch";

    static ProjectileSwitchEffect* create(Prefab* projectile);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);
    ~ProjectileSwitchEffect() override;

    Effect* clone() const override;
    void apply() override;
    void decline() override;

    Prefab* getProjectile() const { return projectile_.get(); }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit ProjectileSwitchEffect(Prefab* projectile);

    engine::RefPtr<Prefab> projectile_;
    engine::RefPtr<WeaponComponent> weapon_;
};

}  // namespace ww
