/*
 * Launches as a bullet does, then turns the physics body once towards the target's position at
 * that moment.
 */
#include "combat/RayProjectile.h"

#include <cmath>

#include "physics/PhysicsComponent.h"
#include "scene/Node.h"

namespace ww {

namespace {
constexpr float RADIANS_TO_DEGREES = 57.29578f;
}

RayProjectile* RayProjectile::create() {
    return engine::makeAutoreleased<RayProjectile>();
}

void RayProjectile::setupWithDictionary(const engine::VariantMap& dictionary) {
    BulletProjectile::setupWithDictionary(dictionary);
    // Comes after the base setup so that it has the last word.
    setNoHitObject(true);
}

void RayProjectile::launch(Target* target, engine::Node* sender) {
    BulletProjectile::launch(target, sender);
    engine::Node* node = getOwner();
    if (!node || !target) return;
    const engine::Vec2 start = getWorldPosition();
    const engine::Vec2 aim = target->getPosition();
    // Rotation counts clockwise and atan2 counter-clockwise, hence the minus: an aim 100 right and
    // 100 up of the start gives -45.
    if (PhysicsComponent* physics = getComponent<PhysicsComponent>())
        physics->setRotation(-std::atan2(aim.y - start.y, aim.x - start.x) * RADIANS_TO_DEGREES);
    node->setLocalZOrder(RAY_Z_ORDER);
}

}  // namespace ww
