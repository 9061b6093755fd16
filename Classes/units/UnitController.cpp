/*
 * Passes commands and questions about a unit on to the sibling component responsible for them,
 * looked up anew on each call. Most methods are a lookup, a null check and one forwarded call. The
 * ones with logic of their own work out the unit's line, decide whether it is small, and pick an
 * enemy from the nodes that enemyNodes collects through the team. stopBattle combines several of
 * these calls to take the unit out of the fight.
 */
#include "units/UnitController.h"

#include <limits>

#include "app/GameEvents.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "combat/CastingComponent.h"
#include "combat/EffectsComponent.h"
#include "combat/Spell.h"
#include "combat/WeaponComponent.h"
#include "entity/InfoComponent.h"
#include "physics/PhysicsComponent.h"
#include "progression/EquipmentComponent.h"
#include "progression/WeaponItem.h"
#include "units/HealthComponent.h"
#include "units/LinesGeometry.h"
#include "units/MovementComponent.h"
#include "units/PerspectiveHandlerComponent.h"
#include "units/TeamComponent.h"

namespace ww {

UnitController* UnitController::create() {
    return engine::makeAutoreleased<UnitController>();
}

bool UnitController::init() {
    setName(COMPONENT_NAME);
    return true;
}

MovementComponent* UnitController::getMovementComponent() const {
    return getComponent<MovementComponent>();
}

void UnitController::moveInDirection(const engine::Vec2& direction) {
    if (MovementComponent* movement = getMovementComponent()) movement->moveInDirection(direction);
}

void UnitController::moveToPosition(const engine::Vec2& point) {
    if (MovementComponent* movement = getMovementComponent()) movement->moveToPosition(point);
}

void UnitController::stopMovement() {
    // The argument true asks for the movement's listeners to be notified.
    if (MovementComponent* movement = getMovementComponent()) movement->stopMovement(true);
}

WeaponComponent* UnitController::getWeaponComponent() const {
    return getComponent<WeaponComponent>();
}

// A null target is handed on as it is; the only check made here is for the weapon.
void UnitController::attackTarget(Target* target) {
    WeaponComponent* weapon = getWeaponComponent();
    if (!weapon) return;
    weapon->setTarget(target);
    weapon->attack();
}

void UnitController::stopAttack() {
    if (WeaponComponent* weapon = getWeaponComponent()) weapon->stopAttack();
}

// Tells only that a target is set on the weapon, not what state that target is in.
bool UnitController::hasTarget() const {
    WeaponComponent* weapon = getWeaponComponent();
    return weapon && weapon->getTarget();
}

WeaponItem* UnitController::getCurrentWeapon() const {
    WeaponComponent* weapon = getWeaponComponent();
    return weapon ? weapon->getWeaponItem() : nullptr;
}

PhysicsComponent* UnitController::getPhysicsComponent() const {
    return getComponent<PhysicsComponent>();
}

void UnitController::setCollisionListener(CollisionListener* listener) {
    if (PhysicsComponent* physics = getPhysicsComponent()) physics->setCollisionListener(listener);
}

bool UnitController::hitTest(const engine::Vec2& point) const {
    PhysicsComponent* physics = getPhysicsComponent();
    // The point is first converted by the physics component into the vector its own hit test
    // takes.
    return physics && physics->hitTest(physics->pointToVec(point));
}

TeamComponent* UnitController::getTeamComponent() const {
    return getComponent<TeamComponent>();
}

int UnitController::getTeamNumber() const {
    TeamComponent* team = getTeamComponent();
    return team ? team->getTeamNumber() : -1;
}

CastingComponent* UnitController::getCastingComponent() const {
    return getComponent<CastingComponent>();
}

// The null check on the spell comes first, so ownsSpell and isReady are reached only with a real
// spell and a caster that is idle.
bool UnitController::canCastSpell(Spell* spell) const {
    CastingComponent* casting = getCastingComponent();
    return spell && casting && !casting->isCasting() && casting->ownsSpell(spell) && spell->isReady();
}

// Does not ask canCastSpell itself; a caller that wants that answer has to ask before casting.
void UnitController::castSpell(Spell* spell, Target* target) {
    if (CastingComponent* casting = getCastingComponent()) casting->castSpell(spell, target);
}

void UnitController::castSpell(Spell* spell, const std::vector<engine::RefPtr<Target>>& targets) {
    if (CastingComponent* casting = getCastingComponent()) casting->castSpell(spell, targets);
}

std::vector<engine::RefPtr<Spell>> UnitController::getAllSpells() const {
    CastingComponent* casting = getCastingComponent();
    return casting ? casting->getAllSpells() : std::vector<engine::RefPtr<Spell>>{};
}

bool UnitController::isCasting() const {
    CastingComponent* casting = getCastingComponent();
    return casting && casting->isCasting();
}

EquipmentComponent* UnitController::getEquipmentComponent() const {
    return getComponent<EquipmentComponent>();
}

// The slot is looked up on the unit's own equipment and passed along with the item; the result is
// that of equipItem.
bool UnitController::equipWeapon(WeaponItem* item) {
    EquipmentComponent* equipment = getEquipmentComponent();
    return equipment && item && equipment->equipItem(item, equipment->getSlot(WeaponItem::WEAPON_SLOT));
}

bool UnitController::hasSecondaryWeapon() const {
    EquipmentComponent* equipment = getEquipmentComponent();
    return equipment && equipment->hasSecondaryItem(WeaponItem::WEAPON_SLOT);
}

void UnitController::switchWeapon() {
    if (EquipmentComponent* equipment = getEquipmentComponent())
        equipment->switchToSecondaryItem(WeaponItem::WEAPON_SLOT);
}

int UnitController::getLinePosition() const {
    auto* perspective = getComponent<PerspectiveHandlerComponent>();
    if (!perspective) return -1;
    if (perspective->getCurrentLine() >= 0) return perspective->getCurrentLine();
    // A perspective that does not track lines for the body (or has not yet) still stands on one.
    auto* geometry =
        dynamic_cast<LinesGeometry*>(TagManager::getInstance().getObject(GameTags::BATTLE_FIELD));
    engine::Node* owner = getOwner();
    return geometry && owner ? geometry->getLineNumber(owner->getPositionY()) : -1;
}

// Either sign is enough: a height below 90 (89 is small, exactly 90 is not) or a true "IsSmall" in
// the unit's info. A false value there does not make a low unit large.
bool UnitController::isSmallCreature() const {
    engine::Node* owner = getOwner();
    if (!owner) return false;
    if (owner->getBoundingBox().size.height < SMALL_CREATURE_HEIGHT) return true;
    InfoComponent* info = getComponent<InfoComponent>();
    if (!info) return false;
    const engine::Variant& small = info->getValue(IS_SMALL_KEY);
    return !small.isNull() && small.asBool();
}

// Enemies not on a node yet are skipped, so callers get no null entries. The pointers are not
// retained: use the list at once and do not store it.
std::vector<engine::Node*> UnitController::enemyNodes() const {
    std::vector<engine::Node*> nodes;
    TeamComponent* team = getTeamComponent();
    if (!team) return nodes;
    for (TeamComponent* enemy : team->getEnemies())
        if (enemy && enemy->getOwner()) nodes.push_back(enemy->getOwner());
    return nodes;
}

// The measure is chosen per enemy: if either side has no physics component, that pair falls back
// to node positions even with byBodies. Those positions are relative to each node's parent, so
// they compare properly only between nodes sharing a parent.
engine::Node* UnitController::findNearestEnemy(bool byBodies) const {
    engine::Node* owner = getOwner();
    if (!owner) return nullptr;
    PhysicsComponent* ownBody = byBodies ? getPhysicsComponent() : nullptr;
    engine::Node* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (engine::Node* enemy : enemyNodes()) {
        float distance = 0;
        PhysicsComponent* theirBody = byBodies ? findComponent<PhysicsComponent>(enemy) : nullptr;
        if (ownBody && theirBody)
            distance = ownBody->getDistance(theirBody);
        else
            distance = owner->getPosition().distance(enemy->getPosition());
        // The strict comparison keeps the earlier enemy on a tie: with distances 50, 30 and 30 the
        // second one is returned.
        if (distance < best) {
            best = distance;
            nearest = enemy;
        }
    }
    return nearest;
}

engine::Node* UnitController::findRandomEnemy() const {
    std::vector<engine::Node*> enemies = enemyNodes();
    // Returns before the draw, since an empty list has no valid index to pick.
    if (enemies.empty()) return nullptr;
    return enemies[static_cast<std::size_t>(rand(static_cast<int>(enemies.size())))];
}

// The methods of this class do not look at the enabled flag, so the two stops below still work
// after it is cleared, and so would a later command.
void UnitController::stopBattle() {
    setEnabled(false);
    stopAttack();
    stopMovement();
    if (EffectsComponent* effects = getComponent<EffectsComponent>()) {
        effects->removeAllDurationEffects();
        effects->removeAllPermanentEffects();
    }
}

// The listener is stored by the health component, not here. Without one the call does nothing, and
// a health component added later will not know the listener, so register once the unit is
// assembled.
void UnitController::addHealthListener(HealthListener* listener) {
    if (HealthComponent* health = getComponent<HealthComponent>()) health->addListener(listener);
}

void UnitController::removeHealthListener(HealthListener* listener) {
    if (HealthComponent* health = getComponent<HealthComponent>()) health->removeListener(listener);
}

void UnitController::addMovementListener(MovementListener* listener) {
    if (MovementComponent* movement = getMovementComponent()) movement->addListener(listener);
}

void UnitController::removeMovementListener(MovementListener* listener) {
    if (MovementComponent* movement = getMovementComponent()) movement->removeListener(listener);
}

void UnitController::addWeaponListener(WeaponListener* listener) {
    if (WeaponComponent* weapon = getWeaponComponent()) weapon->addListener(listener);
}

void UnitController::removeWeaponListener(WeaponListener* listener) {
    if (WeaponComponent* weapon = getWeaponComponent()) weapon->removeListener(listener);
}

}  // namespace ww
