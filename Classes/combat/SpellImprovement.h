#pragma once

#include <string>

#include "base/Ref.h"
#include "combat/Effect.h"

namespace ww {

class CastingComponent;

// Adds an effect to every projectile the unit's casting component launches for one spell
// ("ImprovementSpell") while it runs; decline removes it again. The inner effect is cloned with
// the wrapper.
//
// Data keys: "ImprovementEffect" (an effect dictionary, required), "SpellName" (required).
class SpellImprovement : public Effect {
public:
    static constexpr const char* NAME_PREFIX = "ImproveSpell+";

    static SpellImprovement* create(Effect* inner, const std::string& spellName);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);
    ~SpellImprovement() override;

    // "<anything>/<key>": the inner effect's value for <key>; other keys are the base keys.
    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    Effect* clone() const override;
    void apply() override;
    void decline() override;

    Effect* getInnerEffect() const { return inner_.get(); }
    const std::string& getSpellName() const { return spellName_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    SpellImprovement(Effect* inner, const std::string& spellName);

    engine::RefPtr<Effect> inner_;
    std::string spellName_;
    engine::RefPtr<CastingComponent> improved_;
};

}  // namespace ww
