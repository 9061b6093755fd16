/*
 * Lends an inner effect to the weapon of the unit it is applied to. The remembered weapon links
 * apply and decline: the inner effect is taken back from the weapon that got it, without another
 * look at the target.
 */
#include "combat/WeaponImpactEffect.h"

#include "base/Log.h"
#include "combat/EffectsLoader.h"
#include "combat/WeaponComponent.h"

namespace ww {

WeaponImpactEffect::WeaponImpactEffect(Effect* inner)
    : Effect(NAME_PREFIX + inner->getName()), inner_(inner) {}

WeaponImpactEffect::~WeaponImpactEffect() = default;

WeaponImpactEffect* WeaponImpactEffect::create(Effect* inner) {
    if (!WW_CHECK(inner, "weapon impact without an effect")) return nullptr;
    return engine::makeAutoreleased<WeaponImpactEffect>(inner);
}

Effect* WeaponImpactEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    auto found = dictionary.find("EffectInfo");
    if (!WW_CHECK(found != dictionary.end() && found->second.isMap(),
                  "WeaponImpact effect without EffectInfo"))
        return nullptr;
    return create(EffectsLoader::getInstance().createEffect(found->second.asValueMap()));
}

engine::Variant WeaponImpactEffect::getDescriptionValueForKey(const std::string& key) const {
    return inner_->getDescriptionValueForKey(key);
}

Effect* WeaponImpactEffect::clone() const {
    auto* copy = create(inner_->clone());
    copyBaseTo(*copy);
    return copy;
}

void WeaponImpactEffect::apply() {
    WeaponComponent* weapon = findComponent<WeaponComponent>(getTarget());
    // The remembered weapon doubles as the applied flag: a second apply before decline would add
    // an entry that the single removal in decline leaves behind.
    if (!weapon || weapon_) return;
    weapon->addExtraEffect(inner_);
    weapon_ = weapon;
}

void WeaponImpactEffect::decline() {
    if (!weapon_) return;
    // The local reference keeps the weapon alive through the removal, because clearing the member
    // may drop the last other one.
    engine::RefPtr<WeaponComponent> weapon = weapon_;
    weapon_ = nullptr;
    weapon->removeExtraEffect(inner_);
}

}  // namespace ww
