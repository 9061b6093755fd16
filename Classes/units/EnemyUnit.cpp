/*
 * Decides what an enemy unit does next, and decides again whenever something changes. On first
 * entry it starts listening, plans a path and, after an optional appear animation, makes its first
 * decision. Later notices about contacts, finished movements, charged spells and finished casts
 * lead back to resolveState(), which tries casting, then attacking a touched target, then the
 * planned path, and last the unit's behavior. Path points are kept in the space of the unit's
 * parent, so wall and line positions are converted from the battlefield before use. The
 * walkingToPathPoint_ flag ties a running walk to the front of path_, and must be cleared before
 * any other movement replaces that walk.
 */
#include "units/EnemyUnit.h"

#include <algorithm>
#include <cmath>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/Collections.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "base/Clock.h"
#include "battle/BattleField.h"
#include "battle/Wall.h"
#include "battle/WallPart.h"
#include "combat/CastingComponent.h"
#include "combat/Spell.h"
#include "combat/WeaponComponent.h"
#include "entity/Attribute.h"
#include "entity/InfoComponent.h"
#include "entity/NodeLinkComponent.h"
#include "entity/Prefab.h"
#include "physics/PhysicsComponent.h"
#include "units/AnimationComponent.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"
#include "units/PerspectiveHandlerComponent.h"
#include "units/TargetNode.h"
#include "units/TargetPosition.h"
#include "units/TeamComponent.h"
#include "units/TeleportComponent.h"

