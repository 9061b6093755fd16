/*
 * Turns touches into orders for the hero: left of the wall they move him, right of it they direct
 * his weapon, and during aiming they place a spell's marker and pick its target. start measures
 * these areas from the tagged ground, wall and battlefield nodes and adds the movement and attack
 * listeners; castSpell adds a third listener when a spell must be aimed. A release on a valid
 * target hands the spell to the CastingComponent, whose didFinishSpellCasting ends the aiming.
 * stop removes the listeners, and start calls it first when control is already running.
 */
#include "combat/ActiveUnitControl.h"

#include <algorithm>

#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "app/TagManager.h"
#include "battle/BattleField.h"
#include "battle/Wall.h"
#include "battle/WallPart.h"
#include "bridges/AnalyticsService.h"
#include "combat/CastingComponent.h"
#include "combat/WeaponComponent.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "media/Sprite.h"
#include "media/SpriteBatchNode.h"
#include "media/SpriteFrameCache.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsSystem.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "units/MovementComponent.h"
#include "units/TargetNode.h"
#include "units/TargetPosition.h"

namespace ww {

namespace {

const engine::Color3B AIM_ON_UNIT{255, 0, 0};
const engine::Color3B AIM_FREE{255, 255, 255};

// Converts two opposite corners to world space, which presumes parents that are not rotated. A
// null node gives an empty box, and a node without a parent counts as already being in world
// space.
engine::Rect worldBox(const engine::Node* node) {
    if (!node) return {};
    const engine::Rect box = node->getBoundingBox();
    const engine::Node* parent = node->getParent();
    if (!parent) return box;
    const engine::Vec2 low = parent->convertToWorldSpace(box.origin);
    const engine::Vec2 high =
        parent->convertToWorldSpace(box.origin + engine::Vec2(box.size.width, box.size.height));
    return {low, engine::Size(high.x - low.x, high.y - low.y)};
}

engine::Vec2 worldPosition(const engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

// The box with its left edge moved right to x (its width shrinks by as much).
engine::Rect fromLeftEdge(const engine::Rect& box, float x) {
    return {x, box.getMinY(), box.getMaxX() - x, box.size.height};
}

}  // namespace

ActiveUnitControl* ActiveUnitControl::create() {
    return engine::makeAutoreleased<ActiveUnitControl>();
}

ActiveUnitControl::~ActiveUnitControl() {
    // The touch handlers capture a bare this, so they must be gone before the object is.
    stop();
}

// Looked up on each call and null when the hero or the component is absent, so callers test the
// result.
CastingComponent* ActiveUnitControl::casting() const {
    return findComponent<CastingComponent>(hero_.get());
}

WeaponComponent* ActiveUnitControl::weapon() const {
    return findComponent<WeaponComponent>(hero_.get());
}

void ActiveUnitControl::start(CastingDelegate* scene, engine::Node* hero) {
    if (!WW_CHECK(hero, "start: no hero")) return;
    // Must run before hero_ changes: stop unregisters from the old hero's casting component and
    // halts the old hero's weapon.
    if (started_) stop();
    started_ = true;
    scene_ = scene;
    hero_ = hero;
    if (CastingComponent* component = casting()) component->addListener(this);

    TagManager& tags = TagManager::getInstance();
    auto* groundNode = tags.getObject<engine::Node>(GameTags::GROUND);
    auto* wallNode = tags.getObject<engine::Node>(GameTags::WALL);
    const engine::Rect ground = worldBox(groundNode);
    wallBox_ = worldBox(wallNode);
    // With ground from 0 to 960 and a wall from 100 to 180, attacks start at 180 and aiming at the
    // wall's middle, 140; both areas end at 960.
    attackArea_ = fromLeftEdge(ground, wallBox_.getMaxX());
    aimingArea_ = fromLeftEdge(ground, wallBox_.getMidX());

    minY_ = MIN_Y;
    auto* field = tags.getObject<BattleField>(GameTags::BATTLE_FIELD);
    if (field) {
        // The last line's height, in world space like the touch points, is the highest the hero
        // may go.
        const float lineY = field->getLineYPosition(field->getLinesCount() - 1);
        maxY_ = field->convertToWorldSpace({0, lineY}).y;
    }
    // The listeners take their touch order from this node; with neither field nor ground,
    // makeListener uses a fixed priority.
    orderNode_ = field ? static_cast<engine::Node*>(field) : groundNode;
    setupMovementHandler();
    setupAttackHandler();
}

void ActiveUnitControl::stop() {
    if (!started_) return;
    started_ = false;
    removeMovementHandler();
    removeAttackHandler();
    removeCastingHandler();
    if (CastingComponent* component = casting()) component->removeListener(this);
    aimedSpell_ = nullptr;
    scene_ = nullptr;
}

engine::EventListenerTouchOneByOne* ActiveUnitControl::makeListener(engine::Node* orderNode) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Refuses touches until the caller puts its own handler in place.
    listener->onTouchBegan = [](engine::Touch*, engine::Event&) { return false; };
    engine::EventDispatcher& dispatcher = engine::EventDispatcher::getInstance();
    if (orderNode)
        dispatcher.addEventListenerWithSceneGraphPriority(listener, orderNode);
    else
        dispatcher.addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void ActiveUnitControl::removeListener(engine::RefPtr<engine::EventListenerTouchOneByOne>& listener) {
    if (!listener) return;
    engine::EventDispatcher::getInstance().removeEventListener(listener.get());
    listener = nullptr;
}

void ActiveUnitControl::setupMovementHandler() {
    if (movementListener_) return;
    movementListener_ = makeListener(orderNode_.get());
    movementListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event&) {
        return movementBegan(touch->getLocation());
    };
    movementListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event&) {
        movementMoved(touch->getLocation());
    };
}

