#pragma once

namespace ww {

// Told when a unit's casting component starts and finishes a spell.
//
// Delegates are not owned: one that goes away (or stops caring) removes itself from the casting
// component (`CastingComponent::removeListener`). Start always comes before finish; for a spell
// without a casting animation both arrive inside the same `castSpell` call. A delegate may
// start the next cast from inside `didFinishSpellCasting`.
class CastingDelegate {
public:
    virtual ~CastingDelegate() = default;

    virtual void didStartSpellCasting() {}
    virtual void didFinishSpellCasting() = 0;
};

}  // namespace ww
