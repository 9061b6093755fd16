#pragma once

#include "combat/GroundAreaProjectile.h"

namespace ww {

// A ground zone without end that waits for the first unit: then it releases its "HitObject"
// (required) where it lies, fades out over FADE seconds and goes. It never applies its own
// warhead; later touches and touches after its sender is gone do nothing.
class MineProjectile : public GroundAreaProjectile {
public:
    static constexpr float FADE = 0.1f;

    static MineProjectile* create();

    void launch(Target* target, engine::Node* sender) override;
    void onEnterCollision(PhysicsComponent* own, PhysicsComponent* other) override;
    void onLeaveCollision(PhysicsComponent* own, PhysicsComponent* other) override;

    bool isTriggered() const { return triggered_; }

protected:
    MineProjectile() = default;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);

    bool triggered_ = false;
};

}  // namespace ww
