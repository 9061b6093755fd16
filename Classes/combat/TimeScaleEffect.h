#pragma once

#include "combat/Effect.h"

namespace ww {

// Slows down or speeds up the whole game while it runs ("TimeScale"): every scheduled update,
// the effect's own duration included, runs on the scaled clock. Decline sets the scale back to
// 1.0, so of two overlapping effects the first to end restores normal speed. A scale at or below
// 0, or not finite, would freeze the battle for good (the effect that ends it would never
// advance): it is reported and leaves the scale alone.
//
// Data keys: "TimeScale" (1).
class TimeScaleEffect : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "TimeScale";
    static constexpr float NORMAL_SCALE = 1.0f;

    static TimeScaleEffect* create(float scale);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);

    // "Value": the scale.
    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    Effect* clone() const override;
    void apply() override;
    void decline() override;

    float getTimeScale() const { return scale_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit TimeScaleEffect(float scale);

    float scale_;
    bool changed_ = false;
};

}  // namespace ww
