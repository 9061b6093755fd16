#pragma once

#include "combat/Projectile.h"

namespace ww {

// Sticks to a unit and gives it the warhead's effects for "Duration" seconds (5; the sender's
// "AuraExtend" statistic, when it has one, replaces it): the aura fades in over the first tenth,
// holds, fades out over the last tenth and goes. The durations are set on the aura's own copies
// of the effects, never on the shared prototypes. An aura without a unit to stick to is
// reported and goes.
class AuraProjectile : public Projectile {
public:
    static constexpr float DEFAULT_DURATION = 5;
    static constexpr float FADE_SHARE = 0.1f;
    static constexpr float FADE_EASING = 2;
    static constexpr const char* AURA_EXTEND = "AuraExtend";

    static AuraProjectile* create();

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void launch(Target* target, engine::Node* sender) override;

protected:
    AuraProjectile() = default;
    bool init() override;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
};

}  // namespace ww
