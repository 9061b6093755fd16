#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/Types.h"
#include "base/Variant.h"

namespace engine {

class SpriteFrame;

// One coordinate of a layout point or size: points, or a percentage of the parent's extent.
struct LayoutLength {
    float value = 0;
    bool percent = false;

    float resolve(float parentExtent) const { return percent ? value * parentExtent / 100.0f : value; }
};

// A point or size as written in a layout: "{10, 50%}", or a list [10, "50%"].
struct LayoutPair {
    LayoutLength x, y;

    Vec2 toPoint(const Size& parent) const { return {x.resolve(parent.width), y.resolve(parent.height)}; }
    Size toSize(const Size& parent) const { return {x.resolve(parent.width), y.resolve(parent.height)}; }
};

// Parsers of layout values. Each returns nothing when the value does not have the expected form,
// so that the reader can report the key.
namespace layoutvalue {

std::optional<LayoutPair> pair(const Variant& value);
// A plain pair of numbers (no percentages).
std::optional<Vec2> vector(const Variant& value);
// A scale: one number (uniform) or a pair of numbers.
std::optional<Vec2> scale(const Variant& value);
std::optional<float> number(const Variant& value);
std::optional<bool> boolean(const Variant& value);
std::optional<std::string> string(const Variant& value);
// "{r, g, b}", "#rrggbb" or a list of three integers 0..255.
std::optional<Color3B> color(const Variant& value);

// A sprite frame by name from the sprite-frame cache, else an image file of that name; nullptr
// when neither exists.
SpriteFrame* spriteFrame(const std::string& name);
// Whether `spriteFrame(name)` would find something, without loading the image.
bool spriteFrameExists(const std::string& name);

}  // namespace layoutvalue

// Easing of a timeline key: how the value travels from this key to the next.
struct LayoutEasing {
    enum class Curve {
        Linear,
        Instant,  // holds the value until the next key
        EaseIn,
        EaseOut,
        EaseInOut,
        SineIn,
        SineOut,
        SineInOut,
        BackIn,
        BackOut,
        BounceIn,
        BounceOut,
        ElasticIn,
        ElasticOut,
        ExponentialIn,
        ExponentialOut,
        ExponentialInOut,
    };
    Curve curve = Curve::Linear;
    float parameter = 2;  // rate of the Ease curves, period of the Elastic ones

    // Eased progress for t in [0, 1].
    float apply(float t) const;
    // The curve named `name` ("Linear", "EaseIn", ...); nothing for an unknown name.
    static std::optional<Curve> curveNamed(const std::string& name);
};

}  // namespace engine
