#pragma once

#include "entity/Modifier.h"

namespace ww {

// Adds value × (the value entering its group): multipliers of one group add up, 0.2 and 0.3 make
// × 1.5, while separate groups compound.
class MultiplierModifier : public Modifier {
public:
    static constexpr const char* TYPE = "Multiplier";
    static MultiplierModifier* create(float value);

    float apply(float input) const override { return input * getValue(); }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    MultiplierModifier() = default;
};

}  // namespace ww
