/*
 * Turns a strength into a push distance and runs it on the target as a tagged KnockbackAction.
 * apply() first filters out units that must not move, then weighs the new push against a running
 * one, so a longer push replaces a shorter one instead of adding to it.
 */
#include "combat/KnockBackEffect.h"

#include <string>

#include "app/Collections.h"
#include "entity/InfoComponent.h"
#include "physics/PhysicsComponent.h"
#include "scene/Node.h"
#include "units/HealthComponent.h"
#include "units/KnockbackAction.h"

namespace ww {

KnockBackEffect* KnockBackEffect::create(float strength) {
    return engine::makeAutoreleased<KnockBackEffect>(strength);
}

Effect* KnockBackEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    return create(dictionaryGetFloat(dictionary, "Strength", DEFAULT_STRENGTH));
}

Effect* KnockBackEffect::clone() const {
    KnockBackEffect* copy = create(strength_);
    copyBaseTo(*copy);
    return copy;
}

void KnockBackEffect::apply() {
    engine::Node* unit = getTarget();
    if (!unit || !unit->getParent()) return;
    if (const InfoComponent* info = findComponent<InfoComponent>(unit)) {
        const engine::Variant& type = info->getValue("Type");
        // A case-sensitive substring match: a type such as "MiniBoss" is exempt as well.
        if (type.isString() && type.asString().find("Boss") != std::string::npos) return;
    }
    const HealthComponent* health = findComponent<HealthComponent>(unit);
    if (health && health->isDead()) return;
    const PhysicsComponent* physics = findComponent<PhysicsComponent>(unit);
    if (physics && physics->isStatic()) return;
    const float distance = strength_ * DISTANCE_PER_STRENGTH;
    // The default strength gives 20 x 2.5 = 50. With 50 already running, another 50 is dropped,
    // while 60 stops it and starts afresh.
    if (auto* running = dynamic_cast<KnockbackAction*>(unit->getActionByTag(KnockbackAction::KNOCKBACK_TAG)))
        if (running->getDistance() >= distance) return;
    unit->stopAllActionsByTag(KnockbackAction::KNOCKBACK_TAG);
    unit->runAction(KnockbackAction::create(distance, SECONDS));
}

}  // namespace ww
