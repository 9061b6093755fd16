/*
 * Adds an aiming rotation on top of a skeleton's animated pose. While the component is on the
 * node, a hook runs applyAim after each animation apply; it blends the result of targetAngle into
 * aimAngle_ and spreads that over three bones. The smoothed angle is the only aiming state kept
 * between calls.
 */
#include "units/TargetTrackerComponent.h"

#include <algorithm>
#include <cmath>

#include "combat/WeaponComponent.h"
#include "entity/Attribute.h"
#include "skeleton/SkeletonAnimation.h"
#include "units/Target.h"

namespace ww {

TargetTrackerComponent* TargetTrackerComponent::create() {
    return engine::makeAutoreleased<TargetTrackerComponent>();
}

bool TargetTrackerComponent::init() {
    setName(COMPONENT_NAME);
    return true;
}

void TargetTrackerComponent::onAdd() {
    BaseComponent::onAdd();
    auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(getOwner());
    if (!WW_CHECK(skeleton, "a target tracker needs a skeletal-animation node")) return;
    WW_CHECK(getComponent<WeaponComponent>(), "a target tracker needs a weapon component");
    // The hook goes with this component: removal clears it, so it never outlives us.
    skeleton->setPostAnimationApplyHook([this](engine::Skeleton& pose) { applyAim(pose); });
    hooked_ = true;
}

void TargetTrackerComponent::onRemove() {
    // The flag is set only if onAdd installed the hook, so a component that failed its check there
    // clears nothing.
    if (hooked_)
        if (auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(getOwner()))
            skeleton->setPostAnimationApplyHook(nullptr);
    hooked_ = false;
    BaseComponent::onRemove();
}

float TargetTrackerComponent::targetAngle() const {
    WeaponComponent* weapon = getComponent<WeaponComponent>();
    engine::Node* owner = getOwner();
    // Zero is the level aim; applyAim blends towards it, so losing the target does not snap the
    // pose.
    if (!weapon || !owner || !weapon->getTarget() || !weapon->isAttacking()) return 0;
    engine::Node* parent = owner->getParent();
    // The target reports world coordinates, so the owner's position is brought into the same space
    // before subtracting.
    const engine::Vec2 position =
        parent ? parent->convertToWorldSpace(owner->getPosition()) : owner->getPosition();
    const engine::Vec2 delta = weapon->getTarget()->getPosition() - (position + AIM_ORIGIN);
    float angle = std::atan2(delta.y, delta.x);
    Attribute* maxAngle = weapon->getAttribute(WeaponComponent::MAX_ANGLE_KEY);
    const float limit = std::fabs(maxAngle ? maxAngle->getValue() : WeaponComponent::DEFAULT_MAX_ANGLE);
    return std::clamp(angle, -limit, limit);
}

void TargetTrackerComponent::applyAim(engine::Skeleton& skeleton) {
    constexpr float DEGREES_PER_RADIAN = 57.29578f;
    // The blend is per call, not per second. From 0 with a steady 10 degree target the angle goes
    // 4, 6.4, 7.84.
    aimAngle_ = PREVIOUS_SHARE * aimAngle_ + NEW_SHARE * targetAngle() * DEGREES_PER_RADIAN;
    // Added to the bone's rotation so the animation's own movement is kept; a bone the skeleton
    // lacks is skipped.
    if (engine::Bone* head = skeleton.findBone(HEAD_BONE)) head->rotation += HEAD_SHARE * aimAngle_;
    if (engine::Bone* left = skeleton.findBone(LEFT_SHOULDER_BONE))
        left->rotation += LEFT_SHOULDER_SHARE * aimAngle_;
    if (engine::Bone* right = skeleton.findBone(RIGHT_SHOULDER_BONE))
        right->rotation += RIGHT_SHOULDER_SHARE * aimAngle_;
}

}  // namespace ww
