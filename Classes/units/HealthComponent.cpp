/*
 * Keeps a unit's health and turns each change into notices, skins and death. Damage, healing,
 * setup and changes of the maximum or the limit all go through setHealth, which caps the value,
 * tells the listeners and then either starts dying or updates the skin. A worsening skin may wait
 * for a transition animation, whose end event comes back to this component. The limits and
 * modifiers live in attributes whose callbacks feed changes back into the health.
 */
#include "units/HealthComponent.h"

#include <algorithm>
#include <cmath>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/Collections.h"
#include "app/Random.h"
#include "base/Log.h"
#include "units/AnimationComponent.h"
#include "units/BloodComponent.h"
#include "units/DeathComponent.h"

namespace ww {

using engine::VariantMap;

namespace {

// An absent list is empty; a present one must be a list (reported otherwise).
const engine::VariantList& optionalList(const engine::VariantMap& dictionary, const std::string& key) {
    // Static because the function returns a reference, so the empty list must outlive the call.
    static const engine::VariantList empty;
    return dictionary.count(key) ? dictionaryGetVector(dictionary, key) : empty;
}

Attribute* makeAttribute(float base, float minValue, float maxValue) {
    Attribute* attribute = Attribute::create(base);
    attribute->setMinValue(minValue);
    attribute->setMaxValue(maxValue);
    return attribute;
}

constexpr float NO_LIMIT = std::numeric_limits<float>::infinity();

}  // namespace

HealthComponent* HealthComponent::create(float maxHealth) {
    return engine::makeAutoreleased<HealthComponent>(maxHealth);
}

bool HealthComponent::init(float maxHealth) {
    setName(COMPONENT_NAME);
    healthLimit_ = makeAttribute(1, -NO_LIMIT, NO_LIMIT);
    maxHealth_ = makeAttribute(maxHealth, 0, NO_LIMIT);
    armor_ = makeAttribute(0, 0, NO_LIMIT);
    resistance_ = makeAttribute(0, -NO_LIMIT, 100);
    healMultiplier_ = makeAttribute(1, -NO_LIMIT, NO_LIMIT);
    ignoreDamageChance_ = makeAttribute(0, -NO_LIMIT, 1);
    registerAttribute("HealthLimit", healthLimit_);
    registerAttribute("MaxHealth", maxHealth_);
    registerAttribute("Armor", armor_);
    registerAttribute("Resistance", resistance_);
    registerAttribute("HealMultiplier", healMultiplier_);
    registerAttribute("IgnoreDamageChance", ignoreDamageChance_);
    // The callbacks hold a bare pointer to this component, so the destructor has to clear them.
    maxHealth_->setValueChangedCallback(
        [this](float oldValue, float newValue) { onMaxHealthChanged(oldValue, newValue); });
    // Setting the same health again applies the new cap. Lowering the limit cuts health; raising
    // it gives nothing back.
    healthLimit_->setValueChangedCallback([this](float, float) { setHealth(health_); });
    // Written directly, not through setHealth, so creation starts neither a skin change nor a
    // death.
    health_ = maxHealth_->getValue();
    return true;
}

HealthComponent::~HealthComponent() {
    // Modifier effects may hold the attributes beyond this component.
    for (Attribute* attribute :
         {healthLimit_, maxHealth_, armor_, resistance_, healMultiplier_, ignoreDamageChance_})
        attribute->setValueChangedCallback(nullptr);
}

void HealthComponent::setupWithDictionary(const VariantMap& dictionary) {
    // With rescaling on, the new maximum would scale the health left from creation; setup instead
    // fills health to the full maximum at its end, once all the values are in place.
    rescaling_ = false;
    maxHealth_->setBaseValue(dictionaryGetFloat(dictionary, "MaxHealth", 0));
    armor_->setBaseValue(dictionaryGetFloat(dictionary, "Armor", 0));
    resistance_->setBaseValue(dictionaryGetFloat(dictionary, "Resistance", 0));
    rescaling_ = true;
    for (const engine::Variant& skin : optionalList(dictionary, "Skins")) skins_.push_back(skin.asString());
    for (const engine::Variant& type : optionalList(dictionary, "UnitTypes"))
        unitTypes_.push_back(type.asString());
    tintOnHarm_ = dictionaryGetBool(dictionary, "TintOnHarm", true);
    // Looked up once, so the blood component must already be on the node; without one, harm skips
    // the bleeding.
    blood_ = getComponent<BloodComponent>();
    setHealth(getMaxHealth());
}

void HealthComponent::onEnter() {
    updateSkin();
}

void HealthComponent::onRemove() {
    forgetPendingSkin();
    if (auto* animation = getComponent<AnimationComponent>()) animation->removeAnimationListener(this, "");
}

float HealthComponent::getMaxHealth() const {
    return maxHealth_->getValue();
}

float HealthComponent::getArmor() const {
    return armor_->getValue();
}

float HealthComponent::getResistance() const {
    return resistance_->getValue();
}

void HealthComponent::setResistance(DamageType /*type*/, float percent) {
    resistance_->setBaseValue(percent);
}

bool HealthComponent::hasUnitType(const std::string& type) const {
    return std::find(unitTypes_.begin(), unitTypes_.end(), type) != unitTypes_.end();
}

// A raised maximum keeps the health's share, a lowered one only cuts what exceeds it. With health
// 40, going from 100 to 150 gives 150 * 40 / 100 = 60, while going from 100 to 50 leaves 40;
// health 80 would drop to 50.
void HealthComponent::onMaxHealthChanged(float oldValue, float newValue) {
    if (!rescaling_ || oldValue == newValue) return;
    if (oldValue <= 0) {
        // No share of nothing to keep: health stays as it is.
        WW_ASSERT_FAIL("MaxHealth raised from %g: health not rescaled", oldValue);
        return;
    }
    if (newValue > oldValue) {
        setHealth(std::min(newValue, newValue * health_ / oldValue));
    } else {
        setHealth(std::min(health_, newValue));
    }
}

float HealthComponent::harm(DamageType type, float amount) {
    if (ww::frand() < ignoreDamageChance_->getValue()) return 0;
    // A listener told by setHealth may drop the last other reference, and members are still read
    // after that call.
    engine::RefPtr<HealthComponent> keepAlive(this);
    // Armour is subtracted before the percentage: a physical 10 against armour 4 and resistance 25
    // gives 6, then 4.5. Against armour 20 it gives 1, then 0.75, which is raised to 1. Negative
    // resistance adds damage.
    if (type == DamageType::Physical) amount = std::max(amount - armor_->getValue(), 1.f);
    amount = std::max(amount - amount * resistance_->getValue() / 100, 1.f);
    setHealth(health_ - amount);
    if (blood_) blood_->bleed();
    // The owner is checked after the notices, as a listener may have taken this component off its
    // node.
    if (tintOnHarm_ && getOwner()) tint(amount);
    return amount;
}

void HealthComponent::tint(float amount) {
    engine::Node* owner = getOwner();
    // Ends a flash still running, so that two tints do not compete for the node's colour.
    owner->stopActionByTag(TINT_ACTION_TAG);
    // The flash deepens up to 10 damage: 5 gives a share of 0.5 and green and blue of 177, while
    // 10 or more gives 100.
    const float share = std::min(amount / 10, 1.f);
    const auto green = static_cast<uint8_t>(255 - 155 * share);
    engine::Action* flash = engine::Sequence::create(engine::TintTo::create(TINT_SECONDS, 255, green, green),
                                                     engine::TintTo::create(TINT_SECONDS, 255, 255, 255));
    flash->setTag(TINT_ACTION_TAG);
    owner->runAction(flash);
}

float HealthComponent::heal(float amount) {
    const float healed = amount * healMultiplier_->getValue();
    setHealth(health_ + healed);
    // This is the amount before the cap: healing 20 at 90 of 100 with a multiplier of 1 returns
    // 20, though health rises by 10.
    return healed;
}

void HealthComponent::setHealth(float value) {
    engine::RefPtr<HealthComponent> keepAlive(this);
    const float oldHealth = health_;
    // Only the top is capped, so health may go below 0. A maximum of 100 with a limit of 0.5
    // allows 50.
    health_ = std::min(value, getMaxHealth() * healthLimit_->getValue());
    const float newHealth = health_;
    notifyListeners([&](HealthListener* listener) { listener->onHealthChanged(this, oldHealth, newHealth); });
    // Reads the field, not newHealth, because a listener may have set the health again during the
    // notices.
    if (health_ <= 0) {
        die();
    } else {
        updateSkin();
    }
}

void HealthComponent::didAddListener(HealthListener* listener) {
    listener->onHealthChanged(this, health_, health_);
}

void HealthComponent::addSkin(const std::string& name) {
    skins_.push_back(name);
}

void HealthComponent::updateSkin() {
    if (!isEnabled() || skins_.empty()) return;
    const int count = static_cast<int>(skins_.size());
    // The added 1 keeps full health inside the last skin's range. With a maximum of 100 and 3
    // skins, health 100 gives 2.97 and index 2, 50 gives 1.49 and index 1, and 20 gives 0.59 and
    // index 0. The clamp covers health below 0 or above the maximum.
    const float share = health_ / (getMaxHealth() + 1);
    const int index = std::clamp(static_cast<int>(std::floor(share * count)), 0, count - 1);
    if (index == skinIndex_) return;
    // The index starts at -1, so the first skin never counts as worse and goes on without a
    // transition.
    const bool worse = index < skinIndex_;
    skinIndex_ = index;
    auto* animation = getComponent<AnimationComponent>();
    if (!animation) return;
    // Numbered by steps away from intact: with 3 skins, index 1 plays "Damage_1" and index 0 plays
    // "Damage_2".
    const std::string transition = SKIN_CHANGE_ANIMATION_PREFIX + std::to_string(count - index - 1);
    forgetPendingSkin();
    if (worse && animation->hasAnimation(transition)) {
        // Recorded before the animation starts, because the event handler compares names against
        // it.
        pendingSkin_ = skins_[index];
        pendingAnimation_ = transition;
        animation->addAnimationListener(this, transition);
        animation->runAnimation(transition, false, AnimationComponent::SKIN_CHANGE_TRACK);
        return;
    }
    // At once: a transition still running must not put its older skin on afterwards.
    animation->stopAnimations(AnimationComponent::SKIN_CHANGE_TRACK);
    animation->setSkin(skins_[index]);
}

void HealthComponent::forgetPendingSkin() {
    if (pendingAnimation_.empty()) return;
    if (auto* animation = getComponent<AnimationComponent>())
        animation->removeAnimationListener(this, pendingAnimation_);
    pendingAnimation_.clear();
    pendingSkin_.clear();
}

void HealthComponent::onAnimationStateChanged(engine::AnimationEventType event,
                                              const std::string& animationName,
                                              const engine::SkeletonEvent* /*eventData*/) {
    if (animationName != pendingAnimation_) return;
    if (event != engine::AnimationEventType::End && event != engine::AnimationEventType::Complete) return;
    // Copied because the next call clears the field. That call also makes a later End or Complete
    // of the same animation find no match, so the skin is set once.
    const std::string skin = pendingSkin_;
    forgetPendingSkin();
    if (auto* animation = getComponent<AnimationComponent>()) animation->setSkin(skin);
}

void HealthComponent::die() {
    if (dying_) return;
    // Nothing here resets this flag, so healing during the delay does not cancel the scheduled
    // death.
    dying_ = true;
    engine::Node* owner = getOwner();
    if (!owner) return;
    // The death component is looked up when the call comes: it may have been replaced or gone.
    owner->runAction(
        engine::Sequence::create(engine::DelayTime::create(DIE_DELAY), engine::CallFunc::create([owner] {
                                     if (auto* death = findComponent<DeathComponent>(owner)) death->die();
                                 })));
}

}  // namespace ww
