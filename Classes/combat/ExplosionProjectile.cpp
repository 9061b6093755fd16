/*
 * Deals the blast's damage in one pass, then keeps the node only as long as there is something to
 * show. The dictionary fills the attributes and fields; launch moves the node to the target,
 * starts the animation, schedules the ground trail and hits the bodies in the box. The animation's
 * completion, the trail when nothing animates, or launch itself when there is neither leads to
 * finish, where finished_ lets just the first call through. The shake handler is static state
 * shared by all explosions.
 */
#include "combat/ExplosionProjectile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actions/Actions.h"
#include "app/AnimationsExtension.h"
#include "app/Collections.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "battle/GameScene.h"
#include "combat/EffectsComponent.h"
#include "entity/InfoComponent.h"
#include "media/Animate.h"
#include "media/FrameAnimation.h"
#include "media/Sprite.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsSystem.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "units/AnimationComponent.h"
#include "units/HealthComponent.h"
#include "units/KnockbackAction.h"
#include "units/PerspectiveHandlerComponent.h"
#include "units/TeamComponent.h"

namespace ww {

namespace {

void shakeRunningBattle(float amplitude, float rotation, float duration) {
    if (auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance().getRunningScene()))
        scene->shake(amplitude, rotation, duration);
}

ExplosionProjectile::ShakeHandler& shakeHandler() {
    static ExplosionProjectile::ShakeHandler handler = shakeRunningBattle;
    return handler;
}

}  // namespace

// An empty handler puts the default back, so launch can call the stored function without testing
// it; calling an empty std::function would throw.
void ExplosionProjectile::setShakeHandler(ShakeHandler handler) {
    shakeHandler() = handler ? std::move(handler) : ShakeHandler(shakeRunningBattle);
}

void ExplosionProjectile::resetShakeHandler() {
    shakeHandler() = shakeRunningBattle;
}

ExplosionProjectile* ExplosionProjectile::create() {
    return engine::makeAutoreleased<ExplosionProjectile>();
}

ExplosionProjectile::ExplosionProjectile() = default;

ExplosionProjectile::~ExplosionProjectile() = default;

// setupWithDictionary and hitBodies use these three attributes without a null check, so they have
// to be registered before either runs.
bool ExplosionProjectile::init() {
    Projectile::init();
    registerAttribute("Width", Attribute::create(0));
    registerAttribute("Height", Attribute::create(0));
    Attribute* damping = Attribute::create(0);
    damping->setMinValue(0);
    damping->setMaxValue(1);
    registerAttribute("Damping", damping);
    return true;
}

void ExplosionProjectile::setupWithDictionary(const engine::VariantMap& dictionary) {
    Projectile::setupWithDictionary(dictionary);
    Attribute* width = getAttribute("Width");
    Attribute* height = getAttribute("Height");
    // Radius wins over Width and Height: a Radius of 50 makes both 100, and the other two keys are
    // then not read. Without it, a missing key keeps the attribute's present base value.
    if (dictionary.count("Radius")) {
        const float diameter = 2 * dictionaryGetFloat(dictionary, "Radius", 0);
        width->setBaseValue(diameter);
        height->setBaseValue(diameter);
    } else {
        width->setBaseValue(dictionaryGetFloat(dictionary, "Width", width->getBaseValue()));
        height->setBaseValue(dictionaryGetFloat(dictionary, "Height", height->getBaseValue()));
    }
    Attribute* damping = getAttribute("Damping");
    damping->setBaseValue(
        std::clamp(dictionaryGetFloat(dictionary, "Damping", damping->getBaseValue()), 0.0f, 1.0f));
    animation_ = dictionaryGetString(dictionary, "Animation", "");
    animationDuration_ = dictionaryGetFloat(dictionary, "AnimationDuration", 0);
    trailDelay_ = dictionaryGetFloat(dictionary, "TrailDelay", DEFAULT_TRAIL_DELAY);
    const engine::Variant trail = getValueForKeyPath(dictionary, "GroundTrail");
    groundTrail_ = trail.isNull() ? nullptr : Prefab::create(trail);
    leaveOnGround_ = dictionaryGetBool(dictionary, "LeaveOnGround", false);
    shakeStrength_ = dictionaryGetFloat(dictionary, "ShakeStrength", 0);
}

// Falls in a straight line from 1 at the centre to 1 − damping at the radius and stays flat beyond
// it. With radius 100 and damping 0.5, distance 50 gives 0.75 and distance 300 gives 0.5. A radius
// of 0 gives 1, which also avoids the division.
float ExplosionProjectile::falloff(float distance, float radius, float damping) {
    const float share = radius > 0 ? std::min(distance / radius, 1.0f) : 0.0f;
    return 1 - damping * share;
}

