#pragma once

#include "entity/Modifier.h"

namespace ww {

// Adds its value to its group, whatever the value entering the group.
class SummandModifier : public Modifier {
public:
    static constexpr const char* TYPE = "Summand";
    static SummandModifier* create(float value);

    float apply(float /*input*/) const override { return getValue(); }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    SummandModifier() = default;
};

}  // namespace ww
