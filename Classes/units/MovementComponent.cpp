/*
 * Steers a unit by keeping two speeds, the current one and its goal, and a heading that is aimed
 * again at the target on each moving frame. A start sets both speeds at once; after that update()
 * eases the current speed to the goal, ends the walk on arrival or at rest, and hands over to
 * handleMovement(), which writes the body's velocity or shifts the node by the root bone. Zeroing
 * the current speed is what makes the unit count as standing, so stops do that before they tell
 * the listeners. The walk animation is started, rescaled and ended alongside these changes.
 */
#include "units/MovementComponent.h"

#include <algorithm>
#include <cmath>

#include "app/Collections.h"
#include "app/Random.h"
#include "physics/PhysicsComponent.h"
#include "skeleton/SkeletonAnimation.h"
#include "units/AnimationComponent.h"
#include "units/TargetNode.h"
#include "units/TargetPosition.h"

namespace ww {

namespace {

// Speeds closer than this are the same speed: the glide has arrived.
constexpr float SPEED_TOLERANCE = 1e-3f;

}  // namespace

MovementComponent* MovementComponent::create(float speed) {
    auto* component = engine::makeAutoreleased<MovementComponent>(speed);
    component->setName(COMPONENT_NAME);
    return component;
}

bool MovementComponent::init(float speed) {
    Attribute* attribute = Attribute::create(speed);
    attribute->setValueChangedCallback(
        [this](float oldValue, float newValue) { onSpeedChanged(oldValue, newValue); });
    registerAttribute(SPEED_ATTRIBUTE, attribute);
    return true;
}

MovementComponent::~MovementComponent() {
    // The callback captures this, so it must not stay on an attribute that something else may
    // still hold.
    if (Attribute* speed = getAttribute(SPEED_ATTRIBUTE)) speed->setValueChangedCallback(nullptr);
}

void MovementComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    float speed = dictionaryGetFloat(dictionary, "Speed", 0);
    const float variance = dictionaryGetFloat(dictionary, "SpeedVariance", 0);
    // The variance is a fraction of the base: Speed 80 with SpeedVariance 0.25 gives a value
    // between 60 and 100.
    if (variance != 0) speed += speed * frand(-variance, variance);
    setValueForAttribute(SPEED_ATTRIBUTE, speed);
    designSpeed_ = dictionaryGetFloat(dictionary, "DesignSpeed", 100);
    walkAnimation_ = dictionaryGetString(dictionary, "Animation", DEFAULT_WALK_ANIMATION);
    animationDriven_ = dictionaryGetBool(dictionary, "AnimationDriven", false);
}

float MovementComponent::getSpeedAttribute() const {
    const Attribute* speed = getAttribute(SPEED_ATTRIBUTE);
    return speed ? speed->getValue() : 0;
}

// With the attribute at 100 a walking unit has a goal of 75. A drop to 50 leaves that goal alone,
// because 75 is more than 1 away from 100, and restoring the attribute brings the unit back to 75.
void MovementComponent::onSpeedChanged(float oldValue, float newValue) {
    // A goal that was the attribute's value follows it; a lower goal (the walking share, a stop)
    // stays, and update() caps the speed at the new value instead.
    if (std::fabs(targetSpeed_ - oldValue) <= 1) targetSpeed_ = newValue;
}

engine::Vec2 MovementComponent::unitPosition() const {
    engine::Node* owner = getOwner();
    if (!owner) return {};
    engine::Node* parent = owner->getParent();
    return parent ? parent->convertToWorldSpace(owner->getPosition()) : owner->getPosition();
}

void MovementComponent::moveTo(Target* target) {
    if (!WW_CHECK(target, "no target to move to")) return;
    target_ = target;
    startMovement();
}

void MovementComponent::moveToPosition(const engine::Vec2& position) {
    moveTo(TargetPosition::create(position));
}

void MovementComponent::moveToTarget(engine::Node* node) {
    if (!WW_CHECK(node, "no node to move to")) return;
    if (TargetNode* target = TargetNode::create(node)) moveTo(target);
}

void MovementComponent::moveInDirection(const engine::Vec2& direction) {
    target_ = nullptr;
    direction_ = direction;
    startMovement();
}

// Also serves to change course in mid-walk: the speed is set afresh, but listeners hear of a
// beginning only if the unit was standing.
void MovementComponent::startMovement() {
    ++movementsStarted_;
    const bool wasStanding = !isMoving();
    if (target_) updateDirection();
    // updateDirection() has just stored the old course here. If it stayed, a unit walking right
    // and sent to a point 100 px to its left would get -100 * 1 <= 1 in isCompleted() and finish
    // at once.
    previousDirection_ = direction_;
    targetSpeed_ = currentSpeed_ = WALK_SPEED_FACTOR * getSpeedAttribute();
    runMoveAnimation();
    if (wasStanding) notifyMovementStarted();
}

