#pragma once

namespace ww {

// Told when a MovementComponent starts and stops walking. Listeners are not owned: one that goes
// away first removes itself from the movement component.
class MovementListener {
public:
    virtual ~MovementListener() = default;
    virtual void onBeginMovement() {}
    // `completed`: the unit reached its target (false when stopped short or walking in a direction).
    virtual void onFinishMovement(bool /*completed*/) {}
};

}  // namespace ww
