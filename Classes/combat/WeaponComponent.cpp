/*
 * Drives a unit's weapon through three states, idle, attacking and reloading, with the animation
 * setting the pace. Attack starts a looping animation; its events come back through
 * onAnimationStateChanged, fire projectiles and decide at the end of a loop whether to go on, stop
 * or reload. Meanwhile update refills the item's magazine, and weaponAmmoChanged ends a reload
 * once a round is ready. Setup with an item must come first, as most of this does nothing without
 * item_.
 */
#include "combat/WeaponComponent.h"

#include <algorithm>
#include <cmath>

#include "app/Collections.h"
#include "app/Random.h"
#include "combat/DamageEffect.h"
#include "combat/Projectile.h"
#include "combat/ProjectileSpawner.h"
#include "entity/ComponentsLoader.h"
#include "entity/MultiplierModifier.h"
#include "progression/WeaponItem.h"
#include "scene/Node.h"
#include "units/AnimationComponent.h"
#include "units/MovementComponent.h"
#include "units/TargetPosition.h"
#include "units/TeamComponent.h"

namespace ww {

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr float ATTACK_RELOAD_MIX = 0.3f;
constexpr float HOLD_TO_ATTACK_MIX = 0.2f;
constexpr float TO_HOLD_MIX = 0.3f;

// Refill rate by fill: slow while nearly empty, full from a quarter on; faster when not attacking.
constexpr float NEARLY_EMPTY_FILL = 0.13f;
constexpr float LOW_FILL = 0.24f;
constexpr float NEARLY_EMPTY_RATE = 0.13f;
constexpr float LOW_RATE = 0.3f;
constexpr float FULL_RATE = 1.0f;
// Multiplies the rates above: 0.13 becomes 0.234, 0.3 becomes 0.54 and 1 becomes 1.8.
constexpr float NOT_ATTACKING_RATE = 1.8f;

}  // namespace

WeaponComponent* WeaponComponent::create() {
    return engine::makeAutoreleased<WeaponComponent>();
}

WeaponComponent::~WeaponComponent() = default;

bool WeaponComponent::init() {
    setName(COMPONENT_NAME);
    registerAttribute(MAX_ANGLE_KEY, Attribute::create(DEFAULT_MAX_ANGLE));
    registerAttribute("Accuracy", Attribute::create(100));
    registerAttribute("MaxAmmoCount", Attribute::create(0));
    Attribute* attackSpeed = Attribute::create(1);
    // getAttackTimeScale divides by this value, so it must stay above zero.
    attackSpeed->setMinValue(0.01f);
    registerAttribute("AttackSpeed", attackSpeed);
    registerAttribute("ReloadDuration", Attribute::create(0));
    registerAttribute("Range", Attribute::create(0));
    registerAttribute("InfiniteAmmo", Attribute::create(0));
    registerAttribute("Penetrate", Attribute::create(0));
    registerAttribute("Deviation", Attribute::create(0));
    // The callbacks run while the component lives: the attributes are its own.
    getAttribute("MaxAmmoCount")->setValueChangedCallback([this](float, float) {
        recomputeBulletReloadTime();
    });
    getAttribute("ReloadDuration")->setValueChangedCallback([this](float, float) {
        recomputeBulletReloadTime();
    });
    // The callbacks report later changes only; this sets the first value.
    recomputeBulletReloadTime();
    return true;
}

void WeaponComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    // Data gives degrees, the attribute holds radians: 10 becomes about 0.175. A missing key also
    // writes those 10 degrees over the registered default.
    getAttribute(MAX_ANGLE_KEY)
        ->setBaseValue(dictionaryGetFloat(dictionary, "MaxAngle", 10) * DEGREES_TO_RADIANS);
    horizontalOnly_ = dictionaryGetBool(dictionary, "HorizontalOnly", true);
}

// ReloadDuration is the time for a whole magazine: 3 seconds for 6 rounds makes 0.5 seconds a
// round.
void WeaponComponent::recomputeBulletReloadTime() {
    const float count = getAttribute("MaxAmmoCount")->getValue();
    // No magazine: nothing to refill (and no 0 / 0).
    bulletReloadTime_ = count > EPSILON ? getAttribute("ReloadDuration")->getValue() / count : 0;
}

