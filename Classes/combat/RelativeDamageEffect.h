#pragma once

#include "combat/Effect.h"

namespace ww {

// Damage relative to what the attacker's weapon deals ("WeaponRelativeDamage": "Coeff", 1).
// Without an attacker holding a weapon it deals nothing.
class RelativeDamageEffect : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "WeaponRelativeDamage";

    static RelativeDamageEffect* create(float coefficient);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);

    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    Effect* clone() const override;
    void apply() override;
    float getCoefficient() const { return coefficient_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit RelativeDamageEffect(float coefficient) : Effect(EFFECT_NAME), coefficient_(coefficient) {}

    float coefficient_;
};

}  // namespace ww
