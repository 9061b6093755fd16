#pragma once

#include "combat/ProjectileSpawner.h"

namespace ww {

// A volley: placed at the target, it launches one spawned projectile per "Spawns" entry after
// the entry's delay, each at the target shifted by "Offset" or turned about the muzzle by
// "Angle", and goes 1 s after the last one.
//
// Data keys: "Spawns" (list, required) of {"Delay" (s, 0), "Offset" (point), "Angle" (degrees, 0),
// "Scale" (1)}, and the spawner's "Projectile".
class CloningProjectile : public ProjectileSpawner {
public:
    static constexpr float LINGER_SECONDS = 1.0f;

    static CloningProjectile* create();

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void launch(Target* target, engine::Node* sender) override;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    CloningProjectile() = default;
    void spawn(const engine::VariantMap& entry);

    engine::VariantList spawns_;
    engine::Vec2 aim_;
    engine::Vec2 muzzle_;
};

}  // namespace ww
