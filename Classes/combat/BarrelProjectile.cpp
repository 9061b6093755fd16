/*
 * Rolls a barrel across its layer by driving the movement component, and listens to physics for
 * touches and to movement for the end of the roll. Both the fuse and a completed roll lead to
 * explode, where a flag lets only the first one through. Launch needs a target and the
 * perspective, physics and movement components.
 */
#include "combat/BarrelProjectile.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "combat/EffectsComponent.h"
#include "combat/KnockBackEffect.h"
#include "physics/PhysicsComponent.h"
#include "scene/Node.h"
#include "units/MovementComponent.h"
#include "units/PerspectiveHandlerComponent.h"

namespace ww {

BarrelProjectile* BarrelProjectile::create() {
    return engine::makeAutoreleased<BarrelProjectile>();
}

void BarrelProjectile::launch(Target* target, engine::Node* sender) {
    Projectile::launch(target, sender);
    exploded_ = false;
    timerStarted_ = false;
    engine::Node* node = getOwner();
    if (!node || !target) return;
    engine::RefPtr<engine::Node> heldNode(node);
    const float y = target->getPosition().y;
    setWorldPosition({START_X, y});
    auto* perspective = getComponent<PerspectiveHandlerComponent>();
    auto* physics = getComponent<PhysicsComponent>();
    auto* movement = getComponent<MovementComponent>();
    if (!WW_CHECK(perspective && physics && movement, "%s: a barrel needs perspective, physics and movement",
                  __func__)) {
        node->removeFromParent();
        return;
    }
    perspective->forceUpdate();
    physics->setBodyType(b2_dynamicBody);
    // As a sensor the barrel reports touches without pushing units; the push comes from the
    // knock-back effect instead.
    physics->setSensor(true);
    physics->setCollisionListener(this);
    physics->updatePhysicsFromNode();
    movement->addListener(this);
    const float speed = movement->getSpeedAttribute();
    movement->setSpeed(speed, false);
    // The roll begins below full speed: with a speed of 100 it starts at 75.
    movement->setCurrentSpeed(speed * START_SPEED_SHARE);
    engine::Node* parent = node->getParent();
    // The end is measured in the layer's own space and turned back into world coordinates, which
    // moveToPosition is given. A layer 1000 wide ends the roll at x 930.
    const float endX = (parent ? parent->getContentSize().width : 0) - END_MARGIN;
    movement->moveToPosition(parent
                                 ? parent->convertToWorldSpace({endX, parent->convertToNodeSpace({0, y}).y})
                                 : engine::Vec2(endX, y));
}

void BarrelProjectile::onEnterCollision(PhysicsComponent*, PhysicsComponent* other) {
    engine::Node* unit = other ? other->getOwner() : nullptr;
    if (exploded_ || !unit) return;
    if (auto* effects = findComponent<EffectsComponent>(unit))
        effects->addDurationEffect(KnockBackEffect::create(KNOCKBACK_STRENGTH));
    // Later touches still knock units back but do not restart the fuse.
    if (timerStarted_ || !getOwner()) return;
    timerStarted_ = true;
    getOwner()->runAction(engine::Sequence::create(engine::DelayTime::create(FUSE),
                                                   engine::CallFunc::create([this] { explode(); })));
}

void BarrelProjectile::onLeaveCollision(PhysicsComponent*, PhysicsComponent*) {}

void BarrelProjectile::onFinishMovement(bool completed) {
    if (completed && !exploded_) explode();
}

void BarrelProjectile::explode() {
    if (exploded_) return;
    // Set before anything is released or removed, so a call arriving during the explosion returns
    // at once.
    exploded_ = true;
    engine::Node* node = getOwner();
    if (!node) return;
    engine::RefPtr<engine::Node> heldNode(node);
    // Both node and projectile are held because removing the node may drop the last other
    // reference to them.
    engine::RefPtr<BarrelProjectile> heldSelf(this);
    if (WW_CHECK(getHitObject(), "%s: a barrel needs a hit object", __func__))
        releaseObject(getHitObject(), getWorldPosition());
    stopListening();
    // Stops a fuse still running when the end of the roll set off the explosion.
    node->stopAllActions();
    node->removeFromParent();
}

void BarrelProjectile::stopListening() {
    if (auto* physics = getComponent<PhysicsComponent>())
        if (physics->getCollisionListener() == this) physics->setCollisionListener(nullptr);
    if (auto* movement = getComponent<MovementComponent>()) movement->removeListener(this);
}

void BarrelProjectile::onRemove() {
    stopListening();
    Projectile::onRemove();
}

}  // namespace ww
