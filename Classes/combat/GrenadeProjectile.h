#pragma once

#include <string>

#include "combat/Projectile.h"

namespace ww {

class PerspectiveHandlerComponent;

// A grenade thrown from the sender's muzzle (or from where it lies without a sender) at
// FLIGHT_SPEED: three shrinking bounces (peaks 100, 30 and 8) over the flight, a shadow on the
// ground below it, then EXPLODE_DELAY seconds on the ground before it releases its "HitObject"
// (required) and fades out with its shadow. A throw of no length lands at once.
//
// Data keys (besides the base's): "Shadow" (prefab), "FlightAnimation", "StandAnimation".
// Call order: launch() once, after the node is in its layer; the fuse is an action on the node.
class GrenadeProjectile : public Projectile {
public:
    static constexpr float FLIGHT_SPEED = 700;
    static constexpr float EXPLODE_DELAY = 0.7f;
    static constexpr float FADE = 0.1f;
    static constexpr float EASING_RATE = 0.8f;
    static constexpr int SHADOW_Z_ORDER = -10000;

    static GrenadeProjectile* create();
    ~GrenadeProjectile() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void launch(Target* target, engine::Node* sender) override;
    bool shouldScheduleUpdate() const override { return true; }
    void update(float dt) override;

    // The height over the ground at share `d` (0 … 1) of the flight.
    static float heightAt(float d);

    bool isFlying() const { return flying_; }
    float getFlightTime() const { return flightTime_; }
    engine::Node* getShadow() const { return shadow_.get(); }

protected:
    GrenadeProjectile();

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);

    void land();
    void explode();

    engine::RefPtr<Prefab> shadowPrefab_;
    engine::RefPtr<engine::Node> shadow_;
    std::string flightAnimation_;
    std::string standAnimation_;
    engine::Vec2 start_;
    engine::Vec2 flight_;
    float flightTime_ = 0;
    float elapsed_ = 0;
    bool flying_ = false;
};

}  // namespace ww
