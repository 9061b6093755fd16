/*
 * Puts a modifier on one named spell of the target's casting component and takes it off again.
 * Creation from data builds the modifier first and yields null if that fails. apply and decline
 * work as a pair through improved_, which remembers the component that was changed.
 */
#include "combat/SpellDamageImprovement.h"

#include "app/Collections.h"
#include "base/Log.h"
#include "combat/CastingComponent.h"
#include "entity/Modifier.h"

namespace ww {

SpellDamageImprovement::SpellDamageImprovement(Modifier* modifier, const std::string& spellName)
    : Effect(EFFECT_NAME), modifier_(modifier), spellName_(spellName) {}

SpellDamageImprovement::~SpellDamageImprovement() = default;

SpellDamageImprovement* SpellDamageImprovement::create(Modifier* modifier, const std::string& spellName) {
    if (!WW_CHECK(modifier, "spell damage improvement without a modifier")) return nullptr;
    return engine::makeAutoreleased<SpellDamageImprovement>(modifier, spellName);
}

Effect* SpellDamageImprovement::createFromDictionary(const engine::VariantMap& dictionary) {
    if (!WW_CHECK(dictionary.count("SpellName"), "DamageImprovementSpell effect without SpellName"))
        return nullptr;
    Modifier* modifier = Modifier::create(dictionary);
    if (!modifier) return nullptr;
    return create(modifier, dictionaryGetString(dictionary, "SpellName"));
}

engine::Variant SpellDamageImprovement::getDescriptionValueForKey(const std::string& key) const {
    if (key == "Value") return modifier_->getValue();
    return Effect::getDescriptionValueForKey(key);
}

Effect* SpellDamageImprovement::clone() const {
    // The copy gets its own modifier, so each effect adds and removes a separate object, and it
    // starts unapplied because improved_ is not carried over.
    auto* copy = create(modifier_->clone(), spellName_);
    copyBaseTo(*copy);
    return copy;
}

void SpellDamageImprovement::apply() {
    CastingComponent* casting = findComponent<CastingComponent>(getTarget());
    // A second apply without a decline between does nothing, so the modifier is not added twice. A
    // target without a casting component leaves improved_ null.
    if (!casting || improved_) return;
    casting->addDamageImprovementForSpell(modifier_, spellName_);
    improved_ = casting;
}

void SpellDamageImprovement::decline() {
    if (!improved_) return;
    // The remembered component is used, not the current target's. Clearing improved_ before the
    // call makes a nested decline return early, while the local reference keeps the component
    // alive.
    engine::RefPtr<CastingComponent> casting = improved_;
    improved_ = nullptr;
    casting->removeDamageImprovementForSpell(modifier_, spellName_);
}

}  // namespace ww
