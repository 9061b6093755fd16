/*
 * Starts a bullet at a point computed from the target and lets the movement component carry it
 * down. launch registers the projectile as a movement listener and starts the move;
 * onFinishMovement then leaves the mark and removes the node. onExit and onRemove both unregister
 * the listener, whichever way the projectile ends.
 */
#include "combat/SkyFallProjectile.h"

#include <cmath>

#include "actions/Actions.h"
#include "app/Collections.h"
#include "app/GameEvents.h"
#include "app/TagManager.h"
#include "physics/PhysicsComponent.h"
#include "scene/Node.h"
#include "units/MovementComponent.h"

namespace ww {

namespace {
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
}

SkyFallProjectile* SkyFallProjectile::create() {
    return engine::makeAutoreleased<SkyFallProjectile>();
}

void SkyFallProjectile::setupWithDictionary(const engine::VariantMap& dictionary) {
    BulletProjectile::setupWithDictionary(dictionary);
    angle_ = dictionaryGetFloat(dictionary, "Angle", 90);
    const engine::Variant groundHit = getValueForKeyPath(dictionary, "GroundHit");
    if (!groundHit.isNull()) groundHit_ = Prefab::create(groundHit);
}

engine::Vec2 SkyFallProjectile::getStartPosition() {
    const engine::Vec2 target = getTarget() ? getTarget()->getPosition() : getWorldPosition();
    const float radians = angle_ * DEGREES_TO_RADIANS;
    // Angle 90 gives an offset of (0, 768), straight above the target; 45 gives about (543, 543),
    // up and to the right.
    return target + engine::Vec2(std::cos(radians), std::sin(radians)) * FALL_HEIGHT;
}

void SkyFallProjectile::launch(Target* target, engine::Node* sender) {
    // Both switches are set ahead of the base launch so that they already hold while it runs.
    setUseSenderCollision(false);
    setAllowAttackAll(false);
    BulletProjectile::launch(target, sender);
    if (!getOwner() || !target) return;
    // The flight runs opposite to the start offset, at angle + 180, which is 180 - angle when
    // counted clockwise: 90 for a straight fall.
    if (PhysicsComponent* physics = getComponent<PhysicsComponent>()) physics->setRotation(180 - angle_);
    MovementComponent* movement = getComponent<MovementComponent>();
    if (!WW_CHECK(movement, "%s: a sky-fall projectile needs a movement component", __func__)) return;
    // Listening begins before the move, so that its end cannot be missed.
    movement->addListener(this);
    movement->moveToPosition(target->getPosition());
    const float speed = movement->getSpeedAttribute();
    // Without speed the projectile would never land, so it is removed with no ground mark.
    if (!WW_CHECK(speed > 0, "%s: a sky-fall projectile without speed", __func__)) {
        getOwner()->runAction(engine::RemoveSelf::create());
        return;
    }
    movement->setSpeed(speed, false);
    // A speed of 400 begins the fall at 300.
    movement->setCurrentSpeed(speed * START_SPEED_SHARE);
}

void SkyFallProjectile::onFinishMovement(bool /*completed*/) {
    engine::Node* node = getOwner();
    if (!node || !node->getParent()) return;
    // Removal may drop the node's last reference while this method still runs. The mark comes
    // first because it needs the node's position and, without a ground layer, its parent.
    engine::RefPtr<engine::Node> held(node);
    leaveGroundMark();
    node->removeFromParent();
}

void SkyFallProjectile::leaveGroundMark() {
    if (!groundHit_) return;
    engine::Node* ground = TagManager::getInstance().getObject<engine::Node>(GameTags::COMMON_GROUND_EFFECTS);
    if (!ground) ground = getOwner()->getParent();
    engine::Node* mark = groundHit_->instantiate();
    if (!mark) return;
    mark->setPosition(ground->convertToNodeSpace(getWorldPosition()));
    ground->addChild(mark);
    // The mark runs its own fade and removes itself, so it does not depend on the projectile.
    mark->runAction(
        engine::Sequence::create(engine::FadeTo::create(MARK_SETTLE_SECONDS, MARK_SETTLED_OPACITY),
                                 engine::FadeTo::create(MARK_FADE_SECONDS, 0), engine::RemoveSelf::create()));
}

void SkyFallProjectile::onExit() {
    BulletProjectile::onExit();
    if (MovementComponent* movement = getComponent<MovementComponent>()) movement->removeListener(this);
}

void SkyFallProjectile::onRemove() {
    if (MovementComponent* movement = getComponent<MovementComponent>()) movement->removeListener(this);
}

}  // namespace ww
