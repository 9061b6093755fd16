/*
 * Heals the target once per apply, by a fixed amount or by a share of its maximum health; a target
 * without a health component is left alone.
 */
#include "combat/HealEffect.h"

#include "app/Collections.h"
#include "scene/Node.h"
#include "units/HealthComponent.h"

namespace ww {

HealEffect::HealEffect(float value, bool inPercent)
    : Effect(EFFECT_NAME), value_(value), inPercent_(inPercent) {}

HealEffect* HealEffect::create(float value, bool inPercent) {
    return engine::makeAutoreleased<HealEffect>(value, inPercent);
}

Effect* HealEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    return create(dictionaryGetFloat(dictionary, "Value", 0),
                  dictionaryGetBool(dictionary, "InPercent", false));
}

engine::Variant HealEffect::getDescriptionValueForKey(const std::string& key) const {
    if (key == "Value") return value_ * getMultiplier();
    return Effect::getDescriptionValueForKey(key);
}

Effect* HealEffect::clone() const {
    // The multiplier is worked into the copy's value: 20 with multiplier 1.5 gives 30.
    auto* copy = create(value_ * getMultiplier(), inPercent_);
    copyBaseTo(*copy);
    return copy;
}

void HealEffect::apply() {
    HealthComponent* health = findComponent<HealthComponent>(getTarget());
    if (!health) return;
    float amount = value_ * getMultiplier();
    // The value is a fraction, not a number out of 100: 0.25 of a maximum of 400 heals 100 at
    // multiplier 1. Without a MaxHealth attribute the amount is 0.
    if (inPercent_) {
        Attribute* maxHealth = health->getAttribute("MaxHealth");
        amount *= maxHealth ? maxHealth->getValue() : 0;
    }
    health->heal(amount);
}

}  // namespace ww