void ActiveUnitControl::setupAttackHandler() {
    if (attackListener_) return;
    attackListener_ = makeListener(orderNode_.get());
    attackListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event&) {
        return attackBegan(touch->getLocation());
    };
    attackListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event&) {
        attackMoved(touch->getLocation());
    };
    attackListener_->onTouchEnded = [this](engine::Touch*, engine::Event&) { attackEnded(); };
    // A cancelled touch must stop the weapon too, or it would go on attacking with no finger down.
    attackListener_->onTouchCancelled = [this](engine::Touch*, engine::Event&) { attackEnded(); };
}

void ActiveUnitControl::removeMovementHandler() {
    removeListener(movementListener_);
}

void ActiveUnitControl::removeAttackHandler() {
    if (!attackListener_) return;
    removeListener(attackListener_);
    // With the listener gone no touch end will arrive, so a running attack is stopped here.
    if (WeaponComponent* component = weapon()) component->stopAttack();
}

void ActiveUnitControl::moveHeroTo(float y) {
    MovementComponent* movement = findComponent<MovementComponent>(hero_.get());
    if (!movement) return;
    // The hero keeps his x and changes only his height. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp does not allow.
    movement->moveToPosition({worldPosition(hero_.get()).x, std::clamp(y, minY_, std::max(minY_, maxY_))});
}

bool ActiveUnitControl::movementBegan(const engine::Vec2& point) {
    // Touches on the wall itself are claimed neither here nor by attackBegan.
    if (!hero_ || point.x >= wallBox_.getMinX()) return false;
    moveHeroTo(point.y);
    return true;
}

void ActiveUnitControl::movementMoved(const engine::Vec2& point) {
    if (!hero_) return;
    const engine::Vec2 current = worldPosition(hero_.get());
    // A drag subtracts MOVE_TOUCH_OFFSET from the finger's height, while the first touch uses the
    // height as it is. Clamping comes before the distance test, so a finger beyond the edge gives
    // no new orders to a hero already standing there.
    const float y = std::clamp(point.y - MOVE_TOUCH_OFFSET, minY_, std::max(minY_, maxY_));
    // Both points share x, so this is the squared height difference: a step of 3 is compared as 9.
    if (engine::Vec2(current.x, y).distanceSquared(current) < MIN_MOVE_SQUARED) return;
    moveHeroTo(y);
}

void ActiveUnitControl::attackAt(const engine::Vec2& point) {
    WeaponComponent* component = weapon();
    if (!component) return;
    // The target is a fixed point, so each movement of the finger needs a new one.
    component->setTarget(TargetPosition::create(point));
    component->attack();
}

