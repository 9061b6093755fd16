#pragma once

// Easing curves: each maps progress t in [0, 1] to eased progress, with f(0) = 0 and f(1) = 1.
// Back and elastic curves leave [0, 1] on the way. Used by the ease actions and by game code.
namespace engine::easing {

float linear(float t);

// Rate easings: in = t^rate, out = t^(1/rate), in-out = the in curve mirrored about t = 0.5.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

// Pulls back before going (in) or overshoots before settling (out).
float backIn(float t);
float backOut(float t);

float bounceIn(float t);
float bounceOut(float t);

// Oscillates with the given period (0.3 is the usual one).
float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);

float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

}  // namespace engine::easing
