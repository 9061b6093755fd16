/*
 * Stores effect prototypes and puts fresh clones of them on a target. Apply prepares each clone
 * and passes it to the target's effects component, while removeFrom uses the prototypes to find
 * the clones again.
 */
#include "combat/WarHead.h"

#include "combat/EffectsComponent.h"
#include "entity/BaseComponent.h"

namespace ww {

WarHead* WarHead::create() {
    return engine::makeAutoreleased<WarHead>();
}

void WarHead::addEffects(const std::vector<engine::RefPtr<Effect>>& effects) {
    for (const auto& effect : effects)
        if (effect) effects_.push_back(effect);
}

void WarHead::apply(engine::Node* target, engine::Node* sender, float multiplier) {
    if (!target) return;
    // Held: an effect may kill the target, and its death may take the node away.
    engine::RefPtr<engine::Node> holder(target);
    EffectsComponent* effects = findComponent<EffectsComponent>(target);
    if (!effects) {
        effects = EffectsComponent::create();
        target->addComponent(effects);
    }
    engine::RefPtr<EffectsComponent> heldEffects(effects);
    // Works on a copy: an effect that starts here may change this warhead's list, which would
    // break the loop.
    const auto prototypes = effects_;
    for (const auto& prototype : prototypes) {
        engine::RefPtr<Effect> clone(prototype->clone());
        // Multiplier and owner are set before the clone is handed over, so it already has them
        // when it starts.
        clone->setMultiplier(multiplier);
        if (sender) clone->setOwner(sender);
        heldEffects->addDurationEffect(clone.get());
    }
}

void WarHead::removeFrom(engine::Node* target) {
    EffectsComponent* effects = findComponent<EffectsComponent>(target);
    if (!effects) return;
    for (const auto& prototype : effects_) effects->removeDurationEffect(prototype.get());
}

}  // namespace ww