bool ActiveUnitControl::attackBegan(const engine::Vec2& point) {
    CastingComponent* component = casting();
    // Refusing while a spell is cast or aimed keeps the weapon from attacking with the touch meant
    // for the spell.
    if (!hero_ || (component && component->isCasting()) || isAiming() || point.x <= attackArea_.getMinX())
        return false;
    attackAt(point);
    return true;
}

void ActiveUnitControl::attackMoved(const engine::Vec2& point) {
    // Once claimed, a touch is followed wherever it goes; the tests of attackBegan are not
    // repeated.
    attackAt(point);
}

void ActiveUnitControl::attackEnded() {
    if (WeaponComponent* component = weapon()) component->stopAttack();
}

// castSpell does not make this check itself, so callers that depend on it ask first.
bool ActiveUnitControl::canCastSpell(Spell* spell) const {
    CastingComponent* component = casting();
    return spell && component && component->ownsSpell(spell) && spell->isReady();
}

void ActiveUnitControl::beginCast(Spell* spell, Target* target) {
    // The scene hears of the start before castSpell runs, so the notice precedes whatever the cast
    // sets off.
    if (scene_) scene_->didStartSpellCasting();
    if (CastingComponent* component = casting()) component->castSpell(spell, target);
}

// Spells on the hero or the wall have known targets and are cast at once; other types wait for the
// player to aim.
void ActiveUnitControl::castSpell(Spell* spell) {
    if (!spell || !hero_) return;
    switch (spell->getTargetingType()) {
        case Spell::TYPE_SELF:
            if (scene_) scene_->didStartSpellCasting();
            if (CastingComponent* component = casting())
                component->castSpell(spell, TargetNode::create(hero_.get()));
            break;
        case Spell::TYPE_WALL: {
            std::vector<engine::RefPtr<Target>> targets;
            // Each wall part becomes a target of its own. Without a wall the list stays empty and
            // the cast still goes ahead.
            if (auto* wall = TagManager::getInstance().getObject<Wall>(GameTags::WALL))
                for (const auto& part : wall->getWallParts())
                    targets.emplace_back(TargetNode::create(part.get()));
            if (scene_) scene_->didStartSpellCasting();
            if (CastingComponent* component = casting()) component->castSpell(spell, targets);
            break;
        }
        default:
            setupCastingHandler(spell);
            break;
    }
}

void ActiveUnitControl::setupCastingHandler(Spell* spell) {
    // Set before the guard, so a spell chosen during aiming takes over the listener already there.
    aimedSpell_ = spell;
    if (castingListener_) return;
    const std::string frame = spell->getAimFrameName();
    engine::SpriteFrame* spriteFrame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    WW_CHECK(spriteFrame, "no aim marker frame %s", frame.c_str());
    // A missing frame is reported and replaced by an empty sprite, because aimingBegan refuses
    // touches without a marker.
    aimSprite_ = spriteFrame ? engine::Sprite::createWithSpriteFrame(spriteFrame) : engine::Sprite::create();
    // Time slows only while a unit is to be picked. aimingEnded restores it once a unit is hit,
    // abortCasting when the player gives up.
    if (spell->getTargetingType() == Spell::TYPE_NODE)
        engine::Director::getInstance().setTimeScale(AIMING_TIME_SCALE);
    castingListener_ = makeListener(orderNode_.get());
    castingListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event&) {
        return aimingBegan(touch->getLocation());
    };
    castingListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event&) {
        aimingMoved(touch->getLocation());
    };
    castingListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event&) {
        aimingEnded(touch->getLocation());
    };
    // A cancelled touch counts as a release and can cast the spell at its last point.
    castingListener_->onTouchCancelled = [this](engine::Touch* touch, engine::Event&) {
        aimingEnded(touch->getLocation());
    };
}

// Copes with a listener or marker already gone, so it can be called when nothing is being aimed.
// The time scale is left to the callers.
void ActiveUnitControl::removeCastingHandler() {
    removeListener(castingListener_);
    if (aimSprite_) aimSprite_->removeFromParent();
    aimSprite_ = nullptr;
}

// Pulls a point outside the area to its nearest edge: with an area from x 140 to 960, x 100
// becomes 140.
engine::Vec2 ActiveUnitControl::clampToAimingArea(const engine::Vec2& point) const {
    return {std::clamp(point.x, aimingArea_.getMinX(), aimingArea_.getMaxX()),
            std::clamp(point.y, aimingArea_.getMinY(), aimingArea_.getMaxY())};
}

