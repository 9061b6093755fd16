#pragma once

#include "base/Ref.h"
#include "combat/Effect.h"

namespace ww {

// Lends an effect to the castle wall while it runs ("Wall"): a clone of the inner effect becomes
// a permanent effect of every wall part (the node tagged "Wall") and of the node tagged "GuiWall"
// when there is one. Parts that already carry the same effect get nothing more; decline takes it
// off all of them by identity. Outside a battle (no wall) nothing happens.
//
// Data keys: "Effect" (an effect dictionary, required).
class WallEffect : public Effect {
public:
    static constexpr const char* NAME_PREFIX = "WallEffect/";

    static WallEffect* create(Effect* inner);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);

    // The inner effect's values, then the keys every effect has.
    engine::Variant getDescriptionValueForKey(const std::string& key) const override;
    // The inner effect is cloned with the wrapper.
    Effect* clone() const override;
    void apply() override;
    void decline() override;

    Effect* getInnerEffect() const { return inner_.get(); }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit WallEffect(Effect* inner);

    engine::RefPtr<Effect> inner_;
};

}  // namespace ww
