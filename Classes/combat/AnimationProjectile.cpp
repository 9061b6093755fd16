/*
 * Plays a one-shot animation at the target point and lets that animation decide when the spawn
 * object appears. Launch places the node, clears the two progress flags and registers as listener
 * before starting the animation; the state callbacks then lead to release and complete. Every
 * normal end goes through complete, which also takes the node out of the scene.
 */
#include "combat/AnimationProjectile.h"

#include "app/Collections.h"
#include "base/Log.h"
#include "scene/Node.h"
#include "units/AnimationComponent.h"
#include "units/PerspectiveHandlerComponent.h"

namespace ww {

AnimationProjectile* AnimationProjectile::create() {
    return engine::makeAutoreleased<AnimationProjectile>();
}

void AnimationProjectile::setupWithDictionary(const engine::VariantMap& dictionary) {
    Projectile::setupWithDictionary(dictionary);
    animation_ = dictionaryGetString(dictionary, "Animation", "");
    WW_CHECK(!animation_.empty(), "%s: an animation projectile needs an Animation", __func__);
    const engine::Variant spawn = getValueForKeyPath(dictionary, "SpawnObject");
    spawnObject_ = spawn.isNull() ? nullptr : Prefab::create(spawn);
    WW_CHECK(spawnObject_, "%s: an animation projectile needs a SpawnObject", __func__);
}

void AnimationProjectile::launch(Target* target, engine::Node* sender) {
    Projectile::launch(target, sender);
    engine::Node* node = getOwner();
    if (!node) return;
    engine::RefPtr<engine::Node> heldNode(node);
    if (target) setWorldPosition(target->getPosition());
    if (auto* perspective = getComponent<PerspectiveHandlerComponent>()) perspective->forceUpdate();
    // Both flags are cleared before the animation can report anything, so a quick event or
    // completion is not lost.
    spawned_ = false;
    completed_ = false;
    AnimationComponent* animation = getComponent<AnimationComponent>();
    if (WW_CHECK(animation, "%s: an animation projectile needs an animation component", __func__) &&
        WW_CHECK(animation->hasAnimation(animation_), "%s: no animation %s", __func__, animation_.c_str())) {
        animation->addDefaultAnimationListener(this);
        animation->runAnimation(animation_, false, 0);
        return;
    }
    // Reached only when the animation cannot run: the spawn object is still released, at once, and
    // the node goes.
    complete();
}

void AnimationProjectile::onAnimationStateChanged(engine::AnimationEventType event, const std::string& name,
                                                  const engine::SkeletonEvent*) {
    // An event of any animation releases, so three events give three objects; only the end of the
    // projectile's own animation completes it.
    if (event == engine::AnimationEventType::Event)
        release();
    else if (event == engine::AnimationEventType::Complete && name == animation_)
        complete();
}

void AnimationProjectile::release() {
    spawned_ = true;
    if (spawnObject_) releaseObject(spawnObject_.get(), getWorldPosition());
}

void AnimationProjectile::complete() {
    if (completed_) return;
    completed_ = true;
    engine::Node* node = getOwner();
    engine::RefPtr<engine::Node> heldNode(node);
    // Releasing comes before the removal because it reads the node's world position.
    if (!spawned_) release();
    if (auto* animation = getComponent<AnimationComponent>()) animation->removeAnimationListener(this, "");
    if (node) node->removeFromParent();
}

void AnimationProjectile::onRemove() {
    // Covers a node taken away before its animation ends, when complete has not run.
    if (auto* animation = getComponent<AnimationComponent>()) animation->removeAnimationListener(this, "");
    Projectile::onRemove();
}

}  // namespace ww