AnimationComponent* WeaponComponent::animationOrReport(const char* function) const {
    AnimationComponent* animation = getComponent<AnimationComponent>();
    WW_CHECK(animation, "%s: the weapon's unit has no animation component", function);
    return animation;
}

// The names are empty until the first weapon is set up, and then there is nothing to unsubscribe.
void WeaponComponent::stopListeningToAnimations() {
    AnimationComponent* animation = getComponent<AnimationComponent>();
    if (!animation) return;
    if (!attackAnimation_.empty()) animation->removeAnimationListener(this, attackAnimation_);
    if (!reloadAnimation_.empty()) animation->removeAnimationListener(this, reloadAnimation_);
}

// Needs item_ and the animation names. Setup calls it for a new weapon, and nodeOnEnter calls it
// again because onExit has unsubscribed.
void WeaponComponent::listenToAnimations() {
    AnimationComponent* animation = getComponent<AnimationComponent>();
    if (!animation || !item_) return;
    animation->addAnimationListener(this, attackAnimation_);
    animation->addAnimationListener(this, reloadAnimation_);
}

// Swaps weapons in a fixed order: wind up the old one under its old names, copy the item's
// numbers, choose animations, then subscribe and show the new one. Without an animation component
// or an item the current weapon stays as it is.
void WeaponComponent::setupWithWeaponInfo(WeaponItem* item) {
    AnimationComponent* animation = animationOrReport(__func__);
    if (!animation || !item) return;
    // Must run while the two names still belong to the old weapon; afterwards its subscriptions
    // could not be found.
    stopListeningToAnimations();
    if (state_ == WeaponOwnerState::Attacking) didFinishAttack(true);
    if (state_ == WeaponOwnerState::Reloading) stopReloading();

    // Takes the old modifier off before the next line replaces the pointer that removal needs.
    removeSlowdown();
    attackSlowdown_ = MultiplierModifier::create(ATTACK_SLOWDOWN);

    // Setting the reload and ammo attributes can trigger recomputeBulletReloadTime halfway
    // through; the call further down settles the final value.
    getAttribute("AttackSpeed")->setBaseValue(item->getAttackSpeed());
    getAttribute("ReloadDuration")->setBaseValue(item->getReloadDuration());
    getAttribute("MaxAmmoCount")->setBaseValue(static_cast<float>(item->getMaxAmmoCount()));
    getAttribute("Range")->setBaseValue(item->getRange());
    getAttribute("Penetrate")->setBaseValue(item->getShouldPenetrate() ? 1 : 0);
    getAttribute("Deviation")->setBaseValue(item->getDeviationDegrees());
    minRange_ = item->getMinRange();

    // The item's own variant is tried first, then the plain prefix; for reloading there is also a
    // last "_Default" variant. The first letter of these names matters, since
    // onAnimationStateChanged tells attack from reload by 'A' and 'R'.
    attackAnimation_ = std::string(ATTACK_ANIMATION_PREFIX) + "_" + item->getAnimation();
    reloadAnimation_ = std::string(RELOAD_ANIMATION_PREFIX) + "_" + item->getAnimation();
    if (!animation->hasAnimation(attackAnimation_)) attackAnimation_ = ATTACK_ANIMATION_PREFIX;
    if (!animation->hasAnimation(reloadAnimation_))
        reloadAnimation_ = animation->hasAnimation(RELOAD_ANIMATION_PREFIX)
                               ? std::string(RELOAD_ANIMATION_PREFIX)
                               : std::string(RELOAD_ANIMATION_PREFIX) + "_Default";
    // An empty name marks a unit without a hold pose; the code below and abortCurrentOperation
    // test for it.
    holdAnimation_ = animation->hasAnimation(HOLD_ANIMATION) ? HOLD_ANIMATION : "";

    // Set before subscribing, because listenToAnimations returns early without an item.
    item_ = item;
    listenToAnimations();
    animation->setMix(attackAnimation_, reloadAnimation_, ATTACK_RELOAD_MIX);
    animation->setMix(reloadAnimation_, attackAnimation_, ATTACK_RELOAD_MIX);
    if (!holdAnimation_.empty()) {
        animation->setMix(holdAnimation_, attackAnimation_, HOLD_TO_ATTACK_MIX);
        animation->setMix(attackAnimation_, holdAnimation_, TO_HOLD_MIX);
        animation->setMix(reloadAnimation_, holdAnimation_, TO_HOLD_MIX);
    }

    // Negative means not measured yet: getAttackTimeScale asks for the new animation's length when
    // it first needs it.
    attackAnimationDuration_ = -1;
    recomputeBulletReloadTime();
    if (!item->getName().empty())
        animation->setAttachment(WEAPON_SLOT, std::string(WEAPON_SLOT) + "/" + item->getName());

    // Gives listeners the new weapon's ammo straight away instead of at the next refill.
    weaponAmmoChanged();
    if (!holdAnimation_.empty()) runAnimation(holdAnimation_, true);
}

