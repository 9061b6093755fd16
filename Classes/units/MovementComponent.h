#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Types.h"
#include "entity/BaseComponent.h"
#include "entity/ListenersHolder.h"
#include "units/AnimationListener.h"
#include "units/MovementListener.h"
#include "units/Target.h"

namespace ww {

class AnimationComponent;
class PhysicsComponent;

// Walks a unit towards a target (a point or a unit) or in a direction, through its body's
// velocity, playing the walk animation at a rate that matches the speed. A walking unit moves at
// three quarters of its "Speed" attribute; speed changes (slowing effects, stops) glide instead
// of jumping. In animation-driven mode the walk animation carries the unit instead: each keyed
// event of the walk names a bone that is kept still on the ground while the animation plays.
//
// Data keys: "Speed" (px/s, 0), "SpeedVariance" (fraction, 0: the base is varied once, at setup),
// "DesignSpeed" (px/s at which the walk plays at its own pace, 100), "Animation" ("Move"),
// "AnimationDriven" (false).
//
// Listeners are not owned; they may start a new movement from onFinishMovement. Siblings
// (animation, physics) are looked up on every use, never cached. Removal stops the body and the
// listening to the walk animation.
class MovementComponent : public BaseComponent,
                          public ListenersHolder<MovementListener>,
                          public AnimationListener {
public:
    static constexpr const char* COMPONENT_NAME = "Movement";
    static constexpr const char* SPEED_ATTRIBUTE = "Speed";
    static constexpr const char* DEFAULT_WALK_ANIMATION = "Move";
    // The share of "Speed" a unit walks at.
    static constexpr float WALK_SPEED_FACTOR = 0.75f;
    // How fast the current speed follows its goal, per second.
    static constexpr float SPEED_EASING = 1.8f;
    // Below this speed a stopping unit comes to rest.
    static constexpr float REST_SPEED = 0.5f;
    static constexpr float STANDING_SPEED = 1.1920929e-7f;

    static MovementComponent* create(float speed = 0);
    bool init(float speed);
    ~MovementComponent() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    bool shouldScheduleUpdate() const override { return true; }
    void update(float dt) override;
    void nodeOnEnter() override;
    void onRemove() override;
    // Disabling also stops the unit at once (both speeds and the body's velocity).
    void setEnabled(bool enabled) override;

    virtual float getDesignSpeed() const { return designSpeed_; }
    virtual void setDesignSpeed(float speed) { designSpeed_ = speed; }
    // Moves the body for this frame: velocity, or the root-bone shift when animation-driven.
    virtual void handleMovement();
    void onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                 const engine::SkeletonEvent* eventData) override;

    // Each starts walking.
    void moveTo(Target* target);
    // A world point.
    void moveToPosition(const engine::Vec2& position);
    void moveToTarget(engine::Node* node);
    // Drops any target.
    void moveInDirection(const engine::Vec2& direction);

    void startMovement();
    // With `notify` the unit stops at once and the listeners hear of it; without, it glides to
    // rest and they hear of it then.
    void stopMovement(bool notify);
    // The speed goal; `keepCurrent` lets the current speed glide there.
    void setSpeed(float speed, bool keepCurrent);
    void setCurrentSpeed(float speed) { currentSpeed_ = speed; }
    float getCurrentSpeed() const { return currentSpeed_; }
    float getTargetSpeed() const { return targetSpeed_; }
    float getSpeedAttribute() const;
    bool isMoving() const { return currentSpeed_ > STANDING_SPEED; }

    // Reached the target (within a pixel along each axis, or past it). False without a target.
    bool isCompleted() const;
    void updateDirection();
    const engine::Vec2& getDirection() const { return direction_; }
    Target* getTarget() const { return target_.get(); }
    // Walk animation rate: current speed / design speed.
    float getTimeScale() const;
    void updateAnimationSpeed();
    void runMoveAnimation();
    void runStandAnimation();
    void notifyMovementStarted();
    void notifyMovementFinished(bool completed);

    bool isAnimationDriven() const { return animationDriven_; }
    void setAnimationDriven(bool driven) { animationDriven_ = driven; }
    const std::string& getWalkAnimation() const { return walkAnimation_; }
    void setWalkAnimation(const std::string& name) { walkAnimation_ = name; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    MovementComponent() = default;

    // The unit's position in world space (where targets are).
    engine::Vec2 unitPosition() const;
    void onSpeedChanged(float oldValue, float newValue);
    void stopBody();
    void stopListeningToWalk();

    float currentSpeed_ = 0;
    float targetSpeed_ = 0;
    bool animationDriven_ = false;
    std::string runningWalkAnimation_;  // the walk this component started on the movement track
    std::string walkAnimation_ = DEFAULT_WALK_ANIMATION;
    std::string listenedWalkAnimation_;  // the walk whose events announce root bones
    engine::RefPtr<Target> target_;
    engine::Vec2 direction_;
    engine::Vec2 previousDirection_;
    std::string rootBone_;
    float rootBoneWorldX_ = 0;
    float designSpeed_ = 100;
    // Counts startMovement calls: a listener that starts a new movement while being told of a stop.
    unsigned movementsStarted_ = 0;
};

}  // namespace ww
