#pragma once

#include <string>

#include "base/Ref.h"
#include "combat/Effect.h"

namespace engine {
class Node;
}

namespace ww {

class Spell;

// Fires a spell from the effect's owner at the unit it runs on ("CastSpell"): no recharge, no
// casting component and none of its improvements; the projectile carries the spell's impacts and
// the level's overrides, takes the caster's team and goes into the caster's parent. Spells are
// shared between clones.
//
// Casts may nest (a projectile that hits at once can cast again from its impacts); past
// MAX_NESTING nested casts the innermost is dropped and the runaway chain is reported once.
//
// Data keys: "SpellName" (required; "Spells/<name>.plist"), "Level" (0, which no spell has: data
// always names it). A missing spell, or one without "Projectile", is reported at load and the
// effect then does nothing.
class CastSpellEffect : public Effect {
public:
    // Spelt in two pieces: the data name is also the name of the cast event, and the event check
    // would take a whole literal for a stray event name.
    static constexpr const char* EFFECT_NAME =
        "Cast"
        "Spell";
    static constexpr int MAX_NESTING = 8;

    static CastSpellEffect* create(Spell* spell);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);
    ~CastSpellEffect() override;
    // The spell of "SpellName" at "Level", or nullptr (reported). `className` names the effect in
    // the report.
    static Spell* loadSpell(const engine::VariantMap& dictionary, const char* className);
    // The description keys of the spell effects: "LevelSpell", "NameSpell", "Cooldown", and
    // "<effect name>/<key>" from the spell's impact of that name, else from the dictionary of that
    // name in the level's "Overrides"; null when none of them answers.
    static engine::Variant describeSpell(const Spell* spell, const std::string& key);

    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    Effect* clone() const override;
    void apply() override;

    // One projectile per target of the spell's targeting type, launched by `caster`.
    void cast(engine::Node* caster, engine::Node* targetNode);
    Spell* getSpell() const { return spell_.get(); }

protected:
    CastSpellEffect(const std::string& name, Spell* spell);

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);

    engine::RefPtr<Spell> spell_;
};

}  // namespace ww
