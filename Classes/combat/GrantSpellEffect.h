#pragma once

#include "base/Ref.h"
#include "combat/Effect.h"

namespace ww {

class CastingComponent;
class Spell;

// Gives the unit's casting component a spell while it runs ("GrantSpell"); decline takes it away
// again. A unit without a casting component is left alone. Spells are shared between clones.
//
// Data keys: as CastSpellEffect; descriptions as CastSpellEffect::describeSpell.
class GrantSpellEffect : public Effect {
public:
    static constexpr const char* EFFECT_NAME = "GrantSpell";

    static GrantSpellEffect* create(Spell* spell);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);
    ~GrantSpellEffect() override;

    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    Effect* clone() const override;
    void apply() override;
    void decline() override;

    Spell* getSpell() const { return spell_.get(); }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit GrantSpellEffect(Spell* spell);

    engine::RefPtr<Spell> spell_;
    engine::RefPtr<CastingComponent> grantedTo_;
};

}  // namespace ww
