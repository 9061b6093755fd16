/*
 * Replaces the aim of an area projectile with a point on the wall before the base class launches
 * it.
 */
#include "combat/WallAttachmentProjectile.h"

#include "app/GameEvents.h"
#include "app/TagManager.h"
#include "scene/Node.h"
#include "units/TargetPosition.h"

namespace ww {

WallAttachmentProjectile* WallAttachmentProjectile::create() {
    return engine::makeAutoreleased<WallAttachmentProjectile>();
}

void WallAttachmentProjectile::launch(Target* target, engine::Node* sender) {
    engine::RefPtr<Target> aim(target);
    engine::Node* wall = TagManager::getInstance().getObject<engine::Node>(GameTags::WALL);
    if (wall && wall->getParent()) {
        const engine::Rect box = wall->getBoundingBox();
        // The box is in the parent's coordinates, hence the parent converts it. A box from x 100,
        // 40 wide, with its bottom at 50 gives the local point (120, 50).
        aim = TargetPosition::create(wall->getParent()->convertToWorldSpace({box.getMidX(), box.getMinY()}));
    }
    StaticAreaProjectile::launch(aim.get(), sender);
}

}  // namespace ww
