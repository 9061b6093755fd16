#pragma once

#include "combat/BulletProjectile.h"

namespace ww {

// A bullet that does not move: its body, turned from the muzzle towards the target, hurts what it
// touches on its lines (no hit objects). Its prefab's own timed actions end it.
class RayProjectile : public BulletProjectile {
public:
    static constexpr int RAY_Z_ORDER = 1000;

    static RayProjectile* create();

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void launch(Target* target, engine::Node* sender) override;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    RayProjectile() = default;
};

}  // namespace ww