void WeaponComponent::unequipCurrentWeapon() {
    // Attack and reload are ended first, so the slowdown comes off and the hold pose returns
    // before the item goes.
    if (state_ == WeaponOwnerState::Attacking) didFinishAttack(true);
    stopReloading();
    stopListeningToAnimations();
    item_ = nullptr;
}

void WeaponComponent::setTarget(Target* target) {
    if (target_.get() == target) return;
    target_ = target;
}

// Has three outcomes: a running attack goes on and a requested stop is cancelled; with ammo a new
// attack starts, even out of a reload; without ammo the wish is kept in attackPending_ for
// weaponAmmoChanged to carry out when a reload yields a round.
void WeaponComponent::attack() {
    if (!item_) return;
    attackPending_ = false;
    if (state_ == WeaponOwnerState::Attacking) {
        stopRequested_ = false;
    } else if (hasAmmo()) {
        state_ = WeaponOwnerState::Attacking;
        stopRequested_ = false;
        runAnimation(attackAnimation_, true);
        didStartAttack();
    } else {
        attackPending_ = true;
    }
}

void WeaponComponent::stopAttack() {
    attackPending_ = false;
    // Just a request: the current loop plays to its end, and the Complete event then finishes the
    // attack.
    if (state_ == WeaponOwnerState::Attacking && !stopRequested_) stopRequested_ = true;
}

bool WeaponComponent::hasAmmo() const {
    // A magazine size of 0 means the weapon needs no ammo. Otherwise a whole round is required:
    // 0.9 is not enough, 1.0 is.
    if (getAttribute("MaxAmmoCount")->getBaseValue() <= EPSILON) return true;
    return (item_ && item_->getAmmoCount() >= 1.0f) || getAttribute("InfiniteAmmo")->getValue() > EPSILON;
}

// Changes state and animation only; the rounds themselves come from refill. The loop runs until
// weaponAmmoChanged ends it.
void WeaponComponent::reload() {
    if (state_ == WeaponOwnerState::Reloading) return;
    // Leaving the attack by any way takes the slowdown off.
    if (state_ == WeaponOwnerState::Attacking) removeSlowdown();
    state_ = WeaponOwnerState::Reloading;
    runAnimation(reloadAnimation_, true);
}

void WeaponComponent::stopReloading() {
    if (state_ == WeaponOwnerState::Reloading) abortCurrentOperation(WeaponOwnerState::Reloading, true);
}

void WeaponComponent::abortCurrentOperation(WeaponOwnerState state, bool runHold) {
    // Acts only on the state the caller means to leave. An End event from an attack that reload()
    // has already replaced therefore does not cancel the reload.
    if (state_ != state) return;
    state_ = WeaponOwnerState::Idle;
    stopRequested_ = false;
    // Callers pass false when the animation track should be left as it is, as on the End event.
    if (!runHold) return;
    AnimationComponent* animation = getComponent<AnimationComponent>();
    if (!animation) return;
    if (!holdAnimation_.empty())
        runAnimation(holdAnimation_, true);
    else
        animation->stopAnimations(AnimationComponent::WEAPON_TRACK);
}

void WeaponComponent::didStartAttack() {
    MovementComponent* movement = getComponent<MovementComponent>();
    // The flag keeps the modifier from being added twice, since removeSlowdown takes it off once.
    if (!movement || !attackSlowdown_ || slowdownApplied_) return;
    movement->addModifier(MovementComponent::SPEED_ATTRIBUTE, attackSlowdown_.get(), ATTACK_SLOWDOWN_ORDER);
    slowdownApplied_ = true;
}

