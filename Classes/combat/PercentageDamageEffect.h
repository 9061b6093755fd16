#pragma once

#include "combat/Effect.h"

namespace ww {

// Takes a share of the target's maximum health, never more than it has left ("DamagePercent":
// "Percent", required, a fraction). The multiplier and the attacker are not used.
class PercentageDamageEffect : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "PercentageDamage";

    static PercentageDamageEffect* create(float percent);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);

    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    Effect* clone() const override;
    void apply() override;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit PercentageDamageEffect(float percent) : Effect(EFFECT_NAME), percent_(percent) {}

    float percent_;
};

}  // namespace ww
