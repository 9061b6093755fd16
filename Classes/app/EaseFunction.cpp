#include "app/EaseFunction.h"

#include <cmath>

#include "actions/Easing.h"

namespace ww {

float EaseFunction::inOut(float t, float p) {
    const float rising = std::pow(t, p);
    const float falling = std::pow(1 - t, p);
    return rising / (rising + falling);
}

float EaseFunction::Uniform::inOutQuad(float x) {
    // The engine's rate-2 in-out is exactly this curve: 2x^2, then 1 - 2(1 - x)^2.
    return engine::easing::easeInOut(x, 2);
}

}  // namespace ww