namespace ww {

using engine::Node;
using engine::Vec2;

namespace {

BattleField* battleField() {
    return TagManager::getInstance().getObject<BattleField>(GameTags::BATTLE_FIELD);
}

Wall* wallNode() {
    return TagManager::getInstance().getObject<Wall>(GameTags::WALL);
}

// Points move between the unit's parent and the battlefield through world space.
Vec2 toSpace(const Node* from, const Node* to, const Vec2& point) {
    // A null source means the point is already in world space, and a null destination leaves the
    // result there.
    const Vec2 world = from ? from->convertToWorldSpace(point) : point;
    return to ? to->convertToNodeSpace(world) : world;
}

// Finds the node's link component or attaches a new one, so a non-null node leaves here with a
// link. Touches are stored through this link instead of a raw node pointer, which lets them notice
// later that the owner is gone.
NodeLinkComponent* linkOf(Node* node) {
    if (!node) return nullptr;
    if (NodeLinkComponent* link = findComponent<NodeLinkComponent>(node)) return link;
    NodeLinkComponent* link = NodeLinkComponent::create();
    node->addComponent(link);
    return link;
}

engine::RefPtr<Target> targetFor(Node* node) {
    if (!linkOf(node)) return nullptr;
    return engine::RefPtr<Target>(TargetNode::create(node));
}

// The wall's bounding box in the unit's parent space; false without a wall.
bool wallBox(const Node* parent, engine::Rect& box) {
    Wall* wall = wallNode();
    if (!wall) return false;
    const engine::Rect own = wall->getBoundingBox();
    const Vec2 low = toSpace(wall->getParent(), parent, {own.getMinX(), own.getMinY()});
    const Vec2 high = toSpace(wall->getParent(), parent, {own.getMaxX(), own.getMaxY()});
    box = engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    return true;
}

// BattleField::getConvertedPosition for a point of the unit's parent space.
Vec2 convertedPosition(const Node* parent, const Vec2& point) {
    BattleField* field = battleField();
    if (!field) return point;
    return toSpace(field, parent, field->getConvertedPosition(toSpace(parent, field, point)));
}

// A line's base y in the unit's parent space.
float lineBaseY(const Node* parent, int line) {
    BattleField* field = battleField();
    if (!field) return 0;
    return toSpace(field, parent, {0, field->getLineYPosition(line)}).y;
}

int lineOf(const Node* parent, float y) {
    BattleField* field = battleField();
    if (!field) return 0;
    return field->getLineNumber(toSpace(parent, field, {0, y}).y);
}

// Converts two points one line apart and subtracts them, so the offset between the two spaces
// cancels out and only their scale affects the height.
float lineHeight(const Node* parent) {
    BattleField* field = battleField();
    if (!field) return 0;
    const float base = field->getLineYPosition(0);
    return toSpace(field, parent, {0, base + field->getLineHeight()}).y - toSpace(field, parent, {0, base}).y;
}

// A missing weapon or a weapon without the attribute gives 0, which the decisions treat as a
// weapon that needs contact.
float rangeOf(const WeaponComponent* weapon) {
    Attribute* range = weapon ? weapon->getAttribute("Range") : nullptr;
    return range ? range->getValue() : 0;
}

// A node without a health component counts as not living, just like one with no health left or
// without a parent.
bool isLivingInScene(const Node* node) {
    if (!node || !node->getParent()) return false;
    HealthComponent* health = findComponent<HealthComponent>(node);
    return health && health->getHealth() > 0;
}

// Whole wall-clock seconds, so that teleport timing ignores fractions as the design asks.
double wallSeconds() {
    return std::floor(engine::Clock::get().now());
}

}  // namespace

EnemyUnit* EnemyUnit::create() {
    return engine::makeAutoreleased<EnemyUnit>();
}

bool EnemyUnit::init() {
    return UnitController::init();
}

EnemyUnit::~EnemyUnit() {
    // The spells hold this object as a listener, so it must leave those it still knows before it
    // goes. After stopListening() the list is empty and nothing happens here.
    for (const auto& spell : listenedSpells_) spell->removeChargeListener(this);
}

// Keys that are absent keep the current values. The switch distances are checked as a pair: a
// minimum of 200 with a maximum of 100 fails, and both fall back to 75 and 1024 instead of only
// one being corrected.
void EnemyUnit::setupWithDictionary(const engine::VariantMap& dictionary) {
    auto behavior = dictionary.find("Behavior");
    if (behavior != dictionary.end()) behavior_ = stringToBehavior(behavior->second.asString());
    switchLines_ = dictionaryGetBool(dictionary, "SwitchLines", switchLines_);
    maxSwitches_ = dictionaryGetInt(dictionary, "MaxSwitches", maxSwitches_);
    minSwitchDistance_ = dictionaryGetFloat(dictionary, "MinSwitchDistance", minSwitchDistance_);
    maxSwitchDistance_ = dictionaryGetFloat(dictionary, "MaxSwitchDistance", maxSwitchDistance_);
    lineSwitchChance_ = dictionaryGetFloat(dictionary, "LineSwitchChance", lineSwitchChance_);
    if (!WW_CHECK(minSwitchDistance_ >= 0 && maxSwitchDistance_ >= minSwitchDistance_,
                  "switch distances %g..%g are not an increasing pair", minSwitchDistance_,
                  maxSwitchDistance_)) {
        minSwitchDistance_ = 75;
        maxSwitchDistance_ = 1024;
    }
    if (!WW_CHECK(maxSwitches_ >= 0, "MaxSwitches %d below zero", maxSwitches_)) maxSwitches_ = 0;
}

// --- Notices -----------------------------------------------------------------------------------

void EnemyUnit::onEnter() {
    UnitController::onEnter();
    // Back in the scene (a new parent): hear the weapon again.
    if (entered_) addWeaponListener(this);
}

void EnemyUnit::nodeOnEnter() {
    UnitController::nodeOnEnter();
    // After every sibling's onEnter, so that bodies exist when the first decision is made.
    if (entered_) return;
    // Stays true for the rest of the component's life. A later entry into a scene therefore plans
    // no second path, and onEnter() can tell a return from the first entry.
    entered_ = true;
    onFirstEnter();
}

// The order matters: listeners come first so that no notice is missed, and the path is planned
// before the first decision, which may follow it at once. When the appear animation plays,
// finishAppear() makes that decision instead.
void EnemyUnit::onFirstEnter() {
    startListening();
    setupMovementPath();
    Node* owner = getOwner();
    Node* parent = owner ? owner->getParent() : nullptr;
    AnimationComponent* animation = getComponent<AnimationComponent>();
    // The appear animation is for units that start within the parent's width. With a parent 1000
    // wide, a unit at x 1100 skips it and decides immediately.
    const bool inside = parent && owner->getPositionX() < parent->getContentSize().width;
    if (inside && animation && animation->hasAnimation(AnimationComponent::APPEAR_ANIMATION_NAME)) {
        playAppear();
        return;
    }
    resolveState();
}

void EnemyUnit::startListening() {
    setCollisionListener(this);
    addMovementListener(this);
    addWeaponListener(this);
    CastingComponent* casting = getCastingComponent();
    if (!casting) return;
    // Registers with the casting component once, even if this method runs again; stopListening()
    // resets the flag.
    if (!castingDelegate_) {
        casting->addListener(this);
        castingDelegate_ = true;
    }
    for (const auto& spell : casting->getAllSpells()) {
        if (!spell) continue;
        spell->addChargeListener(this);
        // Remembers each spell once, so that the listener can be taken off later without asking
        // the casting component, which may hold other spells by then.
        if (std::find(listenedSpells_.begin(), listenedSpells_.end(), spell) == listenedSpells_.end())
            listenedSpells_.push_back(spell);
    }
}

void EnemyUnit::stopListening() {
    // There is a single collision listener slot, so it is cleared only while it still points to
    // this unit; another listener installed since then stays.
    if (PhysicsComponent* physics = getPhysicsComponent(); physics && physics->getCollisionListener() == this)
        physics->setCollisionListener(nullptr);
    removeMovementListener(this);
    removeWeaponListener(this);
    if (CastingComponent* casting = getCastingComponent()) casting->removeListener(this);
    castingDelegate_ = false;
    for (const auto& spell : listenedSpells_) spell->removeChargeListener(this);
    listenedSpells_.clear();
    if (AnimationComponent* animation = getComponent<AnimationComponent>())
        animation->removeAnimationListener(this, "");
    appearing_ = false;
}

void EnemyUnit::playAppear() {
    Node* owner = getOwner();
    InfoComponent* info = getComponent<InfoComponent>();
    const engine::Variant& prefabPath = info ? info->getValue(APPEAR_PREFAB_KEY) : engine::Variant();
    if (!prefabPath.isNull() && owner->getParent()) {
        engine::RefPtr<Prefab> prefab = Prefab::createWithContentsOfFile(prefabPath.asString());
        Node* effect = prefab ? prefab->instantiate() : nullptr;
        if (WW_CHECK(effect, "the appear prefab \"%s\" cannot be built", prefabPath.asString().c_str())) {
            // The effect becomes a sibling of the unit, so both positions are in the same parent
            // space. It sits 2 units below the unit's own position.
            effect->setPosition(owner->getPosition() - Vec2(0, 2));
            owner->getParent()->addChild(effect);
        }
    }
    AnimationComponent* animation = getComponent<AnimationComponent>();
    // The flag and the listener are set before the animation starts, so an end reported from
    // inside runAnimation() is still handled. If the animation cannot start, no event will follow
    // and the appear is finished directly.
    appearing_ = true;
    animation->addAnimationListener(this, AnimationComponent::APPEAR_ANIMATION_NAME);
    if (!animation->runAnimation(AnimationComponent::APPEAR_ANIMATION_NAME, false,
                                 AnimationComponent::APPEAR_TRACK))
        finishAppear();
}

void EnemyUnit::finishAppear() {
    // Complete and End can both arrive for one animation. The first clears the flag, the second
    // stops here, and the unit decides only once.
    if (!appearing_) return;
    appearing_ = false;
    if (AnimationComponent* animation = getComponent<AnimationComponent>())
        animation->removeAnimationListener(this, AnimationComponent::APPEAR_ANIMATION_NAME);
    resolveState();
}

void EnemyUnit::onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                        const engine::SkeletonEvent*) {
    if (animationName != AnimationComponent::APPEAR_ANIMATION_NAME) return;
    // An appear replaced or cleared before it completed ends the same way, once.
    if (event == engine::AnimationEventType::Complete || event == engine::AnimationEventType::End)
        finishAppear();
}

