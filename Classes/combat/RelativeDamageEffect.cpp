#include "combat/RelativeDamageEffect.h"

#include "app/Collections.h"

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
    // Sums the damage effects of the attacker's weapon and item; lands with the weapons.
}

}  // namespace ww
