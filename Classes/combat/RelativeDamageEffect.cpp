/*
 * Sums the damage of the owner's weapon, scales it and deals the result to the target as a single
 * physical hit. One lambda walks both sources, the weapon's extra effects and the impacts of its
 * item, and skips whatever is not a DamageEffect. The hit itself is a temporary DamageEffect that
 * is started and stopped within apply.
 */
#include "combat/RelativeDamageEffect.h"

#include <algorithm>

#include "app/Collections.h"
#include "combat/DamageEffect.h"
#include "combat/WeaponComponent.h"
#include "progression/WeaponItem.h"

namespace ww {

RelativeDamageEffect* RelativeDamageEffect::create(float coefficient) {
    return engine::makeAutoreleased<RelativeDamageEffect>(coefficient);
}

Effect* RelativeDamageEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    return create(dictionaryGetFloat(dictionary, "Coeff", 1));
}

engine::Variant RelativeDamageEffect::getDescriptionValueForKey(const std::string& key) const {
    if (key == "Coeff") return coefficient_;
    return Effect::getDescriptionValueForKey(key);
}

Effect* RelativeDamageEffect::clone() const {
    RelativeDamageEffect* copy = create(coefficient_);
    copyBaseTo(*copy);
    return copy;
}

void RelativeDamageEffect::apply() {
    WeaponComponent* weapon = findComponent<WeaponComponent>(getOwner());
    if (!weapon || !weapon->getWeaponItem() || !getTarget()) return;
    float total = 0;
    float armorIgnore = 0;
    float resistanceIgnore = 0;
    auto add = [&](const std::vector<engine::RefPtr<Effect>>& effects) {
        for (const auto& effect : effects) {
            auto* damage = dynamic_cast<DamageEffect*>(effect.get());
            if (!damage) continue;
            // A damage over time counts with the share of its ticks a hit is worth.
            int ticks = 1;
            // Duration 5 with interval 1 gives 1.5, cut to 1, plus 1: 2 ticks. Without a duration
            // or an interval the effect counts once, which also avoids dividing by zero.
            if (damage->getDuration() > 0 && damage->getRepeatInterval() > 0)
                ticks = static_cast<int>(damage->getDuration() * 0.3f / damage->getRepeatInterval()) + 1;
            total += ticks * damage->getDamageValue() * damage->getMultiplier();
            // The highest value wins instead of a sum, and it holds for the whole hit: 0.2 and 0.5
            // give 0.5.
            armorIgnore = std::max(armorIgnore, damage->getArmorIgnore());
            resistanceIgnore = std::max(resistanceIgnore, damage->getResistanceIgnore());
        }
    };
    add(weapon->getExtraEffects());
    add(weapon->getWeaponItem()->getImpacts());
    const float amount = total * coefficient_ * getMultiplier();
    if (amount <= 0) return;
    engine::RefPtr<DamageEffect> hit(DamageEffect::create(amount, DamageType::Physical));
    hit->setArmorIgnore(armorIgnore);
    hit->setResistanceIgnore(resistanceIgnore);
    // The owner must be set before the start, so that the hit already has its attacker when it
    // lands.
    hit->setOwner(getOwner());
    hit->startWithTarget(getTarget());
    hit->stop();
}

}  // namespace ww
