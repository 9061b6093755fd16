#pragma once

namespace ww {

class PhysicsComponent;

// Told when the body of `self` starts and stops touching another body. Calls come after the
// physics step, never inside it, so implementations may create and destroy entities freely.
// A leave may arrive for a partner whose enter was never seen (it left the scene in the same
// frame): removing an absent partner must be harmless.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void onEnterCollision(PhysicsComponent* self, PhysicsComponent* other) = 0;
    virtual void onLeaveCollision(PhysicsComponent* self, PhysicsComponent* other) = 0;
};

}  // namespace ww
