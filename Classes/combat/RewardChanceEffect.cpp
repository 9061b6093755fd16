/*
 * Hands its modifier to Reward's static functions on apply and the same object back on decline, so
 * the change is not tied to the target.
 */
#include "combat/RewardChanceEffect.h"

#include "base/Log.h"
#include "entity/Modifier.h"
#include "progression/Reward.h"

namespace ww {

RewardChanceEffect::RewardChanceEffect(Modifier* modifier) : Effect(EFFECT_NAME), modifier_(modifier) {}

RewardChanceEffect::~RewardChanceEffect() = default;

RewardChanceEffect* RewardChanceEffect::create(Modifier* modifier) {
    if (!WW_CHECK(modifier, "RewardChance effect without a modifier")) return nullptr;
    return engine::makeAutoreleased<RewardChanceEffect>(modifier);
}

Effect* RewardChanceEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    Modifier* modifier = Modifier::create(dictionary);
    // No effect is made when the data yields no modifier.
    return modifier ? create(modifier) : nullptr;
}

engine::Variant RewardChanceEffect::getDescriptionValueForKey(const std::string& key) const {
    if (key == "Value") return modifier_->getValue();
    return Effect::getDescriptionValueForKey(key);
}

Effect* RewardChanceEffect::clone() const {
    // The copy gets its own modifier, so declining one effect does not take off the other's.
    auto* copy = create(modifier_->clone());
    copyBaseTo(*copy);
    return copy;
}

void RewardChanceEffect::apply() {
    // A repeated apply must not add the modifier twice, because decline removes it just once.
    if (added_) return;
    added_ = true;
    Reward::addRewardChanceModifier(modifier_);
}

void RewardChanceEffect::decline() {
    if (!added_) return;
    added_ = false;
    Reward::removeRewardChanceModifier(modifier_);
}

}  // namespace ww