void EnemyUnit::onExit() {
    removeWeaponListener(this);
    if (AnimationComponent* animation = getComponent<AnimationComponent>())
        animation->removeAnimationListener(this, "");
    // An animation event arriving after the exit finds the flag down and starts no decision. The
    // weapon listener removed above is added again by onEnter() when the unit returns.
    appearing_ = false;
    UnitController::onExit();
}

void EnemyUnit::onRemove() {
    stopListening();
    // The pending recheck holds a reference to this component, so it would keep the component
    // alive and call it after its removal.
    if (Node* owner = getOwner()) owner->stopActionByTag(TELEPORT_RECHECK_TAG);
    touchedTargets_.clear();
    readySpells_.clear();
    UnitController::onRemove();
}

void EnemyUnit::onEnterCollision(PhysicsComponent*, PhysicsComponent* other) {
    Node* node = other ? other->getOwnerNode() : nullptr;
    // Only partners with health can become targets, so contacts with other bodies are not
    // recorded.
    if (!node || !findComponent<HealthComponent>(node)) return;
    NodeLinkComponent* link = linkOf(node);
    // Bodies of several fixtures touch once per fixture pair: count them per partner.
    auto found = std::find_if(touchedTargets_.begin(), touchedTargets_.end(),
                              [link](const Touch& touch) { return touch.link.get() == link; });
    if (found != touchedTargets_.end()) {
        // With two fixture pairs the count goes to 1 and then 2. The first leave brings it back to
        // 1 and the target stays touched; the second brings it to 0 and removes it. Further
        // contacts with a known partner cause no new decision.
        ++found->contacts;
        return;
    }
    touchedTargets_.push_back({engine::RefPtr<NodeLinkComponent>(link), 1});
    resolveState();
}

