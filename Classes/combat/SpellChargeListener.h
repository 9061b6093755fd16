#pragma once

namespace ww {

class Spell;

// Hears a spell's recharge: progress runs from 0 (just used) up to exactly 1.0 (ready), after
// which nothing more is reported until the next use.
//
// Listeners are not owned: one that goes away first removes itself
// (`Spell::removeChargeListener`). A listener may add or remove spells of the caster from inside
// the callback.
class SpellChargeListener {
public:
    virtual ~SpellChargeListener() = default;

    virtual void didChangeRechargeProgress(Spell* spell, float progress) = 0;
};

}  // namespace ww
