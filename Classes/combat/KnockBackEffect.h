#pragma once

#include "combat/Effect.h"

namespace ww {

// Pushes the unit back by strength × DISTANCE_PER_STRENGTH over SECONDS ("KnockBack": "Strength",
// 20), unless it is already flying back at least as far. Bosses stay, and so do units with no
// health left and static bodies (wall parts). The multiplier is not used.
class KnockBackEffect : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "Knockback";
    static constexpr float DEFAULT_STRENGTH = 20;
    static constexpr float DISTANCE_PER_STRENGTH = 2.5f;
    static constexpr float SECONDS = 0.07f;

    static KnockBackEffect* create(float strength);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);

    Effect* clone() const override;
    void apply() override;
    float getStrength() const { return strength_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit KnockBackEffect(float strength) : Effect(EFFECT_NAME), strength_(strength) {}

    float strength_;
};

}  // namespace ww
