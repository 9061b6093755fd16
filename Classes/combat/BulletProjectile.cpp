/*
 * Turns physics touches of a flying bullet into hits. Launch puts it at its start point and
 * chooses which battlefield lines it can touch; each accepted touch is then filtered, recorded and
 * delivered as a hit object, blood or direct warhead damage. A bullet that does not penetrate
 * slows and fades after its first hit, yet can still hit others until its limit is reached.
 */
#include "combat/BulletProjectile.h"

#include <algorithm>

#include "actions/Actions.h"
#include "app/Collections.h"
#include "app/GameEvents.h"
#include "app/TagManager.h"
#include "battle/BattleField.h"
#include "entity/ComponentsLoader.h"
#include "entity/InfoComponent.h"
#include "physics/PhysicsComponent.h"
#include "scene/Node.h"
#include "units/BloodComponent.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"
#include "units/TargetPosition.h"
#include "units/TeamComponent.h"

namespace ww {

BulletProjectile::BulletProjectile() = default;

BulletProjectile::~BulletProjectile() = default;

bool BulletProjectile::init() {
    Projectile::init();
    penetrate_ = Attribute::create(0);
    aimed_ = Attribute::create(0);
    boomerang_ = Attribute::create(0);
    // The members and the named attributes are the same objects, so setup by name is seen by the
    // isPenetrating, isAimed and isBoomerang checks.
    registerAttribute("Penetrate", penetrate_);
    registerAttribute("Aimed", aimed_);
    registerAttribute("Boomerang", boomerang_);
    return true;
}

void BulletProjectile::setupWithDictionary(const engine::VariantMap& dictionary) {
    Projectile::setupWithDictionary(dictionary);
    // When the key is absent the attribute's present value decides, not a fixed false.
    const bool penetrate = dictionaryGetBool(dictionary, "Penetrate", isPenetrating());
    getAttribute("Penetrate")->setBaseValue(penetrate ? 1 : 0);
    useSenderCollision_ = dictionaryGetBool(dictionary, "SenderCollision", true);
    getAttribute("Aimed")->setBaseValue(dictionaryGetBool(dictionary, "Aimed", false) ? 1 : 0);
    getAttribute("Boomerang")->setBaseValue(dictionaryGetBool(dictionary, "Boomerang", false) ? 1 : 0);
    harmTargetOnly_ = dictionaryGetBool(dictionary, "HarmTargetOnly", false);
    maxHits_ = dictionaryGetInt(dictionary, "MaxHits", 2);
}

bool BulletProjectile::isPenetrating() const {
    // The switches are numeric attributes, so anything above EPSILON counts as on.
    return penetrate_->getValue() > EPSILON;
}
bool BulletProjectile::isAimed() const {
    return aimed_->getValue() > EPSILON;
}
bool BulletProjectile::isBoomerang() const {
    return boomerang_->getValue() > EPSILON;
}

engine::Vec2 BulletProjectile::getStartPosition() {
    engine::Node* sender = getSender();
    return sender ? getSenderMuzzlePosition(sender) : getWorldPosition();
}

void BulletProjectile::launch(Target* target, engine::Node* sender) {
    Projectile::launch(target, sender);
    hitList_.clear();
    engine::Node* node = getOwner();
    if (!node) return;
    sender = getSender();
    // One step below the sender: with a sender at 10 the bullet gets 9 and is drawn behind it.
    if (sender) node->setLocalZOrder(sender->getLocalZOrder() - 1);
    setWorldPosition(getStartPosition());

    PhysicsComponent* physics = getComponent<PhysicsComponent>();
    if (!WW_CHECK(physics, "%s: a bullet needs a physics component", __func__)) return;
    physics->setCollisionListener(this);
    // Bullets only report touches: they never push anything.
    physics->setSensor(true);
    // Must follow setWorldPosition, so that the physics takes over the start point and not the
    // node's earlier place.
    physics->updatePhysicsFromNode();
    physics->setLinesMask(chooseLinesMask(sender));
}

// The first rule that applies wins: all lines for a sender marked to attack all, then the sender's
// own lines, then the target's line with its neighbours. With none of these the mask is 0.
std::uint32_t BulletProjectile::chooseLinesMask(engine::Node* sender) const {
    BattleField* field = TagManager::getInstance().getObject<BattleField>(GameTags::BATTLE_FIELD);
    const int linesCount = field ? field->getLinesCount() : BattleField::LINES_COUNT;
    if (allowAttackAll_ && sender) {
        InfoComponent* info = findComponent<InfoComponent>(sender);
        if (info && info->containsValue(ATTACK_ALL))
            return linesCount >= 32 ? 0xffffffffu : (1u << linesCount) - 1;
    }
    if (useSenderCollision_ && sender) {
        if (PhysicsComponent* physics = findComponent<PhysicsComponent>(sender))
            return physics->getLinesMask();
    }
    Target* target = getTarget();
    if (!target) return 0;
    const engine::Vec2 position = target->getPosition();
    int line = 0;
    if (field)
        line = field->getLineNumber(field->getParent() ? field->convertToNodeSpace(position).y : position.y);
    std::uint32_t mask = 0;
    for (int bit = line - 1; bit <= line + 1; ++bit)
        if (bit >= 0 && bit <= 31) mask |= 1u << bit;
    return mask;
}

std::uint32_t BulletProjectile::getLinesMask() const {
    PhysicsComponent* physics = getComponent<PhysicsComponent>();
    return physics ? physics->getLinesMask() : 0;
}

void BulletProjectile::onEnterCollision(PhysicsComponent* /*own*/, PhysicsComponent* other) {
    engine::Node* node = getOwner();
    engine::Node* unit = other ? other->getOwner() : nullptr;
    if (!node || !node->getParent() || !unit || !findComponent<HealthComponent>(unit)) return;
    // With the default limit of 2, a second unit touched during the fade is still hit and a third
    // is ignored. Penetrating bullets have no limit.
    if (!isPenetrating() && static_cast<int>(hitList_.size()) >= maxHits_) return;
    Target* target = getTarget();
    // The restriction needs a target with a node; when the target is only a point, any unit with
    // health can be hit.
    if ((isAimed() || harmTargetOnly_) && target && target->getNode() && target->getNode() != unit) return;
    // Each linked unit is hit once per launch. A unit without a link is not recorded, so it
    // neither counts towards the limit nor is kept from being hit again.
    if (NodeLinkComponent* link = findComponent<NodeLinkComponent>(unit)) {
        if (std::find(hitList_.begin(), hitList_.end(), link) != hitList_.end()) return;
        hitList_.emplace_back(link);
    }
    // Held: the hit may kill the unit, and the bullet's node may go with a listener's reaction.
    engine::RefPtr<engine::Node> heldNode(node);
    engine::RefPtr<engine::Node> heldUnit(unit);
    deliver(unit);
    if (!isPenetrating()) endWithHit();
}

void BulletProjectile::onLeaveCollision(PhysicsComponent* /*own*/, PhysicsComponent* /*other*/) {}

void BulletProjectile::deliver(engine::Node* unit) {
    if (noHitObject_) {
        applyWarHead(unit, 1.0f);
        return;
    }
    engine::Node* layer = TagManager::getInstance().getObject<engine::Node>(GameTags::OBJECTS_NODE);
    const engine::Vec2 hitPoint = getWorldPosition();
    engine::Node* hitNode = nullptr;
    // Blood is only tried when there is no hit object.
    if (getHitObject()) {
        hitNode = releaseObject(getHitObject(), hitPoint, layer);
    } else if (BloodComponent* blood = findComponent<BloodComponent>(unit)) {
        if (!layer) layer = getOwner()->getParent();
        if ((hitNode = blood->createBloodSplatter())) {
            hitNode->setPosition(layer->convertToNodeSpace(hitPoint));
            layer->addChild(hitNode);
        }
    }
    Projectile* hitProjectile = hitNode ? findComponent<Projectile>(hitNode) : nullptr;
    // A hit node that is itself a projectile is left to do the damage; applying the warhead here
    // as well would hurt the unit twice.
    if (!hitProjectile) applyWarHead(unit, 1.0f);
}

void BulletProjectile::endWithHit() {
    // A second hit during the fade must not start another fade and removal.
    if (fading_) return;
    fading_ = true;
    engine::Node* node = getOwner();
    if (MovementComponent* movement = getComponent<MovementComponent>()) {
        movement->setSpeed(HIT_SPEED, false);
        movement->setCurrentSpeed(HIT_SPEED);
    }
    // The flight is stopped by its tag, so other actions on the node keep running.
    node->stopAllActionsByTag(FLIGHT_ACTION_TAG);
    node->runAction(
        engine::Sequence::create(engine::FadeOut::create(HIT_FADE), engine::RemoveSelf::create()));
}

void BulletProjectile::onExit() {
    if (PhysicsComponent* physics = getComponent<PhysicsComponent>())
        if (physics->getCollisionListener() == this) physics->setCollisionListener(nullptr);
}

}  // namespace ww
