#pragma once

#include "base/Ref.h"
#include "combat/Effect.h"

namespace ww {

class Modifier;

// Changes the chance of every reward drop while it runs ("RewardChance"); decline takes the modifier off
// again. The modifier is cloned with the effect.
//
// Data keys: the modifier's "Type" and "Value".
class RewardChanceEffect : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "RewardChance";

    static RewardChanceEffect* create(Modifier* modifier);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);
    ~RewardChanceEffect() override;

    // "Value": the modifier's value.
    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    Effect* clone() const override;
    void apply() override;
    void decline() override;

    Modifier* getModifier() const { return modifier_.get(); }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit RewardChanceEffect(Modifier* modifier);

    engine::RefPtr<Modifier> modifier_;
    bool added_ = false;
};

}  // namespace ww