void EnemyUnit::onLeaveCollision(PhysicsComponent*, PhysicsComponent* other) {
    Node* node = other ? other->getOwnerNode() : nullptr;
    // Looks the link up without creating one: a node without a link was never recorded as touched.
    NodeLinkComponent* link = node ? findComponent<NodeLinkComponent>(node) : nullptr;
    if (!link) return;
    auto found = std::find_if(touchedTargets_.begin(), touchedTargets_.end(),
                              [link](const Touch& touch) { return touch.link.get() == link; });
    if (found == touchedTargets_.end()) return;
    if (--found->contacts <= 0) touchedTargets_.erase(found);
}

void EnemyUnit::onFinishMovement(bool completed) {
    // Only a walk to the first path point takes it off the path.
    if (completed && walkingToPathPoint_ && !path_.empty()) path_.erase(path_.begin());
    // Cleared before the new decision, which sets it again if it starts the walk to the next
    // point. After an interrupted walk the point is still at the front of the path, so the unit
    // can head for it again.
    walkingToPathPoint_ = false;
    resolveState();
}

// Follows up on an attack that goes on. A contact weapon keeps hitting while something is touched,
// otherwise the unit stops attacking and walks left again. A ranged unit decides anew only when it
// is no longer exactly where it began to attack, for example after being pushed.
void EnemyUnit::onAttackCompleted(WeaponComponent* weapon, bool finished) {
    if (finished || !isEnabled() || !weapon) return;
    Node* owner = getOwner();
    if (!owner) return;
    if (rangeOf(weapon) <= EPSILON) {
        if (!getTouchedNodes().empty()) return;
        weapon->stopAttack();
        walkingToPathPoint_ = false;
        moveInDirection({-1, 0});
        return;
    }
    if (owner->getPosition() != attackSpot_) resolveState();
}

void EnemyUnit::didChangeRechargeProgress(Spell* spell, float progress) {
    // Progress runs up to 1, and only a full charge makes the spell a candidate for casting.
    if (!spell || progress < 1.0f) return;
    readySpells_.emplace_back(spell);
    resolveState();
}

void EnemyUnit::didFinishSpellCasting() {
    resolveState();
}

std::vector<Node*> EnemyUnit::getTouchedNodes() const {
    std::vector<Node*> nodes;
    for (const Touch& touch : touchedTargets_)
        if (Node* node = touch.link->getOwner()) nodes.push_back(node);
    return nodes;
}

// --- Deciding ----------------------------------------------------------------------------------

bool EnemyUnit::isAlive() const {
    HealthComponent* health = getComponent<HealthComponent>();
    return health && health->getHealth() > 0;
}

// While a teleport runs every decision is refused, whichever notice asks for it. The teleport's
// own callback asks again at its end, so the unit does not stay idle.
bool EnemyUnit::canThink() const {
    if (!getOwner() || !isEnabled() || !isAlive()) return false;
    TeleportComponent* teleport = getComponent<TeleportComponent>();
    return !(teleport && teleport->isTeleporting());
}

// Starting or stopping an action can send a notice that calls this method again. Such a nested
// call only leaves a request, and the outer loop makes another pass once the current one is
// complete, so two decisions never interleave. The loop makes at most MAX_NESTED_RESOLVES passes,
// which keeps actions that trigger each other from looping forever.
void EnemyUnit::resolveState() {
    if (resolving_) {
        resolveAgain_ = true;
        return;
    }
    // A step of the decision may drop the last outside reference to this unit, and the loop still
    // reads members afterwards.
    engine::RefPtr<EnemyUnit> keepAlive(this);
    resolving_ = true;
    int runs = 0;
    do {
        resolveAgain_ = false;
        resolveStateNow();
    } while (resolveAgain_ && ++runs < MAX_NESTED_RESOLVES);
    resolving_ = false;
}

