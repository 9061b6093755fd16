/*
 * Lends a spell to the target's casting component and takes back only what it lent. grantedTo_
 * links the two halves: apply sets it after adding the spell, and decline does nothing while it is
 * null.
 */
#include "combat/GrantSpellEffect.h"

#include "combat/CastSpellEffect.h"
#include "combat/CastingComponent.h"
#include "combat/Spell.h"

namespace ww {

GrantSpellEffect::GrantSpellEffect(Spell* spell) : Effect(EFFECT_NAME), spell_(spell) {}

GrantSpellEffect::~GrantSpellEffect() = default;

GrantSpellEffect* GrantSpellEffect::create(Spell* spell) {
    return engine::makeAutoreleased<GrantSpellEffect>(spell);
}

Effect* GrantSpellEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    return create(CastSpellEffect::loadSpell(dictionary, EFFECT_NAME));
}

engine::Variant GrantSpellEffect::getDescriptionValueForKey(const std::string& key) const {
    engine::Variant value = CastSpellEffect::describeSpell(spell_.get(), key);
    return value.isNull() ? Effect::getDescriptionValueForKey(key) : value;
}

Effect* GrantSpellEffect::clone() const {
    auto* copy = create(spell_.get());
    copyBaseTo(*copy);
    return copy;
}

void GrantSpellEffect::apply() {
    CastingComponent* casting = findComponent<CastingComponent>(getTarget());
    // A unit that already owns the spell leaves grantedTo_ null, so decline will not take its own
    // spell away.
    if (!spell_ || !casting || casting->ownsSpell(spell_.get())) return;
    casting->addSpell(spell_.get());
    grantedTo_ = casting;
}

void GrantSpellEffect::decline() {
    if (!grantedTo_) return;
    // The local reference keeps the component alive once the field is cleared, and clearing first
    // makes a repeated decline harmless.
    engine::RefPtr<CastingComponent> casting = grantedTo_;
    grantedTo_ = nullptr;
    casting->removeSpell(spell_.get());
}

}  // namespace ww