engine::Node* ActiveUnitControl::unitAt(const engine::Vec2& point) const {
    PhysicsComponent* hit = PhysicsSystem::getInstance().queryHit(point);
    return hit ? hit->getOwner() : nullptr;
}

bool ActiveUnitControl::aimingBegan(const engine::Vec2& point) {
    // A marker with a parent means another finger is already aiming, so a second touch is refused.
    if (!aimSprite_ || aimSprite_->getParent() || point.x <= aimingArea_.getMinX()) return false;
    engine::Node* layer = TagManager::getInstance().getObject<engine::Node>(GameTags::GROUND_EFFECTS);
    // A batched mark layer draws only its own sheet: a marker of another sheet goes beside it.
    auto* batch = dynamic_cast<engine::SpriteBatchNode*>(layer);
    if (batch && batch->getTexture() != aimSprite_->getTexture()) layer = batch->getParent();
    if (!layer) layer = orderNode_.get();
    if (!layer) return false;
    // The test above has kept x beyond the left edge; only the height is clamped here.
    const engine::Vec2 clamped(point.x, std::clamp(point.y, aimingArea_.getMinY(), aimingArea_.getMaxY()));
    aimSprite_->setPosition(layer->convertToNodeSpace(clamped));
    // Having a parent is what marks the aim as under way for aimingMoved and for further touches.
    layer->addChild(aimSprite_.get());
    return true;
}

void ActiveUnitControl::aimingMoved(const engine::Vec2& point) {
    if (!aimSprite_ || !aimSprite_->getParent()) return;
    engine::Node* layer = aimSprite_->getParent();
    engine::Vec2 aim = clampToAimingArea(point);
    if (aimedSpell_ && aimedSpell_->getTargetingType() == Spell::TYPE_NODE) {
        engine::Node* unit = unitAt(aim);
        aimSprite_->setColor(unit ? AIM_ON_UNIT : AIM_FREE);
        // Over a unit the marker snaps to the unit's position instead of staying under the finger.
        if (unit) aim = worldPosition(unit);
    }
    aimSprite_->setPosition(layer->convertToNodeSpace(aim));
}

void ActiveUnitControl::aimingEnded(const engine::Vec2& point) {
    if (!aimedSpell_) return;
    const engine::Vec2 aim = clampToAimingArea(point);
    engine::RefPtr<Target> target;
    if (aimedSpell_->getTargetingType() == Spell::TYPE_POSITION) {
        // A position spell accepts any release, since the point was clamped into the area; the
        // other branch needs a unit under it.
        target = TargetPosition::create(aim);
    } else if (engine::Node* unit = unitAt(aim)) {
        target = TargetNode::create(unit);
        engine::Director::getInstance().setTimeScale(1.0f);
    }
    // Taken off even when nothing was hit, because aimingBegan accepts a new touch only while the
    // marker has no parent.
    if (aimSprite_) aimSprite_->removeFromParent();
    if (!target) return;  // aiming stays on for another try
    // castSpell may lead to didFinishSpellCasting, which clears aimedSpell_; this reference keeps
    // the spell for the analytics event below.
    engine::RefPtr<Spell> spell = aimedSpell_;
    postEvent(GameEvents::CAST_SPELL, spell.get());
    beginCast(spell.get(), target.get());
    AnalyticsService::getInstance().sendEvent(ANALYTICS_CATEGORY, ANALYTICS_USE_SPELL, spell->getName(),
                                              spell->getLevel());
}

// The time scale needs no care here: aimingEnded has reset it before casting at a unit.
void ActiveUnitControl::didFinishSpellCasting() {
    removeCastingHandler();
    aimedSpell_ = nullptr;
}

void ActiveUnitControl::abortCasting() {
    // Must come before the clean-up, which clears the listener and the spell this test reads.
    if (castingListener_ && aimedSpell_ && aimedSpell_->getTargetingType() == Spell::TYPE_NODE)
        engine::Director::getInstance().setTimeScale(1.0f);
    removeCastingHandler();
    aimedSpell_ = nullptr;
}

}  // namespace ww
