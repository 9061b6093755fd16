#pragma once

#include "base/Ref.h"
#include "combat/Effect.h"

namespace ww {

class WeaponComponent;

// Adds an effect to every later shot of the unit's weapon while it runs ("WeaponImpact"): the
// inner effect joins the weapon's extra effects once, and decline removes that one entry (an
// equal entry added by another source stays). The inner effect is cloned with the wrapper.
//
// Data keys: "EffectInfo" (an effect dictionary, required).
class WeaponImpactEffect : public Effect {
public:
    static constexpr const char* NAME_PREFIX = "Weapon+";

    static WeaponImpactEffect* create(Effect* inner);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);
    ~WeaponImpactEffect() override;

    // The inner effect's description values.
    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    Effect* clone() const override;
    void apply() override;
    void decline() override;

    Effect* getInnerEffect() const { return inner_.get(); }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit WeaponImpactEffect(Effect* inner);

    engine::RefPtr<Effect> inner_;
    engine::RefPtr<WeaponComponent> weapon_;
};

}  // namespace ww
