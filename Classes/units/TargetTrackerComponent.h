#pragma once

#include "base/Types.h"
#include "entity/BaseComponent.h"

namespace engine {
class Skeleton;
}

namespace ww {

// Turns a skeletal unit's head and shoulders towards its weapon's target: after every animation
// apply, the aim angle (from the node's position + AIM_ORIGIN, held within the weapon's "MaxAngle"
// radians, smoothed) is added to the bones "Head" (half), "LeftShoulder" (twice) and
// "RightShoulder". Without a target or an attack the aim eases back to level.
//
// The owner must be a skeletal-animation node with a weapon component (reported otherwise; the
// component then does nothing). It owns the skeleton's post-apply hook while on the node and
// clears it on removal; the weapon is looked up on every update.
class TargetTrackerComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "TargetTracker";
    static constexpr const char* HEAD_BONE = "Head";
    static constexpr const char* RIGHT_SHOULDER_BONE = "RightShoulder";
    static constexpr const char* LEFT_SHOULDER_BONE = "LeftShoulder";
    static constexpr float PREVIOUS_SHARE = 0.6f;
    static constexpr float NEW_SHARE = 0.4f;
    static constexpr float HEAD_SHARE = 0.5f;
    static constexpr float LEFT_SHOULDER_SHARE = 2.0f;
    static constexpr float RIGHT_SHOULDER_SHARE = 1.0f;
    static constexpr engine::Vec2 AIM_ORIGIN{40, 120};

    static TargetTrackerComponent* create();

    void onAdd() override;
    void onRemove() override;

    // One aiming step on `skeleton`'s pose (the hook calls it after every apply).
    void applyAim(engine::Skeleton& skeleton);
    float getAimAngle() const { return aimAngle_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    TargetTrackerComponent() = default;
    bool init() override;
    float targetAngle() const;

    float aimAngle_ = 0;  // smoothed, degrees
    bool hooked_ = false;
};

}  // namespace ww
