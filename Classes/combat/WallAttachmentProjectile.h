#pragma once

#include "combat/StaticAreaProjectile.h"

namespace ww {

// A zone at the foot of the wall (middle of the wall's box, its bottom), wherever it was aimed:
// spikes and other wall traps. Without a wall it stays at its target.
class WallAttachmentProjectile : public StaticAreaProjectile {
public:
    static WallAttachmentProjectile* create();

    void launch(Target* target, engine::Node* sender) override;

protected:
    WallAttachmentProjectile() = default;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
};

}  // namespace ww
