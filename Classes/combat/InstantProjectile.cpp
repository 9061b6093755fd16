/*
 * Resolves a whole shot inside launch(): base bookkeeping, warhead, hit object, then removal of
 * the projectile's own node.
 */
#include "combat/InstantProjectile.h"

#include "scene/Node.h"

namespace ww {

InstantProjectile* InstantProjectile::create() {
    return engine::makeAutoreleased<InstantProjectile>();
}

void InstantProjectile::launch(Target* target, engine::Node* sender) {
    Projectile::launch(target, sender);
    engine::Node* node = getOwner();
    if (!node) return;
    // Removal at the end may drop the node's last other reference; this one keeps the node valid
    // until launch() returns.
    engine::RefPtr<engine::Node> held(node);
    if (target && target->getNode()) applyWarHead(target->getNode(), 1.0f);
    if (target && getHitObject() && node->getParent()) {
        if (engine::Node* hit = getHitObject()->instantiate()) {
            hit->setPosition(node->getParent()->convertToNodeSpace(target->getPosition()));
            node->getParent()->addChild(hit);
        }
    }
    node->removeFromParent();
}

}  // namespace ww
