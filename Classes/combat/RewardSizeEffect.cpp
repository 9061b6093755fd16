/*
 * Apply and decline form a pair around Reward's static coin-count modifiers, with added_
 * remembering which half is due.
 */
#include "combat/RewardSizeEffect.h"

#include "base/Log.h"
#include "entity/Modifier.h"
#include "progression/Reward.h"

namespace ww {

RewardSizeEffect::RewardSizeEffect(Modifier* modifier) : Effect(EFFECT_NAME), modifier_(modifier) {}

RewardSizeEffect::~RewardSizeEffect() = default;

RewardSizeEffect* RewardSizeEffect::create(Modifier* modifier) {
    if (!WW_CHECK(modifier, "RewardSize effect without a modifier")) return nullptr;
    return engine::makeAutoreleased<RewardSizeEffect>(modifier);
}

Effect* RewardSizeEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    Modifier* modifier = Modifier::create(dictionary);
    // A failed modifier is passed on as nullptr, without reaching the check in create.
    return modifier ? create(modifier) : nullptr;
}

engine::Variant RewardSizeEffect::getDescriptionValueForKey(const std::string& key) const {
    if (key == "Value") return modifier_->getValue();
    return Effect::getDescriptionValueForKey(key);
}

Effect* RewardSizeEffect::clone() const {
    // Cloning the modifier keeps the two effects' registrations apart; the copy also starts with
    // added_ false, even if this effect is running.
    auto* copy = create(modifier_->clone());
    copyBaseTo(*copy);
    return copy;
}

void RewardSizeEffect::apply() {
    if (added_) return;
    added_ = true;
    Reward::addRewardCoinsCountModifier(modifier_);
}

void RewardSizeEffect::decline() {
    // Declining an effect that was not applied, or declining twice, changes nothing.
    if (!added_) return;
    added_ = false;
    Reward::removeRewardCoinsCountModifier(modifier_);
}

}  // namespace ww
