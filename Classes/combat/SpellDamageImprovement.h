#pragma once

#include <string>

#include "base/Ref.h"
#include "combat/Effect.h"

namespace ww {

class CastingComponent;
class Modifier;

// Raises the damage of one spell cast by the unit's casting component ("DamageImprovementSpell")
// while it runs: the modifier goes onto that spell's damage attribute; decline takes it off.
//
// Data keys: the modifier's "Type" and "Value", "SpellName" (required).
class SpellDamageImprovement : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "ImproveSpellDamage";

    static SpellDamageImprovement* create(Modifier* modifier, const std::string& spellName);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);
    ~SpellDamageImprovement() override;

    // "Value": the modifier's value.
    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    Effect* clone() const override;
    void apply() override;
    void decline() override;

    Modifier* getModifier() const { return modifier_.get(); }
    const std::string& getSpellName() const { return spellName_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    SpellDamageImprovement(Modifier* modifier, const std::string& spellName);

    engine::RefPtr<Modifier> modifier_;
    std::string spellName_;
    engine::RefPtr<CastingComponent> improved_;
};

}  // namespace ww
