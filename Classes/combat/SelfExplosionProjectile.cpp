/*
 * Ignores the given target and aims the base blast at the sender, then kills the sender.
 */
#include "combat/SelfExplosionProjectile.h"

#include "scene/Node.h"
#include "units/DeathComponent.h"
#include "units/TargetNode.h"

namespace ww {

SelfExplosionProjectile* SelfExplosionProjectile::create() {
    return engine::makeAutoreleased<SelfExplosionProjectile>();
}

void SelfExplosionProjectile::launch(Target* /*target*/, engine::Node* sender) {
    engine::Node* node = getOwner();
    if (!sender || !sender->getParent()) {
        if (node) node->removeFromParent();
        return;
    }
    // Holds the sender through the blast and its death, either of which may release it.
    engine::RefPtr<engine::Node> heldSender(sender);
    ExplosionProjectile::launch(TargetNode::create(sender), sender);
    if (auto* death = findComponent<DeathComponent>(sender)) {
        // Set before die(), which starts the death.
        death->setDeathAnimationName(DEATH_ANIMATION);
        death->die();
    }
}

}  // namespace ww
