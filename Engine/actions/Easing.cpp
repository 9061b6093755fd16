/*
 * Computes the easing curves as pure functions of progress, with no shared state. The sine, back,
 * bounce, elastic and exponential out curves equal 1 - in(1 - t), so a change to one side needs
 * the matching change to the other. The formulas built on powers of 2 miss 0 or 1 by about a
 * thousandth at one end, so those functions return the exact limits themselves.
 */
#include "actions/Easing.h"

#include <cmath>

#include "base/Types.h"

namespace engine::easing {

namespace {
constexpr float kBackOvershoot = 1.70158f;
}

float linear(float t) {
    return t;
}

float easeIn(float t, float rate) {
    return std::pow(t, rate);
}

float easeOut(float t, float rate) {
    return std::pow(t, 1 / rate);
}

float easeInOut(float t, float rate) {
    t *= 2;
    // With rate 2, t = 0.25 gives 0.125 here and t = 0.75 gives 0.875 below.
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

float sineIn(float t) {
    return 1 - std::cos(t * PI / 2);
}

float sineOut(float t) {
    return std::sin(t * PI / 2);
}

float sineInOut(float t) {
    return -0.5f * (std::cos(PI * t) - 1);
}

float backIn(float t) {
    // Negative between 0 and about t = 0.63; t = 0.5 gives about -0.088.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

float backOut(float t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

float bounceOut(float t) {
    // Four parabolas that meet at 1: as 7.5625 is 2.75 squared, this one reaches 1 at t = 1 /
    // 2.75. Each later arc is centred on its low point: 0.75, 0.9375, then 0.984375.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) {
    return 1 - bounceOut(1 - t);
}

float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // The quarter-period shift puts the sine at -1 once t - 1 is 0, so the formula ends at 1.
    const float shift = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - shift) * 2 * PI / period);
}

float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float shift = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * PI / period) + 1;
}

float exponentialIn(float t) {
    return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
}

float exponentialOut(float t) {
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}

float exponentialInOut(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (2 * t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (2 * t - 1)));
}

}  // namespace engine::easing