// A silent stop only lowers the goal. The unit glides on until update() finds it at or below
// REST_SPEED and calls this again with notify set.
void MovementComponent::stopMovement(bool notify) {
    if (!isMoving()) return;
    if (!notify) {
        targetSpeed_ = 0;
        return;
    }
    // Both speeds are zero before the listeners run, so a movement started from onFinishMovement
    // counts as a start from standing and is announced as one.
    targetSpeed_ = currentSpeed_ = 0;
    stopBody();
    const unsigned started = movementsStarted_;
    notifyMovementFinished(isCompleted());
    // A changed count means a listener has started a new walk, which the stand animation below
    // would otherwise replace.
    if (started != movementsStarted_) return;
    runStandAnimation();
    if (animationDriven_) stopListeningToWalk();
}

// The goal is still capped by the speed attribute in update(), so a higher value makes the unit
// glide back down to the attribute.
void MovementComponent::setSpeed(float speed, bool keepCurrent) {
    targetSpeed_ = speed;
    if (!keepCurrent) currentSpeed_ = speed;
}

// Compares the remaining offset with the heading held before the latest aiming, one axis at a
// time. Heading (0.6, 0.8) with (3, 4) left gives 1.8 and 3.2, so the walk goes on; with (1.5, 1)
// left it gives 0.9 and 0.8, which counts as arrived. A target that has been passed gives negative
// products and counts as well.
bool MovementComponent::isCompleted() const {
    if (!target_) return false;
    const engine::Vec2 d = target_->getPosition() - unitPosition();
    return d.x * previousDirection_.x <= 1 && d.y * previousDirection_.y <= 1;
}

void MovementComponent::updateDirection() {
    if (!target_) return;
    previousDirection_ = direction_;
    const engine::Vec2 d = target_->getPosition() - unitPosition();
    const float length = d.length();
    // Standing exactly on the target leaves no direction to normalise, so an arbitrary unit vector
    // avoids the division by zero.
    direction_ = length > 0 ? d / length : engine::Vec2(1, 0);
}

float MovementComponent::getTimeScale() const {
    // At a design speed of 100, walking at 75 plays the animation at 0.75 of its pace. A design
    // speed of zero or less leaves the pace unscaled.
    return designSpeed_ > 0 ? currentSpeed_ / designSpeed_ : 1;
}

void MovementComponent::updateAnimationSpeed() {
    if (AnimationComponent* animation = getComponent<AnimationComponent>())
        animation->setTimeScale(getTimeScale(), AnimationComponent::MOVEMENT_TRACK);
}

void MovementComponent::update(float dt) {
    if (!isEnabled()) return;
    // The cap is worked out anew on each call and targetSpeed_ is not touched, so a slowing effect
    // wears off by itself once the attribute recovers.
    const float goal = std::min(getSpeedAttribute(), targetSpeed_);
    if (std::fabs(goal - currentSpeed_) > SPEED_TOLERANCE) {
        // A frame longer than the easing time must not overshoot the goal.
        currentSpeed_ += std::min(dt * SPEED_EASING, 1.0f) * (goal - currentSpeed_);
        // Easing covers a share of the gap each frame, about 3% at 60 frames per second (75
        // towards 0 gives 72.75), so it needs this snap to land on the goal.
        if (std::fabs(goal - currentSpeed_) <= SPEED_TOLERANCE) currentSpeed_ = goal;
        if (currentSpeed_ > REST_SPEED) {
            // Tests targetSpeed_ rather than the capped goal in the branch below: a unit halted by
            // a zero attribute has not been told to stop, and walks on when the attribute rises.
            updateAnimationSpeed();
        } else if (targetSpeed_ < REST_SPEED) {
            engine::RefPtr<MovementComponent> keepAlive(this);
            stopMovement(true);
            // A listener may have detached this component, and the steps below need an owner.
            if (!getOwner()) return;
        }
    }
    if (isMoving()) {
        if (isCompleted()) {
            // A listener may remove this component (a unit that dies on arrival).
            engine::RefPtr<MovementComponent> keepAlive(this);
            stopMovement(true);
            if (!getOwner()) return;
        } else {
            updateDirection();
        }
    }
    // Runs for a standing unit too, so a body without drive has its velocity written back to zero
    // each frame.
    handleMovement();
}

void MovementComponent::handleMovement() {
    PhysicsComponent* physics = getComponent<PhysicsComponent>();
    if (!physics) return;
    if (!animationDriven_) {
        const b2Vec2 velocity = physics->pointToVec(direction_ * currentSpeed_);
        physics->setLinearVelocity({velocity.x, velocity.y});
        return;
    }
    // The node is placed directly below, so a velocity left on the body would move the unit a
    // second time.
    physics->setLinearVelocity({0, 0});
    if (rootBone_.empty() || !isMoving()) return;
    AnimationComponent* animation = getComponent<AnimationComponent>();
    if (!animation || !animation->getSkeleton()) return;
    engine::Node* owner = getOwner();
    const float boneX = animation->getSkeleton()->getBoneWorldPosition(rootBone_).x;
    // If the bone was recorded at x 200 and the pose now puts it at 190, the owner shifts by +10
    // to bring it back. Only x is corrected.
    owner->setPositionX(owner->getPositionX() + rootBoneWorldX_ - boneX);
    // The node was moved behind the body's back, so the body has to be brought to the same place.
    physics->updatePhysicsFromNode();
}

