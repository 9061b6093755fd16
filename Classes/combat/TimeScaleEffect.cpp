/*
 * Sets the director's time scale on apply and puts it back to normal on decline. The changed_ flag
 * links the two, so an effect whose scale was refused leaves the clock alone at its end as well.
 * At 0.5, a duration of 2 scaled seconds takes 4 real ones.
 */
#include "combat/TimeScaleEffect.h"

#include <cmath>

#include "app/Collections.h"
#include "base/Log.h"
#include "scene/Director.h"

namespace ww {

TimeScaleEffect::TimeScaleEffect(float scale) : Effect(EFFECT_NAME), scale_(scale) {}

TimeScaleEffect* TimeScaleEffect::create(float scale) {
    return engine::makeAutoreleased<TimeScaleEffect>(scale);
}

Effect* TimeScaleEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    return create(dictionaryGetFloat(dictionary, "TimeScale", NORMAL_SCALE));
}

engine::Variant TimeScaleEffect::getDescriptionValueForKey(const std::string& key) const {
    if (key == "Value") return scale_;
    return Effect::getDescriptionValueForKey(key);
}

Effect* TimeScaleEffect::clone() const {
    auto* copy = create(scale_);
    copyBaseTo(*copy);
    return copy;
}

void TimeScaleEffect::apply() {
    // The finite test also refuses NaN and infinity, which a comparison with 0 alone would not
    // cover.
    if (!WW_CHECK(std::isfinite(scale_) && scale_ > 0, "time scale %g would stop the game", scale_)) return;
    engine::Director::getInstance().setTimeScale(scale_);
    changed_ = true;
}

void TimeScaleEffect::decline() {
    if (!changed_) return;
    changed_ = false;
    engine::Director::getInstance().setTimeScale(NORMAL_SCALE);
}

}  // namespace ww