void WeaponComponent::removeSlowdown() {
    if (!slowdownApplied_) return;
    // Cleared even when the movement component is gone, so a later attack can apply the slowdown
    // again.
    slowdownApplied_ = false;
    if (MovementComponent* movement = getComponent<MovementComponent>())
        movement->removeModifier(MovementComponent::SPEED_ATTRIBUTE, attackSlowdown_.get());
}

void WeaponComponent::didFinishAttack(bool runHold) {
    removeSlowdown();
    abortCurrentOperation(WeaponOwnerState::Attacking, runHold);
}

void WeaponComponent::onAnimationStateChanged(engine::AnimationEventType event,
                                              const std::string& animationName,
                                              const engine::SkeletonEvent* /*eventData*/) {
    if (animationName.empty()) return;
    // Held: a listener may remove the unit (and so this component) from inside a callback.
    engine::RefPtr<WeaponComponent> self(this);
    if (animationName[0] == 'A') {
        onAttackAnimation(event);
    } else if (animationName[0] == 'R' && event == engine::AnimationEventType::Start) {
        // The attack may have left the track sped up or slowed down; reloading plays at normal
        // speed.
        setTimeScale(1.0f);
    }
}

// Start sets the pace, Event fires the shot, Complete closes one loop and End closes the whole
// attack. Listeners get false for a finished loop and true for the end.
void WeaponComponent::onAttackAnimation(engine::AnimationEventType event) {
    switch (event) {
        case engine::AnimationEventType::Start:
            setTimeScale(getAttackTimeScale());
            break;
        case engine::AnimationEventType::Event:
            handleAttack();
            break;
        case engine::AnimationEventType::Complete:
            // Losing the target calls stopAttack, so the stop request is already set when it is
            // tested below.
            if (!isValidTarget()) targetDidDie();
            notifyListeners([this](WeaponListener* listener) { listener->onAttackCompleted(this, false); });
            // A listener may have changed the state just now; the choice below is for a weapon
            // still attacking.
            if (state_ != WeaponOwnerState::Attacking) break;
            if (stopRequested_)
                didFinishAttack(true);
            else if (!hasAmmo())
                reload();
            else
                setTimeScale(getAttackTimeScale());
            break;
        case engine::AnimationEventType::End:
            didFinishAttack(false);
            notifyListeners([this](WeaponListener* listener) { listener->onAttackCompleted(this, true); });
            break;
    }
}

float WeaponComponent::getAttackTimeScale() {
    if (attackAnimationDuration_ < 0) {
        AnimationComponent* animation = animationOrReport(__func__);
        if (!animation) return 1;
        attackAnimationDuration_ = animation->getAnimationDuration(attackAnimation_);
    }
    // AttackSpeed is attacks per second. A 0.8 second animation at speed 2 gets 0.8 / 0.5 = 1.6
    // and so lasts 0.5 seconds.
    return attackAnimationDuration_ / (1.0f / getAttribute("AttackSpeed")->getValue());
}

void WeaponComponent::setTimeScale(float scale) {
    if (AnimationComponent* animation = animationOrReport(__func__))
        animation->setTimeScale(scale, AnimationComponent::WEAPON_TRACK);
}

void WeaponComponent::runAnimation(const std::string& name, bool loop) {
    AnimationComponent* animation = animationOrReport(__func__);
    if (!animation) return;
    // If the animation is missing or refuses to run, the track is cleared; otherwise the previous
    // loop would go on under the new state.
    if (!animation->hasAnimation(name) ||
        !animation->runAnimation(name, loop, AnimationComponent::WEAPON_TRACK))
        animation->stopAnimations(AnimationComponent::WEAPON_TRACK);
}

engine::Vec2 WeaponComponent::getMuzzlePosition() const {
    AnimationComponent* animation = getComponent<AnimationComponent>();
    // Without a skeleton the unit's own position serves as the muzzle, and without a parent node
    // the origin does.
    if (animation && animation->getSkeleton()) return animation->getBoneWorldPosition(MUZZLE_BONE);
    engine::Node* owner = getOwner();
    return owner && owner->getParent() ? owner->getParent()->convertToWorldSpace(owner->getPosition())
                                       : engine::Vec2();
}

