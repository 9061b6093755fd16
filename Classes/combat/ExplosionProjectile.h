#pragma once

#include <functional>
#include <string>

#include "combat/Projectile.h"
#include "units/AnimationListener.h"

namespace ww {

// A blast: hits every enemy body in a box around the target point once, the warhead weakened
// towards the edge (multiplier 1 − damping × min(distance ÷ radius, 1)), shakes the screen,
// flings light units lying beyond it and may leave a scorch mark. The node goes when its
// animation completes (or at once without one); with "LeaveOnGround" it first moves into the
// common ground effects and fades there.
//
// Data keys (besides the base's): "Radius" (sets Width = Height = 2 × Radius), "Width", "Height",
// "Damping" (0 … 1), "Animation", "AnimationDuration" (frame animations), "TrailDelay" (0.3),
// "GroundTrail" (prefab), "LeaveOnGround" (false), "ShakeStrength" (0).
// The sender's "SplashRadius" and "SplashDamping" statistics, when it has them, widen the blast
// and change its falloff.
//
// Call order: launch() once. The trail, the frame animation and the fade are actions on the node:
// they end with it.
class ExplosionProjectile : public Projectile, public AnimationListener {
public:
    static constexpr float EPSILON = 1.1920929e-7f;
    static constexpr float DEFAULT_TRAIL_DELAY = 0.3f;
    static constexpr float KNOCKBACK_MIN_STRENGTH = 0.09f;
    static constexpr float KNOCKBACK_DISTANCE = 75;
    static constexpr float KNOCKBACK_SECONDS_PER_PIXEL = 0.003f;
    static constexpr float GROUND_FADE = 200;
    static constexpr const char* FLIGHT_ON_EXPLOSION = "FlightOnExplosion";
    static constexpr const char* SPLASH_RADIUS = "SplashRadius";
    static constexpr const char* SPLASH_DAMPING = "SplashDamping";

    // How the battle's screen shakes; by default the running battle scene's shake.
    using ShakeHandler = std::function<void(float amplitude, float rotation, float duration)>;
    static void setShakeHandler(ShakeHandler handler);
    static void resetShakeHandler();

    static ExplosionProjectile* create();
    ~ExplosionProjectile() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void launch(Target* target, engine::Node* sender) override;
    void onRemove() override;

    void onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                 const engine::SkeletonEvent* eventData) override;
    virtual float getShakeStrength() const { return shakeStrength_; }
    virtual void setShakeStrength(float strength) { shakeStrength_ = strength; }

    // The multiplier of a body at `distance` from the centre of a blast of `radius` and `damping`.
    static float falloff(float distance, float radius, float damping);

protected:
    ExplosionProjectile();
    bool init() override;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);

    // Plays the named animation; false when none could be played.
    bool playAnimation(float& duration);
    void hitBodies(const engine::Vec2& centre);
    void knockBack(engine::Node* unit, float multiplier) const;
    void leaveTrail();
    void finish();

    float shakeStrength_ = 0;
    std::string animation_;
    float animationDuration_ = 0;
    float trailDelay_ = DEFAULT_TRAIL_DELAY;
    engine::RefPtr<Prefab> groundTrail_;
    bool leaveOnGround_ = false;
    bool animating_ = false;
    bool finished_ = false;
};

}  // namespace ww
