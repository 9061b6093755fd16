#pragma once

#include "combat/Effect.h"

namespace ww {

// Heals the unit ("Heal"): value x multiplier, times the unit's "MaxHealth" value when the value is
// a fraction ("InPercent"); the health's own heal multiplier applies on top. A unit without health
// is left alone.
//
// Data keys: "Value" (0), "InPercent" (false).
class HealEffect : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "Heal";

    static HealEffect* create(float value, bool inPercent);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);

    virtual bool getInPercent() const { return inPercent_; }
    virtual void setInPercent(bool inPercent) { inPercent_ = inPercent; }

    // "Value": value x multiplier.
    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    // The clone heals this one's value x multiplier, like a damage clone.
    Effect* clone() const override;
    void apply() override;

    float getHealValue() const { return value_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    HealEffect(float value, bool inPercent);

    float value_;
    bool inPercent_;
};

}  // namespace ww
