#pragma once

// Two easing curves used by game code; both expect their input in [0, 1].
namespace ww {

class EaseFunction {
public:
    // t^p / (t^p + (1 - t)^p): an S-curve whose steepness grows with p.
    static float inOut(float t, float p);

    struct Uniform {
        // Quadratic in for the first half, quadratic out for the second.
        static float inOutQuad(float x);
    };
};

}  // namespace ww
