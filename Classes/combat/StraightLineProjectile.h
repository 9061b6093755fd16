#pragma once

#include "combat/BulletProjectile.h"

namespace ww {

// A bullet that flies from the muzzle towards the target (or straight left or right with
// "HorizontalOnly"), homing when "Aimed", for "MaxDistance" x 1.15; then it goes, or a boomerang
// flies back to its sender, hitting again on the way.
//
// Data keys: "MaxDistance" (screen width x 1.1), "ScaleIn" (false: grows in over 0.12 s),
// "HorizontalOnly" (false). The speed is the node's movement "Speed"; a speed of 0 is a data
// error: the node goes at once.
class StraightLineProjectile : public BulletProjectile {
public:
    static constexpr float FLIGHT_FACTOR = 1.15f;
    static constexpr float START_SPEED_SHARE = 0.9f;
    static constexpr float SCALE_IN_START = 0.3f;
    static constexpr float SCALE_IN_SECONDS = 0.12f;
    static constexpr float RETURN_FLIGHT_SHARE = 0.9f;

    static StraightLineProjectile* create();

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void launch(Target* target, engine::Node* sender) override;

    // Back towards the sender, with an empty hit list; without a sender the node goes.
    void returnToSender();

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    StraightLineProjectile() = default;
    bool init() override;
    void endOfFlight();

    bool scaleIn_ = false;
    float speed_ = 0;
};

}  // namespace ww
