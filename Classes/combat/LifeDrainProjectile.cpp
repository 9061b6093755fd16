/*
 * Runs a drain in two phases: the node follows the victim, then travels back to the sender.
 * launch() places the node and either waits for the start animation as its listener or goes
 * straight to drain(). Both routes meet in drain(), which applies the warhead and hands over to
 * flyBack(). There the following and listening end, and actions on the node move it, fade it and
 * remove it.
 */
#include "combat/LifeDrainProjectile.h"

#include "actions/Actions.h"
#include "app/Collections.h"
#include "base/Log.h"
#include "scene/Node.h"
#include "units/AnimationComponent.h"
#include "units/BezierMoveAction.h"
#include "units/FollowComponent.h"
#include "units/TargetNode.h"

namespace ww {

LifeDrainProjectile* LifeDrainProjectile::create() {
    return engine::makeAutoreleased<LifeDrainProjectile>();
}

void LifeDrainProjectile::setupWithDictionary(const engine::VariantMap& dictionary) {
    Projectile::setupWithDictionary(dictionary);
    startAnimation_ = dictionaryGetString(dictionary, "StartAnimation", "");
    flightAnimation_ = dictionaryGetString(dictionary, "FlightAnimation", "");
}

void LifeDrainProjectile::launch(Target* target, engine::Node* sender) {
    Projectile::launch(target, sender);
    engine::Node* node = getOwner();
    if (!node) return;
    engine::RefPtr<engine::Node> heldNode(node);
    engine::Node* victim = target ? target->getNode() : nullptr;
    if (!victim || !victim->getParent()) {
        node->removeFromParent();
        return;
    }
    // The x lies halfway between the box's centre and right edge, plus the node's width: a box
    // from 100 to 140 and a width of 10 give (120 + 140) / 2 + 10 = 140.
    const engine::Rect box = victim->getBoundingBox();
    const engine::Vec2 local((box.getMidX() + box.getMaxX()) / 2 + node->getContentSize().width,
                             box.getMidY());
    setWorldPosition(victim->getParent()->convertToWorldSpace(local));
    FollowComponent* follow = FollowComponent::create(victim);
    // Must come after the placement above, since the offset freezes the gap just set. Both
    // positions are local, so the gap is right when node and victim share a parent space.
    follow->setOffset(node->getPosition() - victim->getPosition());
    node->addComponent(follow);
    drained_ = false;
    AnimationComponent* animation = getComponent<AnimationComponent>();
    if (WW_CHECK(animation, "%s: a drain needs an animation component", __func__) &&
        WW_CHECK(animation->hasAnimation(startAnimation_), "%s: no animation %s", __func__,
                 startAnimation_.c_str())) {
        // Registered before the animation starts, so its completion cannot be missed.
        animation->addAnimationListener(this, startAnimation_);
        animation->runAnimation(startAnimation_, false, 0);
        return;
    }
    drain();
}

void LifeDrainProjectile::onAnimationStateChanged(engine::AnimationEventType event, const std::string& name,
                                                  const engine::SkeletonEvent*) {
    if (event == engine::AnimationEventType::Complete && name == startAnimation_) drain();
}

void LifeDrainProjectile::drain() {
    if (drained_) return;
    // Set before the warhead is applied, so a repeated completion, or one arriving during the hit,
    // cannot strike twice.
    drained_ = true;
    engine::RefPtr<engine::Node> heldNode(getOwner());
    Target* target = getTarget();
    // A victim that is no longer valid only skips the hit; the flight back still takes place.
    if (target && target->isValid()) applyWarHead(target->getNode(), 1.0f);
    flyBack();
}

void LifeDrainProjectile::flyBack() {
    engine::Node* node = getOwner();
    if (!node) return;
    engine::Node* sender = getSender();
    if (!sender || !sender->getParent() || !node->getParent()) {
        node->removeFromParent();
        return;
    }
    // Left in place, the follow component would compete with the move action for the node's
    // position.
    if (auto* follow = getComponent<FollowComponent>()) node->removeComponent(follow);
    AnimationComponent* animation = getComponent<AnimationComponent>();
    if (animation) {
        animation->removeAnimationListener(this, "");
        if (!flightAnimation_.empty() && animation->hasAnimation(flightAnimation_))
            animation->runAnimation(flightAnimation_, true, 0);
    }
    const engine::Vec2 from = node->getPosition();
    // Goes through world space because sender and projectile may have different parents.
    const engine::Vec2 to = node->getParent()->convertToNodeSpace(
        sender->getParent()->convertToWorldSpace(sender->getPosition()));
    // Flying from (0, 0) to (100, 50) gives the control points (30, 0) and (40, 50), so the curve
    // leaves and arrives horizontally. They are fixed here from the sender's present position.
    const engine::Vec2 control1(from.x + 0.3f * (to.x - from.x), from.y);
    const engine::Vec2 control2(to.x - 0.6f * (to.x - from.x), to.y);
    node->runAction(
        BezierMoveAction::create(FLIGHT_SECONDS, TargetNode::create(sender), control1, control2, false));
    // Runs beside the move: 0.75 + 0.2 = 0.95 seconds, so the node is removed just before the
    // one-second flight would end.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(FADE_DELAY),
                                             engine::FadeOut::create(FADE), engine::RemoveSelf::create()));
}

void LifeDrainProjectile::onRemove() {
    // The node can go before the start animation completes, so the listener is taken off here too.
    if (auto* animation = getComponent<AnimationComponent>()) animation->removeAnimationListener(this, "");
    Projectile::onRemove();
}

}  // namespace ww
