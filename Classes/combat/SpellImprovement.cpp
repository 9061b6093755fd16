/*
 * Wraps another effect and registers it with the target's casting component for one named spell.
 * Data creation builds the inner effect through the effects loader, then hands it to create. While
 * applied, improved_ holds the component that took the inner effect, and decline uses it to undo
 * the registration.
 */
#include "combat/SpellImprovement.h"

#include "app/Collections.h"
#include "base/Log.h"
#include "combat/CastingComponent.h"
#include "combat/EffectsLoader.h"

namespace ww {

// Reads inner in the initialiser list, so inner must not be null; create checks that first. An
// inner effect named "Burn" gives "ImproveSpell+Burn".
SpellImprovement::SpellImprovement(Effect* inner, const std::string& spellName)
    : Effect(NAME_PREFIX + inner->getName()), inner_(inner), spellName_(spellName) {}

SpellImprovement::~SpellImprovement() = default;

SpellImprovement* SpellImprovement::create(Effect* inner, const std::string& spellName) {
    if (!WW_CHECK(inner, "spell improvement without an effect")) return nullptr;
    return engine::makeAutoreleased<SpellImprovement>(inner, spellName);
}

Effect* SpellImprovement::createFromDictionary(const engine::VariantMap& dictionary) {
    auto found = dictionary.find("ImprovementEffect");
    if (!WW_CHECK(found != dictionary.end() && found->second.isMap(),
                  "ImprovementSpell effect without ImprovementEffect"))
        return nullptr;
    if (!WW_CHECK(dictionary.count("SpellName"), "ImprovementSpell effect without SpellName")) return nullptr;
    // If the loader returns null, create reports it and null is returned here too.
    return create(EffectsLoader::getInstance().createEffect(found->second.asValueMap()),
                  dictionaryGetString(dictionary, "SpellName"));
}

engine::Variant SpellImprovement::getDescriptionValueForKey(const std::string& key) const {
    const std::size_t split = key.find('/');
    if (split == std::string::npos) return Effect::getDescriptionValueForKey(key);
    // Only the text up to the first slash is dropped: "Inner/Value" asks for "Value", and
    // "A/B/Value" asks for "B/Value", so nested wrappers each peel off one part.
    return inner_->getDescriptionValueForKey(key.substr(split + 1));
}

Effect* SpellImprovement::clone() const {
    auto* copy = create(inner_->clone(), spellName_);
    copyBaseTo(*copy);
    return copy;
}

void SpellImprovement::apply() {
    CastingComponent* casting = findComponent<CastingComponent>(getTarget());
    // Keeps a repeated apply from registering the inner effect twice.
    if (!casting || improved_) return;
    casting->addImprovementForSpell(inner_, spellName_);
    improved_ = casting;
}

void SpellImprovement::decline() {
    if (!improved_) return;
    engine::RefPtr<CastingComponent> casting = improved_;
    // Cleared before the call so that a nested decline finds nothing to undo.
    improved_ = nullptr;
    casting->removeImprovementForSpell(inner_, spellName_);
}

}  // namespace ww
