#pragma once

#include "combat/ExplosionProjectile.h"

namespace ww {

// A blast at its sender, which dies in it (death animation "SelfExplosion"): the bomber's end.
// Without a sender the node just goes.
class SelfExplosionProjectile : public ExplosionProjectile {
public:
    static constexpr const char* DEATH_ANIMATION = "SelfExplosion";

    static SelfExplosionProjectile* create();

    void launch(Target* target, engine::Node* sender) override;

protected:
    SelfExplosionProjectile() = default;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
};

}  // namespace ww
