/*
 * Converts a fraction of maximum health into physical damage and deals it through the health
 * component, capping the fraction by what the unit has left.
 */
#include "combat/PercentageDamageEffect.h"

#include <algorithm>

#include "app/Collections.h"
#include "base/Log.h"
#include "units/HealthComponent.h"

namespace ww {

PercentageDamageEffect* PercentageDamageEffect::create(float percent) {
    return engine::makeAutoreleased<PercentageDamageEffect>(percent);
}

Effect* PercentageDamageEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    // Only a missing key is refused; an explicit 0 still makes an effect.
    if (!WW_CHECK(dictionary.count("Percent"), "DamagePercent without Percent")) return nullptr;
    return create(dictionaryGetFloat(dictionary, "Percent", 0));
}

engine::Variant PercentageDamageEffect::getDescriptionValueForKey(const std::string& key) const {
    if (key == "Percent") return percent_;
    return Effect::getDescriptionValueForKey(key);
}

Effect* PercentageDamageEffect::clone() const {
    PercentageDamageEffect* copy = create(percent_);
    copyBaseTo(*copy);
    return copy;
}

void PercentageDamageEffect::apply() {
    HealthComponent* health = findComponent<HealthComponent>(getTarget());
    if (!health) return;
    const float maxHealth = health->getMaxHealth();
    // Guards the division below.
    if (maxHealth <= 0) return;
    // With 30 of 200 health and a percent of 0.25, the share becomes min(0.25, 0.15) = 0.15, so
    // the harm is 30 instead of 50.
    const float share = std::min(percent_, health->getHealth() / maxHealth);
    health->harm(DamageType::Physical, maxHealth * share);
}

}  // namespace ww
