/*
 * Moves a grenade along a straight ground line and adds a bounce height on top of it, with the
 * shadow following the line itself. launch fixes the start, the flight vector and the flight time,
 * and update turns elapsed time into a share of the flight. The fuse is a separate action on the
 * node, so explode first completes a flight that the updates have not finished.
 */
#include "combat/GrenadeProjectile.h"

#include <cmath>

#include "actions/Actions.h"
#include "app/Collections.h"
#include "base/Log.h"
#include "scene/Node.h"
#include "units/AnimationComponent.h"
#include "units/PerspectiveHandlerComponent.h"

namespace ww {

GrenadeProjectile* GrenadeProjectile::create() {
    return engine::makeAutoreleased<GrenadeProjectile>();
}

GrenadeProjectile::GrenadeProjectile() = default;

GrenadeProjectile::~GrenadeProjectile() = default;

void GrenadeProjectile::setupWithDictionary(const engine::VariantMap& dictionary) {
    Projectile::setupWithDictionary(dictionary);
    const engine::Variant shadow = getValueForKeyPath(dictionary, "Shadow");
    shadowPrefab_ = shadow.isNull() ? nullptr : Prefab::create(shadow);
    flightAnimation_ = dictionaryGetString(dictionary, "FlightAnimation", "");
    standAnimation_ = dictionaryGetString(dictionary, "StandAnimation", "");
}

// Each bounce maps its part of the flight to f from 0 to 1, eases it to e and puts it through 4e(1
// − e), which is 0 at both ends and 1 in the middle. So d = 0.35 gives 100, d = 0.8 about 30 and d
// = 0.95 about 8, while 0.7 and 1 touch the ground.
float GrenadeProjectile::heightAt(float d) {
    float f = 1;
    float peak = 8;
    if (d < 0.7f) {
        f = d / 0.7f;
        peak = 100;
    } else if (d < 0.9f) {
        f = (d - 0.7f) / 0.2f;
        peak = 30;
    } else if (d < 1) {
        f = (d - 0.9f) / 0.1f;
    }
    const float rising = std::pow(f, EASING_RATE);
    const float e = rising / (rising + std::pow(1 - f, EASING_RATE));
    return 4 * peak * e * (1 - e);
}

void GrenadeProjectile::launch(Target* target, engine::Node* sender) {
    Projectile::launch(target, sender);
    engine::Node* node = getOwner();
    if (!node || !target) return;
    engine::RefPtr<engine::Node> heldNode(node);
    // The grenade sets its own depth while it flies.
    if (auto* perspective = getComponent<PerspectiveHandlerComponent>()) perspective->setUpdateZOrder(false);
    engine::Node* thrower = getSender();
    start_ = thrower ? getSenderMuzzlePosition(thrower) : getWorldPosition();
    setWorldPosition(start_);
    flight_ = target->getPosition() - start_;
    flightTime_ = flight_.length() / FLIGHT_SPEED;
    elapsed_ = 0;
    flying_ = true;
    // The fuse counts from the throw: a flight of 1400 takes 2 seconds, so the grenade goes off
    // after 2.7.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(flightTime_ + EXPLODE_DELAY),
                                             engine::CallFunc::create([this] { explode(); })));
    node->setLocalZOrder(static_cast<int>(-start_.y));
    if (shadowPrefab_ && node->getParent()) {
        shadow_ = shadowPrefab_->instantiate();
        if (shadow_) {
            shadow_->setOpacity(0);
            shadow_->setPosition(node->getParent()->convertToNodeSpace(start_));
            shadow_->setLocalZOrder(SHADOW_Z_ORDER);
            node->getParent()->addChild(shadow_.get());
            shadow_->runAction(
                engine::Sequence::create(engine::DelayTime::create(FADE), engine::FadeIn::create(FADE)));
        }
    }
    auto* animation = getComponent<AnimationComponent>();
    if (!flightAnimation_.empty() && animation && animation->hasAnimation(flightAnimation_))
        animation->runAnimation(flightAnimation_, true, 0);
    // A throw of no length is landed here instead of waiting for the next frame; update takes d as
    // 1 and so does not divide by 0.
    if (flightTime_ <= 0) update(0);
}

void GrenadeProjectile::update(float dt) {
    if (!flying_ || !getOwner()) return;
    elapsed_ += dt;
    float d = flightTime_ > 0 ? elapsed_ / flightTime_ : 1;
    if (d >= 1) {
        d = 1;
        land();
    }
    const float height = heightAt(d);
    const engine::Vec2 ground = start_ + flight_ * d;
    setWorldPosition(ground + engine::Vec2(0, height));
    // Depth comes from the point on the ground, not from the raised position, so a bounce does not
    // push the grenade behind other nodes.
    getOwner()->setLocalZOrder(static_cast<int>(-ground.y));
    if (shadow_ && shadow_->getParent()) {
        shadow_->setPosition(shadow_->getParent()->convertToNodeSpace(ground));
        // The shadow shrinks as the grenade rises: 0.4 of full size at height 100, full size on
        // the ground.
        shadow_->setScale(1 - 0.006f * height);
    }
}

void GrenadeProjectile::land() {
    flying_ = false;
    auto* animation = getComponent<AnimationComponent>();
    if (!animation) return;
    if (!standAnimation_.empty() && animation->hasAnimation(standAnimation_))
        animation->runAnimation(standAnimation_, true, 0);
    else
        animation->stopAllAnimations();
}

void GrenadeProjectile::explode() {
    engine::Node* node = getOwner();
    if (!node) return;
    engine::RefPtr<engine::Node> heldNode(node);
    // Uses up the remaining flight time before the position is read for the hit object.
    if (flying_) update(flightTime_ - elapsed_);
    if (WW_CHECK(getHitObject(), "%s: a grenade needs a hit object", __func__))
        releaseObject(getHitObject(), getWorldPosition());
    node->runAction(engine::Sequence::create(engine::FadeOut::create(FADE), engine::RemoveSelf::create()));
    if (shadow_) {
        // A fade-in still running on the shadow would work against the fade-out.
        shadow_->stopAllActions();
        shadow_->runAction(
            engine::Sequence::create(engine::FadeOut::create(FADE), engine::RemoveSelf::create()));
    }
}

}  // namespace ww
