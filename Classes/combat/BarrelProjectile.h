#pragma once

#include "combat/Projectile.h"
#include "physics/CollisionListener.h"
#include "units/MovementListener.h"

namespace ww {

// A barrel rolled in from the left edge along the target's height to the far side of its layer:
// it knocks back every unit it touches and explodes (releases its "HitObject", required) once,
// FUSE seconds after its first touch or at the end of a completed roll. A roll stopped short (the
// battle ending) does not explode it.
//
// Call order: launch() once, after the node is in its layer; the fuse is an action on the node.
class BarrelProjectile : public Projectile, public CollisionListener, public MovementListener {
public:
    static constexpr float START_X = -100;
    static constexpr float END_MARGIN = 70;
    static constexpr float START_SPEED_SHARE = 0.75f;
    static constexpr float FUSE = 1;
    static constexpr float KNOCKBACK_STRENGTH = 120;

    static BarrelProjectile* create();

    void launch(Target* target, engine::Node* sender) override;
    void onRemove() override;

    void onEnterCollision(PhysicsComponent* own, PhysicsComponent* other) override;
    void onLeaveCollision(PhysicsComponent* own, PhysicsComponent* other) override;
    void onFinishMovement(bool completed) override;

    void explode();
    bool hasExploded() const { return exploded_; }

protected:
    BarrelProjectile() = default;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);

    void stopListening();

    bool exploded_ = false;
    bool timerStarted_ = false;
};

}  // namespace ww
