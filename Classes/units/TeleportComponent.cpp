/*
 * Runs a teleport as a small state machine: teleportToPosition stores the destination and
 * callback, shows the first blink and plays the unit's animation, whose events then drive the move
 * and the finish. Three flags carry the state: one for a running teleport, one for the listener
 * being registered, one for the move being done. When no animation can be played, the same two
 * steps, doTeleport and didFinishTeleportation, run directly inside the call.
 */
#include "units/TeleportComponent.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/AudioHandler.h"
#include "entity/Prefab.h"
#include "physics/PhysicsComponent.h"
#include "scene/Node.h"
#include "units/AnimationComponent.h"

namespace ww {

TeleportComponent* TeleportComponent::create() {
    auto* component = engine::makeAutoreleased<TeleportComponent>();
    component->setName(COMPONENT_NAME);
    return component;
}

TeleportComponent::~TeleportComponent() {
    stopListening();
}

void TeleportComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    auto blink = dictionary.find("Blink");
    if (blink == dictionary.end()) return;
    Prefab* prefab = Prefab::create(blink->second);
    WW_CHECK(prefab, "the \"Blink\" of a teleport is not a prefab");
    setBlinkPrefab(prefab);
}

void TeleportComponent::setBlinkPrefab(Prefab* prefab) {
    blinkPrefab_ = prefab;
}

void TeleportComponent::onRemove() {
    abortTeleporting();
    BaseComponent::onRemove();
}

void TeleportComponent::teleportToPosition(const engine::Vec2& destination, Callback callback) {
    // The old callback is dropped, not called, and the old listener is taken off before the state
    // below is overwritten.
    if (teleporting_) abortTeleporting();
    destination_ = destination;
    callback_ = std::move(callback);
    teleporting_ = true;
    moved_ = false;
    // Has to come before the move, because the blink is placed at the unit's current position.
    instantiateBlinkWithAnimation(DISAPPEAR_ANIMATION);
    AnimationComponent* animation = getComponent<AnimationComponent>();
    const char* name = AnimationComponent::TELEPORT_ANIMATION_NAME;
    if (animation && animation->hasAnimation(name)) {
        animation->addAnimationListener(this, name);
        listening_ = true;
        // Set before runAnimation, so that a Start sent from inside that call already finds the
        // flags in place.
        awaitingStart_ = true;
        if (animation->runAnimation(name, false, AnimationComponent::TELEPORT_TRACK)) return;
        stopListening();
    }
    doTeleport();
    didFinishTeleportation();
}

// Leaves the unit where it is: at the old place before the move, at the destination after it.
void TeleportComponent::abortTeleporting() {
    callback_ = nullptr;
    stopListening();
    teleporting_ = false;
}

void TeleportComponent::onAnimationStateChanged(engine::AnimationEventType event, const std::string&,
                                                const engine::SkeletonEvent*) {
    if (!teleporting_ || !listening_) return;
    if (event == engine::AnimationEventType::Start) {
        awaitingStart_ = false;
        return;
    }
    if (awaitingStart_) return;
    switch (event) {
        case engine::AnimationEventType::Event:
            // Whichever keyed event comes first moves the unit, as its name is not looked at;
            // later ones find moved_ set.
            if (!moved_) doTeleport();
            break;
        case engine::AnimationEventType::Complete:
        case engine::AnimationEventType::End: {
            engine::RefPtr<TeleportComponent> keepAlive(this);
            // Comes before the callback, which may start a new teleport: stopping afterwards would
            // take off the new listener. It also makes an End that follows Complete fall out at
            // the first check.
            stopListening();
            if (!moved_) doTeleport();
            didFinishTeleportation();
            break;
        }
        default:
            break;
    }
}

void TeleportComponent::doTeleport() {
    moved_ = true;
    engine::Node* owner = getOwner();
    if (!owner) return;
    owner->setPosition(destination_);
    if (PhysicsComponent* physics = getComponent<PhysicsComponent>()) physics->updatePhysicsFromNode();
    instantiateBlinkWithAnimation(APPEAR_ANIMATION);
    AudioHandler::getInstance()->playEffect(TELEPORT_SOUND);
}

void TeleportComponent::didFinishTeleportation() {
    teleporting_ = false;
    Callback callback = std::move(callback_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    callback_ = nullptr;
    if (callback) callback();
}

engine::Node* TeleportComponent::instantiateBlinkWithAnimation(const std::string& name) {
    engine::Node* owner = getOwner();
    engine::Node* parent = owner ? owner->getParent() : nullptr;
    if (!blinkPrefab_ || !parent) return nullptr;
    engine::Node* blink = blinkPrefab_->instantiate();
    if (!WW_CHECK(blink, "the blink of a teleport cannot be built")) return nullptr;
    blink->setPosition(owner->getPositionX(), owner->getPositionY() - 1);
    parent->addChild(blink);
    AnimationComponent* animation = findComponent<AnimationComponent>(blink);
    // A negative duration means the animation cannot be played, and the blink just added is
    // removed again; 0 is accepted.
    const float duration = animation ? animation->getAnimationDuration(name) : -1;
    if (!WW_CHECK(duration >= 0, "the blink has no animation %s", name.c_str())) {
        blink->removeFromParent();
        return nullptr;
    }
    animation->runAnimation(name, false, 0);
    blink->runAction(
        engine::Sequence::create(engine::DelayTime::create(duration), engine::RemoveSelf::create()));
    return blink;
}

void TeleportComponent::stopListening() {
    if (!listening_) return;
    listening_ = false;
    if (AnimationComponent* animation = getComponent<AnimationComponent>())
        animation->removeAnimationListener(this, AnimationComponent::TELEPORT_ANIMATION_NAME);
}

}  // namespace ww
