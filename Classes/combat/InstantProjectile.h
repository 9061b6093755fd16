#pragma once

#include "combat/Projectile.h"

namespace ww {

// Strikes at once: the warhead lands on the target unit (a bare position gets nothing), the hit
// object appears at the target, and the node goes within the launch.
class InstantProjectile : public Projectile {
public:
    static InstantProjectile* create();

    void launch(Target* target, engine::Node* sender) override;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    InstantProjectile() = default;
};

}  // namespace ww