void ExplosionProjectile::launch(Target* target, engine::Node* sender) {
    Projectile::launch(target, sender);
    engine::Node* node = getOwner();
    if (!node || !target) return;
    // The blast may remove its own node below; keep both alive to the end of the launch.
    engine::RefPtr<engine::Node> heldNode(node);
    engine::RefPtr<ExplosionProjectile> heldSelf(this);
    const engine::Vec2 centre = target->getPosition();
    setWorldPosition(centre);
    if (auto* perspective = getComponent<PerspectiveHandlerComponent>()) perspective->forceUpdate();

    float duration = 0;
    // Comes before the trail is scheduled because it fills in duration. When no animation plays,
    // duration stays 0 and so does the trail's delay.
    animating_ = playAnimation(duration);
    // TrailDelay is a share of the animation's time, not seconds: 0.3 of a 2-second animation
    // leaves the mark after 0.6 seconds.
    if (groundTrail_) {
        node->runAction(engine::Sequence::create(engine::DelayTime::create(duration * trailDelay_),
                                                 engine::CallFunc::create([this] { leaveTrail(); })));
    }
    hitBodies(centre);
    // With a trail but no animation the node has to stay, as the trail's action runs on it;
    // leaveTrail then calls finish.
    if (!animating_ && !groundTrail_) finish();

    // Strength 1 shakes with amplitude 25, rotation 2.1 and duration 0.5. The constant parts would
    // shake the screen even at strength 0, so that case is filtered out here.
    const float strength = shakeStrength_;
    if (strength > EPSILON)
        shakeHandler()(15 * strength + 10, 1.5f * strength + 0.6f, 0.2f * strength + 0.3f);
}

// A skeleton is preferred to sprite frames. Its completion arrives through
// onAnimationStateChanged, while sprite frames end with a callback in their action sequence. A
// false result tells launch that no completion will come.
bool ExplosionProjectile::playAnimation(float& duration) {
    if (animation_.empty()) return false;
    engine::Node* node = getOwner();
    AnimationComponent* animation = getComponent<AnimationComponent>();
    if (animation && animation->getSkeleton()) {
        if (!WW_CHECK(animation->hasAnimation(animation_), "%s: no animation %s", __func__,
                      animation_.c_str()))
            return false;
        // Listening starts before the animation does, so its completion cannot be missed.
        animation->addAnimationListener(this, animation_);
        animation->runAnimation(animation_, false, 0);
        duration = animation->getAnimationDuration(animation_);
        return true;
    }
    if (dynamic_cast<engine::Sprite*>(node)) {
        engine::FrameAnimation* frames = AnimationsExtension::getAnimation(animation_, animationDuration_);
        if (!frames) return false;
        duration = animationDuration_ > 0 ? animationDuration_ : frames->getDuration();
        node->runAction(engine::Sequence::create(engine::Animate::create(frames),
                                                 engine::CallFunc::create([this] { finish(); })));
        return true;
    }
    WW_ASSERT_FAIL("%s: animation %s needs a skeleton or a sprite", __func__, animation_.c_str());
    return false;
}

void ExplosionProjectile::hitBodies(const engine::Vec2& centre) {
    engine::Node* node = getOwner();
    const TeamComponent* ownTeam = getComponent<TeamComponent>();
    // A blast without a team counts as team -1; units without a team component are hit whatever
    // the blast's team is.
    const int team = ownTeam ? ownTeam->getTeamNumber() : -1;
    const float width = getAttribute("Width")->getValue();
    const float height = getAttribute("Height")->getValue();
    const float baseRadius = std::max(width, height) / 2;
    float scale = 1;
    float damping = getAttribute("Damping")->getValue();
    if (!WW_CHECK(baseRadius > 0, "%s: an explosion without a size", __func__)) {
        damping = 0;
    } else if (engine::Node* sender = getSender()) {
        if (auto* effects = findComponent<EffectsComponent>(sender)) {
            if (Attribute* splash = effects->getAttribute(SPLASH_RADIUS)) {
                // The sender's statistic works as a calculator: the blast's own radius goes in as
                // the base and getValue gives the final one. If 100 comes back as 150, scale is
                // 1.5 and a box 200 wide is queried 300 wide. The base written here stays on the
                // sender afterwards.
                splash->setBaseValue(baseRadius);
                scale = splash->getValue() / baseRadius;
            }
            if (Attribute* splash = effects->getAttribute(SPLASH_DAMPING)) {
                splash->setMinValue(0);
                splash->setMaxValue(1);
                splash->setBaseValue(damping);
                damping = splash->getValue();
            }
        }
    }
    const float radius = baseRadius * scale;
    const auto bodies =
        PhysicsSystem::getInstance().queryAABBWithDistance(centre, {width * scale, height * scale});
    // Held first: a hit may kill a unit and remove others with it.
    std::vector<std::pair<engine::RefPtr<engine::Node>, float>> units;
    for (const auto& body : bodies) {
        engine::Node* unit = body.component ? body.component->getOwner() : nullptr;
        if (unit && unit != node) units.emplace_back(unit, body.distance);
    }
    for (const auto& [unit, distance] : units) {
        // An earlier hit in this loop may have taken this unit out of the scene.
        if (!unit->getParent()) continue;
        const TeamComponent* unitTeam = findComponent<TeamComponent>(unit.get());
        if (unitTeam && unitTeam->getTeamNumber() == team) continue;
        const float multiplier = falloff(distance, radius, damping);
        applyWarHead(unit.get(), multiplier);
        // The warhead may have removed the unit, so its parent is checked again before it is used
        // for the conversion.
        const engine::Vec2 position = unit->getParent()
                                          ? unit->getParent()->convertToWorldSpace(unit->getPosition())
                                          : unit->getPosition();
        // Units level with the centre or left of it take the hit but are not flung.
        if (position.x > centre.x) knockBack(unit.get(), multiplier);
    }
}

