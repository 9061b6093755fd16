#pragma once

namespace ww {

class HealthComponent;

// Told of every change of a unit's health, and once with (h, h) when it starts listening.
// Not owned: a listener removes itself from the health component before it goes.
class HealthListener {
public:
    virtual ~HealthListener() = default;
    virtual void onHealthChanged(HealthComponent* health, float oldHealth, float newHealth) = 0;
};

}  // namespace ww
