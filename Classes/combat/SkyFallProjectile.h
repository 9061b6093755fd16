#pragma once

#include "combat/BulletProjectile.h"
#include "units/MovementListener.h"

namespace ww {

// A bullet that falls onto the target point from FALL_HEIGHT away along "Angle" (90: straight
// down), hitting on every battlefield line it crosses, and leaves its "GroundHit" mark on the
// ground when it lands (fading to 200 over 10 s, then to nothing over 120 s).
//
// Data keys: "Angle" (degrees, 90), "GroundHit" (prefab, none).
class SkyFallProjectile : public BulletProjectile, public MovementListener {
public:
    static constexpr float FALL_HEIGHT = 768;
    static constexpr float START_SPEED_SHARE = 0.75f;
    static constexpr float MARK_SETTLE_SECONDS = 10;
    static constexpr unsigned char MARK_SETTLED_OPACITY = 200;
    static constexpr float MARK_FADE_SECONDS = 120;

    static SkyFallProjectile* create();

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void launch(Target* target, engine::Node* sender) override;
    engine::Vec2 getStartPosition() override;
    void onExit() override;
    void onRemove() override;
    virtual void onFinishMovement(bool completed) override;

    float getAngle() const { return angle_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    SkyFallProjectile() = default;
    void leaveGroundMark();

    float angle_ = 90;
    engine::RefPtr<Prefab> groundHit_;
};

}  // namespace ww
