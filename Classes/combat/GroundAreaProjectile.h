#pragma once

#include "combat/StaticAreaProjectile.h"

namespace ww {

// A zone kept on the ground, on the far side of the wall from its sender: a hero's zone lies
// right of the wall's middle, a monster's left of the wall's edge. A zone that would stick out is
// moved in before it starts. Without a sender (or one no longer in the battle) the node just goes.
class GroundAreaProjectile : public StaticAreaProjectile {
public:
    static GroundAreaProjectile* create();

    void launch(Target* target, engine::Node* sender) override;

    // The rectangle (world) a zone of a sender at `senderX` must stay in; empty without a ground.
    static engine::Rect allowedArea(float senderX);

protected:
    GroundAreaProjectile() = default;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
};

}  // namespace ww