// The steps stand in order of priority, and the first that returns true ends the decision. A
// charged spell goes before a touched target, a touched target before the path, and the behavior
// acts only when none of them applies.
void EnemyUnit::resolveStateNow() {
    if (!canThink()) return;
    if (resolveCasting()) return;
    if (resolveCollidedTargetsAttack()) return;
    if (resolvePathMoving()) return;
    switch (behavior_) {
        case EnemyUnitBehavior::GO_AND_ATTACK:
            resolveAttackOrMoveToTarget();
            break;
        case EnemyUnitBehavior::VMOVE_AND_CAST:
            resolveMoveVertically();
            break;
        case EnemyUnitBehavior::TELEPORT_AND_CAST:
            resolveRandomTeleport();
            break;
        // Needs no step of its own: a spell that becomes charged triggers a decision, and
        // resolveCasting() handles it.
        case EnemyUnitBehavior::STAND_AND_CAST:
            break;
    }
}

bool EnemyUnit::resolveCasting() {
    // A cast in progress counts as handled, which keeps the lower steps from moving the unit or
    // starting an attack during it.
    if (isCasting()) return true;
    while (!readySpells_.empty()) {
        // The spell charged last is tried first. It leaves the list before the checks, so one that
        // cannot be cast or finds no target is dropped and comes back only with its next full
        // charge notice.
        engine::RefPtr<Spell> spell = readySpells_.back();
        readySpells_.pop_back();
        if (!canCastSpell(spell.get())) continue;
        TargetingFilter filter;
        filter.type = spell->getTargetingType();
        filter.team = spell->getTargetingTeam();
        std::vector<engine::RefPtr<Target>> targets = findTargetForFilter(filter);
        // Nothing to aim at (no wall part on this line, no hero): the spell is not ready for us.
        if (targets.empty()) continue;
        castSpell(spell.get(), targets);
        // Movement and attack stop only if the cast is still going on. A spell that is over as
        // soon as it is cast leaves them as they were.
        if (isCasting()) {
            walkingToPathPoint_ = false;
            stopMovement();
            stopAttack();
        }
        return true;
    }
    return false;
}

bool EnemyUnit::resolveCollidedTargetsAttack() {
    // Gone, out of the scene or dead (death takes the body without a touch end): no longer touched.
    touchedTargets_.erase(
        std::remove_if(touchedTargets_.begin(), touchedTargets_.end(),
                       [](const Touch& touch) { return !isLivingInScene(touch.link->getOwner()); }),
        touchedTargets_.end());
    if (touchedTargets_.empty()) return false;
    // The earliest touch still valid is the target, so the unit stays with it until it dies,
    // leaves or loses contact, even if others arrive.
    Node* node = touchedTargets_.front().link->getOwner();
    attackTarget(targetFor(node).get());
    walkingToPathPoint_ = false;
    stopMovement();
    return true;
}

bool EnemyUnit::resolvePathMoving() {
    if (path_.empty()) return false;
    Node* owner = getOwner();
    // Has to be a copy: teleportTo() erases the front of the path while it is still using the
    // point.
    const Vec2 point = path_.front();
    TeleportComponent* teleport = getComponent<TeleportComponent>();
    // Physics leaves the height a fraction off: within half a pixel the point is on our line.
    if (std::fabs(point.y - owner->getPositionY()) <= SAME_HEIGHT_TOLERANCE || !teleport) {
        walkTo(point);
        walkingToPathPoint_ = true;
        return true;
    }
    walkingToPathPoint_ = false;
    stopMovement();
    // A point at another height is reached by teleport. For a planned switch of {800, 100} and
    // {500, 220} the unit walks along its line to x 800, then jumps to the second point on the new
    // line.
    teleportTo(point);
    // A teleport that ends at once has already taken the point's place in the decisions.
    return true;
}

void EnemyUnit::walkTo(const Vec2& point) {
    Node* owner = getOwner();
    Node* parent = owner ? owner->getParent() : nullptr;
    moveToPosition(parent ? parent->convertToWorldSpace(point) : point);
}

void EnemyUnit::teleportTo(const Vec2& point) {
    TeleportComponent* teleport = getComponent<TeleportComponent>();
    if (!teleport) return;
    engine::RefPtr<EnemyUnit> self(this);
    // The point goes before the teleport starts, because the callback may run at once and its
    // decision must see the next point, not this one again.
    if (!path_.empty() && path_.front() == point) path_.erase(path_.begin());
    teleport->teleportToPosition(point, [self] { self->resolveState(); });
}