void ExplosionProjectile::knockBack(engine::Node* unit, float multiplier) const {
    if (shakeStrength_ < KNOCKBACK_MIN_STRENGTH || !unit->getParent()) return;
    const InfoComponent* info = findComponent<InfoComponent>(unit);
    if (!info || !info->containsValue(FLIGHT_ON_EXPLOSION)) return;
    // A body still flying off after its death, or a wall part, stays where it is.
    const HealthComponent* health = findComponent<HealthComponent>(unit);
    if (health && health->isDead()) return;
    const PhysicsComponent* physics = findComponent<PhysicsComponent>(unit);
    if (physics && physics->isStatic()) return;
    // At strength 1 and multiplier 1 the flight is 60 to 90 long and lasts 0.18 to 0.27 seconds.
    // The time grows with the distance, so the average speed is the same for short and long
    // flights.
    const float distance =
        frand(0.8f, 1.2f) * KNOCKBACK_DISTANCE * (0.5f * shakeStrength_ + 0.5f) * multiplier;
    // An earlier knockback is stopped first, so that two blasts do not move the unit at the same
    // time.
    unit->stopAllActionsByTag(KnockbackAction::KNOCKBACK_TAG);
    unit->runAction(KnockbackAction::create(distance, distance * KNOCKBACK_SECONDS_PER_PIXEL));
}

void ExplosionProjectile::leaveTrail() {
    engine::Node* node = getOwner();
    if (!node || !groundTrail_) return;
    engine::RefPtr<engine::Node> heldNode(node);
    const engine::Vec2 world = getWorldPosition();
    engine::Node* ground = TagManager::getInstance().getObject<engine::Node>(GameTags::GROUND_EFFECTS);
    if (!ground) ground = node->getParent();
    if (engine::Node* trail = ground ? groundTrail_->instantiate() : nullptr) {
        trail->setPosition(ground->convertToNodeSpace(world));
        trail->addComponent(PerspectiveHandlerComponent::create(false));
        ground->addChild(trail);
        // The prefab's own scale is read before it is set to 0, because the growth has to end at
        // it. The actions run on the mark's node, so it goes on fading after the explosion's node
        // has gone.
        const float scale = trail->getScale();
        trail->setScale(0);
        trail->setOpacity(0);
        trail->runAction(engine::ScaleTo::create(0.15f, scale));
        trail->runAction(engine::Sequence::create(engine::FadeIn::create(0.2f),
                                                  engine::FadeOut::create(GROUND_FADE),
                                                  engine::RemoveSelf::create()));
    }
    if (!animating_) finish();
}

void ExplosionProjectile::onAnimationStateChanged(engine::AnimationEventType event,
                                                  const std::string& animationName,
                                                  const engine::SkeletonEvent*) {
    if (event == engine::AnimationEventType::Complete && animationName == animation_) finish();
}

void ExplosionProjectile::finish() {
    if (finished_) return;
    finished_ = true;
    engine::Node* node = getOwner();
    if (!node) return;
    engine::RefPtr<engine::Node> heldNode(node);
    if (auto* animation = getComponent<AnimationComponent>()) animation->removeAnimationListener(this, "");
    engine::Node* ground =
        leaveOnGround_ ? TagManager::getInstance().getObject<engine::Node>(GameTags::COMMON_GROUND_EFFECTS)
                       : nullptr;
    if (!ground || !node->getParent()) {
        node->removeFromParent();
        return;
    }
    // The position has to be read while the node still has its old parent; it is then converted
    // into the space of the new one.
    const engine::Vec2 world = getWorldPosition();
    node->stopAllActions();
    node->removeFromParent();
    node->setPosition(ground->convertToNodeSpace(world));
    ground->addChild(node);
    node->unscheduleUpdate();
    node->runAction(
        engine::Sequence::create(engine::FadeOut::create(GROUND_FADE), engine::RemoveSelf::create()));
}

// The node can be removed before finish has run, so the listener is taken off here as well.
void ExplosionProjectile::onRemove() {
    if (auto* animation = getComponent<AnimationComponent>()) animation->removeAnimationListener(this, "");
    Projectile::onRemove();
}

}  // namespace ww