// Each event whose name is a bone of the skeleton makes that bone the new anchor, as when the
// weight passes to the other foot. Other event names leave the current anchor in place.
void MovementComponent::onAnimationStateChanged(engine::AnimationEventType event, const std::string&,
                                                const engine::SkeletonEvent* eventData) {
    if (event != engine::AnimationEventType::Event || !eventData || !animationDriven_) return;
    AnimationComponent* animation = getComponent<AnimationComponent>();
    engine::SkeletonAnimation* skeleton = animation ? animation->getSkeleton() : nullptr;
    const std::string& bone = eventData->name();
    if (!skeleton || !skeleton->findBone(bone)) return;
    rootBone_ = bone;
    // Events come while the animation advances, before the skeleton is posed for the new time.
    skeleton->updateWorldTransform();
    rootBoneWorldX_ = skeleton->getBoneWorldPosition(bone).x;
}

// A walk that is already playing is not restarted, only rescaled, so a change of course does not
// make the legs jump. The listening follows the walk's name, with one walk listened to at a time.
void MovementComponent::runMoveAnimation() {
    AnimationComponent* animation = getComponent<AnimationComponent>();
    if (!animation || !animation->hasAnimation(walkAnimation_)) return;
    if (animation->getCurrentAnimation(AnimationComponent::MOVEMENT_TRACK) != walkAnimation_) {
        if (!animation->runAnimation(walkAnimation_, true, AnimationComponent::MOVEMENT_TRACK)) return;
        runningWalkAnimation_ = walkAnimation_;
    }
    animation->setTimeScale(getTimeScale(), AnimationComponent::MOVEMENT_TRACK);
    if (animationDriven_ && listenedWalkAnimation_ != walkAnimation_) {
        stopListeningToWalk();
        animation->addAnimationListener(this, walkAnimation_);
        listenedWalkAnimation_ = walkAnimation_;
    }
}

void MovementComponent::runStandAnimation() {
    AnimationComponent* animation = getComponent<AnimationComponent>();
    if (!animation || runningWalkAnimation_.empty()) return;
    const int track = AnimationComponent::MOVEMENT_TRACK;
    // Another component's animation on the track (a single-track attack, say) is left alone.
    if (animation->getCurrentAnimation(track) != runningWalkAnimation_) return;
    runningWalkAnimation_.clear();
    if (animation->hasAnimation(AnimationComponent::STAND_ANIMATION_NAME))
        animation->runAnimation(AnimationComponent::STAND_ANIMATION_NAME, true, track);
    else
        animation->stopAnimations(track);
    // The track still carries the rate of the walk, which had slowed with the unit.
    animation->setTimeScale(1, track);
}

// Gives a standing unit its idle pose on entering the scene, unless something already plays on the
// movement track.
void MovementComponent::nodeOnEnter() {
    if (isMoving()) return;
    AnimationComponent* animation = getComponent<AnimationComponent>();
    const int track = AnimationComponent::MOVEMENT_TRACK;
    if (animation && animation->getCurrentAnimation(track).empty() &&
        animation->hasAnimation(AnimationComponent::STAND_ANIMATION_NAME))
        animation->runAnimation(AnimationComponent::STAND_ANIMATION_NAME, true, track);
}

void MovementComponent::notifyMovementStarted() {
    notifyListeners([](MovementListener* listener) { listener->onBeginMovement(); });
}

void MovementComponent::notifyMovementFinished(bool completed) {
    engine::RefPtr<MovementComponent> keepAlive(this);
    notifyListeners([completed](MovementListener* listener) { listener->onFinishMovement(completed); });
}

// update() does nothing while disabled, so a velocity left on the body would carry the unit on.
// Listeners are not told of this stop.
void MovementComponent::setEnabled(bool enabled) {
    BaseComponent::setEnabled(enabled);
    if (enabled) return;
    targetSpeed_ = currentSpeed_ = 0;
    stopBody();
}

void MovementComponent::stopBody() {
    if (PhysicsComponent* physics = getComponent<PhysicsComponent>()) physics->setLinearVelocity({0, 0});
}

void MovementComponent::stopListeningToWalk() {
    if (!listenedWalkAnimation_.empty()) {
        if (AnimationComponent* animation = getComponent<AnimationComponent>())
            animation->removeAnimationListener(this, listenedWalkAnimation_);
        listenedWalkAnimation_.clear();
    }
    // Without an anchor handleMovement() shifts nothing until the next walk event names a bone.
    rootBone_.clear();
}

// The body and the animation are looked up while the base class has not yet handled the removal.
// The speeds are zeroed directly, so no finish is announced.
void MovementComponent::onRemove() {
    stopBody();
    stopListeningToWalk();
    targetSpeed_ = currentSpeed_ = 0;
    BaseComponent::onRemove();
}

}  // namespace ww