// Heads for the wall and attacks it from a distance, or walks left until it touches something when
// the weapon has no range. In the second case the attack is started by the contact, through
// resolveCollidedTargetsAttack().
void EnemyUnit::resolveAttackOrMoveToTarget() {
    WeaponComponent* weapon = getWeaponComponent();
    if (!weapon) {
        WW_ASSERT_FAIL("resolveAttackOrMoveToTarget");
        return;
    }
    Node* owner = getOwner();
    const float range = rangeOf(weapon);
    if (range <= EPSILON) {
        walkingToPathPoint_ = false;
        moveInDirection({-1, 0});
        weapon->stopAttack();
        return;
    }
    Node* parent = owner->getParent();
    engine::Rect box;
    if (!wallBox(parent, box)) return;
    // The front of the wall is taken at the unit's own height, since the battlefield's conversion
    // can give a different x for each height.
    const Vec2 front = convertedPosition(parent, {box.getMinX(), owner->getPositionY()});
    if (owner->getPositionX() <= front.x + ATTACK_RANGE_SHARE * range) {
        // Kept so that onAttackCompleted() can tell whether the unit has been moved since. If the
        // line has no wall part, the unit stands here without attacking.
        attackSpot_ = owner->getPosition();
        if (Node* part = getWallPartAtCurrentLine()) attackTarget(targetFor(part).get());
        walkingToPathPoint_ = false;
        stopMovement();
        return;
    }
    // The random share makes units with equal range stop at different distances, while the
    // weapon's minimum range is the lower limit. Arriving ends in onFinishMovement(), whose
    // decision then finds the wall within reach or walks on.
    const float stop = std::max(weapon->getMinRange(),
                                range * STOP_RANGE_SHARE * (STOP_RANGE_BASE + frand(0, STOP_RANGE_SPREAD)));
    walkingToPathPoint_ = false;
    walkTo({front.x + stop, front.y});
    weapon->stopAttack();
}

// Adds one point at the same x and a random height, then moves there. Since the arrival triggers a
// new decision, the unit keeps going up and down between casts. With four lines of height 100
// starting at 0, the height lies between 0 and 300, the base of the last line.
void EnemyUnit::resolveMoveVertically() {
    Node* owner = getOwner();
    Node* parent = owner->getParent();
    BattleField* field = battleField();
    if (!field) return;
    const float low = lineBaseY(parent, 0);
    const float high = lineBaseY(parent, field->getLinesCount() - 1);
    path_.push_back({owner->getPositionX(), frand(low, high)});
    // Called directly because the path step of this decision has already passed with an empty
    // path.
    resolvePathMoving();
}

void EnemyUnit::resolveRandomTeleport() {
    TeleportComponent* teleport = getComponent<TeleportComponent>();
    if (!teleport) {
        WW_ASSERT_FAIL("resolveRandomTeleport");
        return;
    }
    Node* owner = getOwner();
    const double now = wallSeconds();
    // A clock set back gives a negative gap: count it as time enough.
    const double passed = now - lastTeleportTime_;
    if (passed >= 0 && passed < TELEPORT_INTERVAL) {
        // The tag finds a recheck that is already waiting, so frequent decisions do not pile up
        // more of them.
        if (!owner->getActionByTag(TELEPORT_RECHECK_TAG)) {
            engine::RefPtr<EnemyUnit> self(this);
            engine::Action* recheck = engine::Sequence::create(
                engine::DelayTime::create(static_cast<float>(passed) + TELEPORT_RECHECK_DELAY),
                engine::CallFunc::create([self] { self->resolveState(); }));
            recheck->setTag(TELEPORT_RECHECK_TAG);
            owner->runAction(recheck);
        }
        return;
    }
    Node* parent = owner->getParent();
    BattleField* field = battleField();
    engine::Rect box;
    if (!parent || !field || !wallBox(parent, box)) return;
    // Recorded only after all that the jump needs has been found, so a failed attempt does not use
    // up the interval.
    lastTeleportTime_ = now;
    const float width = owner->getBoundingBox().size.width;
    // Half the width keeps the whole unit clear of the wall and inside the parent. With the wall
    // ending at 300, a unit 80 wide and a parent 1000 wide, x lies between 340 plus the margin and
    // 960. In a parent too narrow for that, both limits become the left one.
    const float left = box.getMaxX() + TELEPORT_WALL_MARGIN + width / 2;
    const float right = std::max(left, parent->getContentSize().width - width / 2);
    const Vec2 destination(frand(left, right),
                           frand(lineBaseY(parent, 0), lineBaseY(parent, field->getLinesCount() - 1)));
    engine::RefPtr<EnemyUnit> self(this);
    walkingToPathPoint_ = false;
    stopMovement();
    teleport->teleportToPosition(destination, [self] { self->resolveState(); });
}

