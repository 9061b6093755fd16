#pragma once

#include <string>

#include "combat/Projectile.h"
#include "units/AnimationListener.h"

namespace ww {

// Sits on the victim's right while its "StartAnimation" plays, hits it once when that completes,
// then flies back to the sender on a curve over FLIGHT_SECONDS ("FlightAnimation" looped), fading
// at the end. A missing animation is reported and taken as completed; with no victim or no
// sender left, the node goes.
class LifeDrainProjectile : public Projectile, public AnimationListener {
public:
    static constexpr float FLIGHT_SECONDS = 1;
    static constexpr float FADE_DELAY = 0.75f;
    static constexpr float FADE = 0.2f;

    static LifeDrainProjectile* create();

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void launch(Target* target, engine::Node* sender) override;
    void onRemove() override;
    void onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                 const engine::SkeletonEvent* eventData) override;

protected:
    LifeDrainProjectile() = default;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);

    void drain();
    void flyBack();

    std::string startAnimation_;
    std::string flightAnimation_;
    bool drained_ = false;
};

}  // namespace ww
