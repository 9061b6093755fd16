#pragma once

#include <vector>

#include "base/Ref.h"
#include "combat/Effect.h"

namespace engine {
class Node;
}

namespace ww {

// The payload a projectile carries: effect prototypes, cloned onto whatever it hits. The
// prototypes themselves are never started, so one warhead may be handed on (hit objects, spawned
// projectiles) and applied any number of times.
class WarHead : public engine::Ref {
public:
    static WarHead* create();

    // Appends every effect in order (held).
    void addEffects(const std::vector<engine::RefPtr<Effect>>& effects);
    const std::vector<engine::RefPtr<Effect>>& getEffects() const { return effects_; }

    // Clones each prototype onto the target's effects component (made when missing), at the
    // multiplier and owned by the sender when there is one.
    void apply(engine::Node* target, engine::Node* sender, float multiplier);
    // Takes the lasting clones back off the target.
    void removeFrom(engine::Node* target);

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    WarHead() = default;

    std::vector<engine::RefPtr<Effect>> effects_;
};

}  // namespace ww