// --- Planning ----------------------------------------------------------------------------------

void EnemyUnit::setupMovementPath() {
    Node* owner = getOwner();
    Node* parent = owner ? owner->getParent() : nullptr;
    if (!parent || !battleField()) return;
    const Vec2 start = path_.empty() ? owner->getPosition() : path_.back();
    const bool mustLeave = isSmallCreature() && lineOf(parent, start.y) == 0;
    if (switchLines_) {
        if (frand() < lineSwitchChance_ || mustLeave) planLineSwitches();
    } else if (mustLeave) {
        moveSmallCreatureOffFirstLine();
    }
    if (behavior_ != EnemyUnitBehavior::GO_AND_ATTACK && path_.empty()) {
        const float rightExtent = owner->getBoundingBox().getMaxX() - owner->getPositionX();
        // Gives casters without a path a place to walk to where their right edge is inside the
        // parent. With a width of 1000 and 40 from the position to that edge, x is 960 less the
        // margin. The height is read here, after a small creature may have been moved to another
        // line.
        path_.push_back(
            {parent->getContentSize().width - rightExtent - CASTER_RIGHT_MARGIN, owner->getPositionY()});
    }
}

// Each switch adds two points: one on the current line where the unit leaves it, and one on the
// new line where it arrives. The next switch continues from the arrival point, and another is
// added only while the count is below the maximum and the chance roll succeeds.
void EnemyUnit::planLineSwitches() {
    Node* owner = getOwner();
    Node* parent = owner->getParent();
    BattleField* field = battleField();
    const int lines = field->getLinesCount();
    const bool small = isSmallCreature();
    engine::Rect box;
    const bool hasWall = wallBox(parent, box);
    const float wallRight = hasWall ? box.getMaxX() : 0;
    const float height = lineHeight(parent);

    for (int attempt = 0; attempt < MAX_PLANNING_ATTEMPTS; ++attempt) {
        const Vec2 start = path_.empty() ? owner->getPosition() : path_.back();
        const int from = lineOf(parent, start.y);
        const bool mustLeave = small && from == 0;
        // A new line other than ours, and other than the first for small creatures; with none
        // left to choose from the unit stays where it is.
        std::vector<int> eligible;
        for (int line = 0; line < lines; ++line)
            if (line != from && !(small && line == 0)) eligible.push_back(line);
        if (eligible.empty()) return;
        const int to = eligible[static_cast<std::size_t>(rand(static_cast<int>(eligible.size())))];
        // The margin at both edges keeps the height inside the line's band, so the point is not
        // counted to a neighboring line.
        const float newY = lineBaseY(parent, to) + frand(LINE_EDGE_MARGIN, height - LINE_EDGE_MARGIN);
        const Vec2 front = convertedPosition(parent, {wallRight, newY});
        const float k = static_cast<float>(std::abs(to - from));
        const float low = front.x + SWITCH_RANGE_FACTOR * k * minSwitchDistance_;
        const float high = start.x - SWITCH_RIGHT_MARGIN;
        if (low < high) {
            const float switchX = frand(low, high);
            path_.push_back({switchX, start.y});
            // The arrival lies at least the minimum distance left of the switch but not past the
            // wall, and then at most the maximum distance away. With k = 2, distances 75 and 100,
            // a switch at 800 and the front at 200, the draw is 200 to 650 and the result is
            // raised to at least 600.
            float endX = frand(front.x, switchX - k * minSwitchDistance_);
            endX = std::max(endX, switchX - k * maxSwitchDistance_);
            path_.push_back({endX, newY});
            const int planned = static_cast<int>(path_.size() / 2);
            if (planned >= maxSwitches_ || frand() >= lineSwitchChance_) return;
            continue;
        }
        // No room to switch: other units keep the path they have, but a small creature on the
        // first line tries again, as another line may offer more room.
        if (!mustLeave) return;
    }
    // No room found for a small creature on the first line: it leaves it at once.
    if (small && path_.empty() && lineOf(parent, owner->getPositionY()) == 0) moveSmallCreatureOffFirstLine();
}

