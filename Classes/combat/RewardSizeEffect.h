#pragma once

#include "base/Ref.h"
#include "combat/Effect.h"

namespace ww {

class Modifier;

// Changes the coin count of every reward while it runs ("RewardSize"); decline takes the modifier off again.
// The modifier is cloned with the effect.
//
// Data keys: the modifier's "Type" and "Value".
class RewardSizeEffect : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "RewardSize";

    static RewardSizeEffect* create(Modifier* modifier);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);
    ~RewardSizeEffect() override;

    // "Value": the modifier's value.
    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    Effect* clone() const override;
    void apply() override;
    void decline() override;

    Modifier* getModifier() const { return modifier_.get(); }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit RewardSizeEffect(Modifier* modifier);

    engine::RefPtr<Modifier> modifier_;
    bool added_ = false;
};

}  // namespace ww
