/*
 * Gives the target's weapon a custom projectile while the effect is on. weapon_ carries the state
 * from apply() to decline(), so the weapon that was changed is the one reset, even if the target
 * is a different one by then.
 */
#include "combat/ProjectileSwitchEffect.h"

#include "base/Log.h"
#include "combat/WeaponComponent.h"
#include "entity/Prefab.h"

namespace ww {

ProjectileSwitchEffect::ProjectileSwitchEffect(Prefab* projectile)
    : Effect(EFFECT_NAME), projectile_(projectile) {}

ProjectileSwitchEffect::~ProjectileSwitchEffect() = default;

ProjectileSwitchEffect* ProjectileSwitchEffect::create(Prefab* projectile) {
    if (!WW_CHECK(projectile, "projectile switch without a projectile")) return nullptr;
    return engine::makeAutoreleased<ProjectileSwitchEffect>(projectile);
}

Effect* ProjectileSwitchEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    auto found = dictionary.find(Prefab::PREFAB_KEY);
    if (!WW_CHECK(found != dictionary.end(), "ProjectileSwitch effect without Prefab")) return nullptr;
    return create(Prefab::create(found->second));
}

Effect* ProjectileSwitchEffect::clone() const {
    // The copy shares the prefab but starts without a weapon, so declining it before its own
    // apply() does nothing.
    auto* copy = create(projectile_);
    copyBaseTo(*copy);
    return copy;
}

void ProjectileSwitchEffect::apply() {
    WeaponComponent* weapon = findComponent<WeaponComponent>(getTarget());
    if (!weapon) return;
    weapon->setCustomProjectile(projectile_);
    weapon_ = weapon;
}

void ProjectileSwitchEffect::decline() {
    if (!weapon_) return;
    engine::RefPtr<WeaponComponent> weapon = weapon_;
    // Cleared first, so a second decline() returns early; the local reference keeps the weapon
    // alive meanwhile.
    weapon_ = nullptr;
    // If another switch has since put prefab B over this one's A, declining A leaves B in place.
    if (weapon->getCustomProjectile() == projectile_.get()) weapon->setCustomProjectile(nullptr);
}

}  // namespace ww