void EnemyUnit::moveSmallCreatureOffFirstLine() {
    Node* owner = getOwner();
    Node* parent = owner->getParent();
    BattleField* field = battleField();
    const int lines = field->getLinesCount();
    if (lines < 2) return;  // no other line to go to
    const int line = rand(1, lines);
    const float height = lineHeight(parent);
    // The unit is placed directly, without a walk or teleport. The physics body and the
    // perspective therefore have to be brought up to date by hand below, or they would still
    // reflect the old height.
    owner->setPositionY(lineBaseY(parent, line) + frand(LINE_EDGE_MARGIN, height - LINE_EDGE_MARGIN));
    if (PhysicsComponent* physics = getPhysicsComponent()) physics->updatePhysicsFromNode();
    if (auto* perspective = getComponent<PerspectiveHandlerComponent>()) perspective->forceUpdate();
}

// --- Targets -----------------------------------------------------------------------------------

Node* EnemyUnit::getWallPartAtCurrentLine() const {
    Wall* wall = wallNode();
    return wall ? wall->getPartAtLine(getLinePosition()) : nullptr;
}

// Turns a spell's filter into targets; an empty result tells resolveCasting() to drop the spell.
// For an enemy the opposing side is the wall, so ENEMY means the wall part on its current line,
// while other teams resolve to the first ally that has a node.
std::vector<engine::RefPtr<Target>> EnemyUnit::findTargetForFilter(const TargetingFilter& filter) const {
    std::vector<engine::RefPtr<Target>> targets;
    Node* owner = getOwner();
    if (!owner) return targets;
    auto firstAlly = [this]() -> Node* {
        TeamComponent* team = getTeamComponent();
        if (!team) return nullptr;
        for (TeamComponent* ally : team->getAllies())
            if (ally && ally->getOwner()) return ally->getOwner();
        return nullptr;
    };
    switch (filter.type) {
        case TargetingFilter::POSITION:
            if (filter.team == TargetingFilter::ENEMY) {
                Node* part = getWallPartAtCurrentLine();
                BattleField* field = battleField();
                if (!part || !field || !part->getParent()) break;
                // The point is in world space. Its x comes from the wall part and its y from the
                // base of the line, and each is shifted at random by up to SPELL_POSITION_SPREAD
                // either way.
                Vec2 point = part->getParent()->convertToWorldSpace(part->getPosition());
                point.x += frand(-SPELL_POSITION_SPREAD, SPELL_POSITION_SPREAD);
                point.y = field->convertToWorldSpace({0, field->getLineYPosition(getLinePosition())}).y +
                          frand(-SPELL_POSITION_SPREAD, SPELL_POSITION_SPREAD);
                targets.emplace_back(TargetPosition::create(point));
            } else if (Node* ally = firstAlly(); ally && ally->getParent()) {
                targets.emplace_back(
                    TargetPosition::create(ally->getParent()->convertToWorldSpace(ally->getPosition())));
            }
            break;
        case TargetingFilter::NODE:
            if (Node* node = filter.team == TargetingFilter::ENEMY ? getWallPartAtCurrentLine() : firstAlly())
                targets.push_back(targetFor(node));
            break;
        case TargetingFilter::SELF:
            targets.push_back(targetFor(owner));
            break;
        case TargetingFilter::WALL:
            if (Wall* wall = wallNode())
                for (const auto& part : wall->getWallParts()) targets.push_back(targetFor(part.get()));
            break;
        case TargetingFilter::HERO:
            if (Node* hero = TagManager::getInstance().getObject<Node>(GameTags::HERO))
                targets.push_back(targetFor(hero));
            break;
        default:
            WW_ASSERT_FAIL("unknown targeting type %d", filter.type);
            break;
    }
    // targetFor() gives null for a null node, so such entries are removed and callers receive only
    // usable targets.
    targets.erase(std::remove(targets.begin(), targets.end(), nullptr), targets.end());
    return targets;
}

void EnemyUnit::stopBattle() {
    // Cleared first, so that a movement notice sent while the battle stops cannot take a point off
    // the path.
    walkingToPathPoint_ = false;
    UnitController::stopBattle();
}

}  // namespace ww
