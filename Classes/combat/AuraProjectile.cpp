/*
 * Attaches a visual to a unit and applies timed copies of the warhead's effects to it. Launch
 * settles the duration first, since the copied effects and the fade sequence both use that one
 * number. The node removes itself at the end of the sequence.
 */
#include "combat/AuraProjectile.h"

#include "actions/Actions.h"
#include "app/Collections.h"
#include "base/Log.h"
#include "combat/EffectsComponent.h"
#include "scene/Node.h"
#include "units/FollowComponent.h"

namespace ww {

AuraProjectile* AuraProjectile::create() {
    return engine::makeAutoreleased<AuraProjectile>();
}

bool AuraProjectile::init() {
    Projectile::init();
    // Registered here because setupWithDictionary and launch use the attribute without a null
    // check.
    registerAttribute("Duration", Attribute::create(0));
    return true;
}

void AuraProjectile::setupWithDictionary(const engine::VariantMap& dictionary) {
    Projectile::setupWithDictionary(dictionary);
    getAttribute("Duration")->setBaseValue(dictionaryGetFloat(dictionary, "Duration", DEFAULT_DURATION));
}

void AuraProjectile::launch(Target* target, engine::Node* sender) {
    Projectile::launch(target, sender);
    engine::Node* node = getOwner();
    if (!node) return;
    engine::RefPtr<engine::Node> heldNode(node);
    engine::Node* unit = target ? target->getNode() : nullptr;
    if (!unit) {
        WW_ASSERT_FAIL("Aura projectile can only be attached to node");
        node->removeFromParent();
        return;
    }
    Attribute* duration = getAttribute("Duration");
    if (engine::Node* owner = getSender())
        if (auto* effects = findComponent<EffectsComponent>(owner))
            if (Attribute* extend = effects->getAttribute(AURA_EXTEND)) {
                // The sender's attribute serves as a calculator: it takes the aura's base
                // duration, and its resulting value becomes the new base. If its modifiers turn 5
                // into 6, the aura starts from 6 seconds.
                extend->setBaseValue(duration->getBaseValue());
                duration->setBaseValue(extend->getValue());
            }
    const float seconds = duration->getValue();
    engine::RefPtr<WarHead> own(WarHead::create());
    std::vector<engine::RefPtr<Effect>> copies;
    for (const auto& effect : getWarHead()->getEffects()) {
        engine::RefPtr<Effect> copy(effect->clone());
        copy->setMultiplier(effect->getMultiplier());
        copy->setDuration(seconds);
        copies.push_back(copy);
    }
    own->addEffects(copies);
    own->apply(unit, getSender(), 1.0f);
    node->addComponent(FollowComponent::create(unit));

    // Read before it is zeroed, so the fade-in returns to the node's own opacity. With 5 seconds
    // the steps take 0.5, 4 and 0.5 seconds.
    const auto opacity = node->getOpacity();
    node->setOpacity(0);
    node->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::FadeTo::create(FADE_SHARE * seconds, opacity), FADE_EASING),
        engine::DelayTime::create((1 - 2 * FADE_SHARE) * seconds),
        engine::FadeTo::create(FADE_SHARE * seconds, 0), engine::RemoveSelf::create()));
}

}  // namespace ww