// Turns the line from muzzle to target until it lies within the allowed angle, keeping its length.
// With the muzzle at (0, 0), a target at (0, 100), a limit of 10 degrees and no deviation, the
// turn is -80 degrees and the result about (98.5, 17.4).
engine::Vec2 WeaponComponent::getConstrainedTargetPosition() {
    const engine::Vec2 target = target_ ? target_->getPosition() : engine::Vec2();
    const engine::Vec2 muzzle = getMuzzlePosition();
    const float angle = std::atan2(target.y - muzzle.y, target.x - muzzle.x);
    const float maxAngle = getAttribute(MAX_ANGLE_KEY)->getValue();
    // Min and max keep the bounds in order for a negative limit as well, as std::clamp requires.
    float constrained = std::clamp(angle, std::min(-maxAngle, maxAngle), std::max(-maxAngle, maxAngle));
    // Added after the clamp, so the spread can carry a shot past the limit.
    constrained += frand() * getAttribute("Deviation")->getValue() * DEGREES_TO_RADIANS;
    const float turn = constrained - angle;
    const engine::Vec2 offset = target - muzzle;
    const float c = std::cos(turn), s = std::sin(turn);
    return muzzle + engine::Vec2(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
}

// Needs item_, which handleAttack checks. A custom projectile replaces the prefab's, unless that
// is a spawner: the spawner stays and receives the custom one as its leaf.
Projectile* WeaponComponent::makeProjectile() const {
    engine::Node* node = item_->getProjectilePrefab() ? item_->getProjectilePrefab()->instantiate() : nullptr;
    Projectile* projectile = findComponent<Projectile>(node);
    if (customProjectile_) {
        if (auto* spawner = dynamic_cast<ProjectileSpawner*>(projectile)) {
            spawner->setLeafProjectile(customProjectile_.get());
        } else {
            node = customProjectile_->instantiate();
            projectile = findComponent<Projectile>(node);
        }
    }
    WW_CHECK(!node || projectile, "the weapon's projectile prefab has no projectile component");
    return projectile;
}

// Runs on the animation's Event. The projectile gets its team, attributes and effects before it
// enters the scene and is launched, because launch may read them: a straight-line projectile takes
// its flight time from MaxDistance there.
void WeaponComponent::handleAttack() {
    engine::Node* unit = getOwner();
    if (!isValidTarget() || !unit || !item_ || !unit->getParent()) return;
    engine::RefPtr<Projectile> projectile(makeProjectile());
    if (!projectile) return;
    engine::Node* node = projectile->getOwner();

    if (TeamComponent* team = getComponent<TeamComponent>())
        node->addComponent(TeamComponent::create(team->getTeamNumber(), false));
    projectile->setValueForAttribute("MaxDistance", getAttribute("Range")->getValue() * RANGE_TO_DISTANCE);
    projectile->setValueForAttribute("Penetrate", getAttribute("Penetrate")->getValue());
    projectile->setValueForAttribute("HorizontalOnly", horizontalOnly_ ? 1.0f : 0.0f);
    projectile->addEffects(item_->getImpacts());
    projectile->addEffects(extraEffects_);
    unit->getParent()->addChild(node);

    // Holds the target through the launch, during which target_ may be replaced or cleared.
    engine::RefPtr<Target> target = target_;
    // A target with a node is passed on as it is, so it can be followed. A bare position goes
    // through the angle limit and the deviation.
    if (target->getNode())
        projectile->launch(target.get(), unit);
    else
        projectile->launch(TargetPosition::create(getConstrainedTargetPosition()), unit);

    // The item is tested again because the launch may have led to the weapon being unequipped.
    if (item_ && getAttribute("MaxAmmoCount")->getBaseValue() > EPSILON &&
        getAttribute("InfiniteAmmo")->getValue() <= EPSILON) {
        // Stops at zero: 3.4 rounds become 2.4, and 0.4 becomes 0.
        item_->setAmmoCount(std::max(item_->getAmmoCount() - 1, 0.0f));
        weaponAmmoChanged();
    }
}

void WeaponComponent::update(float dt) {
    if (item_) refill(dt);
}

void WeaponComponent::refill(float dt) {
    const float count = getAttribute("MaxAmmoCount")->getValue();
    // Only magazines refill.
    if (count <= EPSILON) return;
    const float ammo = item_->getAmmoCount();
    if (ammo >= count + EPSILON) return;
    const float fill = ammo / count;
    // With 10 rounds at 0.5 seconds each and 1 round left, fill is 0.1 and the rate 0.13, or 0.234
    // when not attacking. A step of 0.1 seconds then adds 0.1 * 0.234 / 0.5, about 0.047 rounds.
    float rate = fill <= NEARLY_EMPTY_FILL ? NEARLY_EMPTY_RATE : fill < LOW_FILL ? LOW_RATE : FULL_RATE;
    if (state_ != WeaponOwnerState::Attacking) rate *= NOT_ATTACKING_RATE;
    // Without a reload time the magazine is full at once.
    const float refilled = bulletReloadTime_ > 0 ? ammo + dt * rate / bulletReloadTime_ : count;
    item_->setAmmoCount(refilled);
    // Only a change in whole rounds can end a reload, so just that goes through weaponAmmoChanged:
    // 1.9 to 2.1 does, 2.1 to 2.3 merely reports progress, with the fill from before this step.
    if (std::trunc(refilled) != std::trunc(ammo)) {
        weaponAmmoChanged();
    } else {
        const int whole = static_cast<int>(refilled);
        notifyListeners(
            [whole, fill](WeaponListener* listener) { listener->onChangedAmmoCount(whole, fill); });
    }
}

void WeaponComponent::weaponAmmoChanged() {
    if (!item_) return;
    // Keeps the component alive through the listeners, as its members are used after they return.
    engine::RefPtr<WeaponComponent> self(this);
    const float ammo = item_->getAmmoCount();
    const int whole = static_cast<int>(ammo);
    // Listeners get -1 in place of a fill when the item has no magazine, which also avoids a
    // division by zero.
    const float fraction =
        item_->getMaxAmmoCount() == 0 ? -1.0f : ammo / static_cast<float>(item_->getMaxAmmoCount());
    notifyListeners(
        [whole, fraction](WeaponListener* listener) { listener->onChangedAmmoCount(whole, fraction); });
    // The first whole round ends the reload, not a full magazine. A waiting attack goes straight
    // on from here; otherwise the weapon returns to its hold pose.
    if (whole >= 1 && state_ == WeaponOwnerState::Reloading) {
        if (attackPending_)
            attack();
        else
            stopReloading();
    }
}

void WeaponComponent::targetDidDie() {
    stopAttack();
    // Cleared before the listeners are told, so a new target chosen by one of them is not wiped
    // out.
    target_ = nullptr;
    notifyListeners([this](WeaponListener* listener) { listener->onLoseTarget(this); });
}

float WeaponComponent::getTotalDamage() const {
    float total = 0;
    auto addDamage = [&](const std::vector<engine::RefPtr<Effect>>& effects) {
        for (const auto& effect : effects) {
            auto* damage = dynamic_cast<DamageEffect*>(effect.get());
            // Counts instant damage only; effects with a duration are left out of the sum.
            if (!damage || damage->getDuration() != 0) continue;
            // This writes to the stored effects themselves, not to copies, so that the estimate is
            // made with this unit as owner.
            damage->setOwner(getOwner());
            total += damage->getEstemidatedDamage();
        }
    };
    addDamage(extraEffects_);
    if (item_) addDamage(item_->getImpacts());
    return total;
}

void WeaponComponent::addExtraEffect(Effect* effect) {
    // The same effect may be added twice; it then counts twice, and removeExtraEffect takes off
    // one entry per call.
    if (effect) extraEffects_.emplace_back(effect);
}

void WeaponComponent::removeExtraEffect(Effect* effect) {
    auto found = std::find(extraEffects_.begin(), extraEffects_.end(), effect);
    if (found != extraEffects_.end()) extraEffects_.erase(found);
}

void WeaponComponent::nodeOnEnter() {
    listenToAnimations();
}

void WeaponComponent::onExit() {
    stopListeningToAnimations();
    // An attack cut short by leaving the scene may not reach its End event, so the slowdown is
    // taken off here.
    removeSlowdown();
}

void WeaponComponent::onRemove() {
    stopListeningToAnimations();
    // Does nothing if onExit has already removed the slowdown.
    removeSlowdown();
}

}  // namespace ww
