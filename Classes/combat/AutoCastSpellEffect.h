#pragma once

#include "base/Ref.h"
#include "combat/CastSpellEffect.h"

namespace engine {
class Action;
}

namespace ww {

// Fires a spell from the unit it runs on, at itself ("AutoCastSpell"). A unit not yet in the
// scene graph is tried again every RETRY_INTERVAL seconds (an action on the unit, so it ends with
// it) until it has a parent; decline cancels a pending retry.
//
// Data keys: as CastSpellEffect.
class AutoCastSpellEffect : public CastSpellEffect {
public:
    static constexpr const char* EFFECT_NAME = "AutoCastSpell";
    static constexpr float RETRY_INTERVAL = 0.2f;

    static AutoCastSpellEffect* create(Spell* spell);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);

    Effect* clone() const override;
    void apply() override;
    void decline() override;

    bool isWaitingForParent() const { return pendingRetry_ != nullptr; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit AutoCastSpellEffect(Spell* spell);

    void castOrWait();
    void cancelRetry();

    engine::RefPtr<engine::Action> pendingRetry_;
};

}  // namespace ww
