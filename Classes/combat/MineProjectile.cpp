/*
 * Turns the ground zone into a one-shot trigger: launch() arms it, and the first accepted touch
 * latches it, releases the hit object and queues finish() behind the fade.
 */
#include "combat/MineProjectile.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace ww {

MineProjectile* MineProjectile::create() {
    return engine::makeAutoreleased<MineProjectile>();
}

void MineProjectile::launch(Target* target, engine::Node* sender) {
    // Written before the base launch, so the base class starts with this duration.
    getAttribute("Duration")->setBaseValue(-1);
    triggered_ = false;
    GroundAreaProjectile::launch(target, sender);
}

void MineProjectile::onEnterCollision(PhysicsComponent*, PhysicsComponent* other) {
    // A rejected touch returns before the latch, leaving the mine armed for the next one.
    if (triggered_ || isFinished() || !getSender() || !unitOf(other)) return;
    triggered_ = true;
    engine::Node* node = getOwner();
    engine::RefPtr<engine::Node> heldNode(node);
    if (WW_CHECK(getHitObject(), "%s: a mine needs a hit object", __func__))
        releaseObject(getHitObject(), getWorldPosition());
    node->runAction(engine::Sequence::create(engine::FadeTo::create(FADE, 0),
                                             engine::CallFunc::create([this] { finish(); })));
}

void MineProjectile::onLeaveCollision(PhysicsComponent*, PhysicsComponent*) {}

}  // namespace ww
