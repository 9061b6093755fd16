/*
 * Casts the spell with the unit as both caster and target, or keeps polling with a delayed action
 * until the unit has a parent. At most one retry is pending, and it is held so that it can be
 * stopped. Without a target unit nothing is cast and no retry is set.
 */
#include "combat/AutoCastSpellEffect.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "scene/Node.h"

namespace ww {

AutoCastSpellEffect::AutoCastSpellEffect(Spell* spell) : CastSpellEffect(EFFECT_NAME, spell) {}

AutoCastSpellEffect* AutoCastSpellEffect::create(Spell* spell) {
    return engine::makeAutoreleased<AutoCastSpellEffect>(spell);
}

Effect* AutoCastSpellEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    return create(loadSpell(dictionary, EFFECT_NAME));
}

// A waiting retry is not carried over; the copy starts its own when applied.
Effect* AutoCastSpellEffect::clone() const {
    auto* copy = create(getSpell());
    copyBaseTo(*copy);
    return copy;
}

void AutoCastSpellEffect::apply() {
    cancelRetry();
    castOrWait();
}

void AutoCastSpellEffect::castOrWait() {
    engine::Node* unit = getTarget();
    if (!unit) return;
    if (unit->getParent()) {
        cast(unit, unit);
        return;
    }
    // The retry runs on the unit: it dies with it, and decline stops it before this effect goes.
    engine::Action* retry =
        engine::Sequence::create(engine::DelayTime::create(RETRY_INTERVAL), engine::CallFunc::create([this] {
                                     // Cleared first, because castOrWait may store a new retry
                                     // here.
                                     pendingRetry_ = nullptr;
                                     castOrWait();
                                 }));
    pendingRetry_ = retry;
    unit->runAction(retry);
}

void AutoCastSpellEffect::decline() {
    cancelRetry();
}

void AutoCastSpellEffect::cancelRetry() {
    if (!pendingRetry_) return;
    // The local reference keeps the action valid for stopAction after the member is cleared.
    engine::RefPtr<engine::Action> retry = pendingRetry_;
    pendingRetry_ = nullptr;
    if (engine::Node* unit = getTarget()) unit->stopAction(retry.get());
}

}  // namespace ww
