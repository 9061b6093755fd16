/*
 * Shifts a zone into the permitted side of the wall before the base class starts it. launch places
 * the node at the target, compares its physics box with allowedArea and, if it sticks out,
 * replaces the aim with the corrected position. Without a target, a physics component or a usable
 * area, the original aim is passed on unchanged.
 */
#include "combat/GroundAreaProjectile.h"

#include "app/GameEvents.h"
#include "app/TagManager.h"
#include "physics/PhysicsComponent.h"
#include "scene/Node.h"
#include "units/TargetPosition.h"

namespace ww {

namespace {

// The bounding box is in the parent's space, so two opposite corners are converted; this suffices
// as long as no ancestor is rotated.
engine::Rect worldBox(engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    engine::Node* parent = node->getParent();
    if (!parent) return box;
    const engine::Vec2 low = parent->convertToWorldSpace(box.origin);
    const engine::Vec2 high = parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace

GroundAreaProjectile* GroundAreaProjectile::create() {
    return engine::makeAutoreleased<GroundAreaProjectile>();
}

engine::Rect GroundAreaProjectile::allowedArea(float senderX) {
    engine::Node* ground = TagManager::getInstance().getObject<engine::Node>(GameTags::GROUND);
    if (!ground) return {};
    engine::Rect area = worldBox(ground);
    engine::Node* wall = TagManager::getInstance().getObject<engine::Node>(GameTags::WALL);
    if (!wall) return area;
    const engine::Rect wallBox = worldBox(wall);
    const float middle = wallBox.getMidX();
    // With a ground from x 0 to 1000 and a wall from 380 to 420, a sender at 100 gets 400 to 1000
    // and one at 800 gets 0 to 380.
    if (senderX < middle) {
        area.origin.x += middle;
        area.size.width -= middle;
    } else {
        area.size.width = wallBox.getMinX();
    }
    return area;
}

void GroundAreaProjectile::launch(Target* target, engine::Node* sender) {
    engine::Node* node = getOwner();
    if (!node) return;
    engine::RefPtr<engine::Node> heldNode(node);
    if (!sender || !sender->getParent()) {
        node->removeFromParent();
        return;
    }
    engine::RefPtr<Target> aim(target);
    const engine::Vec2 senderWorld = sender->getParent()->convertToWorldSpace(sender->getPosition());
    const engine::Rect area = allowedArea(senderWorld.x);
    PhysicsComponent* physics = getComponent<PhysicsComponent>();
    if (target && physics && area.size.width > 0 && area.size.height > 0) {
        setWorldPosition(target->getPosition());
        // The physics box has to follow the node's move before it is measured.
        physics->updatePhysicsFromNode();
        const engine::Rect box = physics->getBoundingBox();
        engine::Vec2 shift;
        // A box over the right edge by 50 gets a shift of -50. If it is too wide for the area, the
        // right edge decides.
        if (box.getMaxX() > area.getMaxX())
            shift.x = area.getMaxX() - box.getMaxX();
        else if (box.getMinX() < area.getMinX())
            shift.x = area.getMinX() - box.getMinX();
        if (box.getMaxY() > area.getMaxY())
            shift.y = area.getMaxY() - box.getMaxY();
        else if (box.getMinY() < area.getMinY())
            shift.y = area.getMinY() - box.getMinY();
        if (shift.x != 0 || shift.y != 0) {
            const engine::Vec2 moved = getWorldPosition() + shift;
            setWorldPosition(moved);
            aim = TargetPosition::create(moved);
        }
    }
    StaticAreaProjectile::launch(aim.get(), sender);
}

}  // namespace ww
