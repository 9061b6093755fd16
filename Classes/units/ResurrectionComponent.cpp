/*
 * Listens to the owner's death animation and, at its completion or its first keyed event, builds a
 * unit from the prefab and adds it beside the owner. A flag lets only the first trigger through.
 * The dead unit itself is not removed here.
 */
#include "units/ResurrectionComponent.h"

#include "app/Collections.h"
#include "base/Log.h"
#include "units/AnimationComponent.h"
#include "units/TeamComponent.h"

namespace ww {

ResurrectionComponent* ResurrectionComponent::create() {
    auto* component = engine::makeAutoreleased<ResurrectionComponent>();
    component->setName(COMPONENT_NAME);
    return component;
}

void ResurrectionComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    const engine::Variant& prefab = dictionaryGetValue(dictionary, "Prefab");
    if (!prefab.isNull()) prefab_ = Prefab::create(prefab);
    // Found through the owner, so the animation component has to be on the node before this setup
    // runs.
    auto* animation = getComponent<AnimationComponent>();
    if (!WW_CHECK(animation, "resurrection needs an animation component")) return;
    animation->addAnimationListener(this, AnimationComponent::DEATH_ANIMATION_NAME);
}

void ResurrectionComponent::onRemove() {
    if (auto* animation = getComponent<AnimationComponent>())
        animation->removeAnimationListener(this, AnimationComponent::DEATH_ANIMATION_NAME);
}

void ResurrectionComponent::onAnimationStateChanged(engine::AnimationEventType event,
                                                    const std::string& animationName,
                                                    const engine::SkeletonEvent* /*eventData*/) {
    if (animationName != AnimationComponent::DEATH_ANIMATION_NAME) return;
    // An event keyed inside the animation can bring the new unit in before the death has played
    // out; the completion that follows then finds the flag set.
    if (event == engine::AnimationEventType::Complete || event == engine::AnimationEventType::Event)
        resurrect();
}

engine::Node* ResurrectionComponent::resurrect() {
    if (resurrected_) return nullptr;
    // Set before the checks, so an attempt that fails is not repeated by the next event.
    resurrected_ = true;
    engine::Node* owner = getOwner();
    engine::Node* parent = owner ? owner->getParent() : nullptr;
    if (!WW_CHECK(parent, "nowhere to resurrect into")) return nullptr;
    if (!WW_CHECK(prefab_, "nothing to resurrect as")) return nullptr;
    engine::RefPtr<engine::Node> unit(prefab_->instantiate());
    if (!WW_CHECK(unit, "the resurrection prefab builds no unit")) return nullptr;
    // Both units share a parent, so the position carries over without conversion.
    unit->setPosition(owner->getPosition());
    const auto* team = getComponent<TeamComponent>();
    if (team) unit->addComponent(TeamComponent::create(team->getTeamNumber(), true));
    // Gives the new unit a pass of zero length, with its team already in place, before it joins
    // the scene.
    unit->update(0);
    parent->addChild(unit);
    // The local reference ends here; the parent keeps the unit alive for the caller.
    return unit.get();
}

}  // namespace ww
