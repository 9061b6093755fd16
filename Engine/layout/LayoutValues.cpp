/*
 * Turns Variants from a layout document into typed values and maps timeline progress through
 * easing curves. The parsers take native numbers and lists as well as text. Pairs and colors are
 * split by readParts, whose callbacks reach the text or the Variant overload of lengthOf or
 * numberOf, and vector and scale build on pair. A value of the wrong form gives nullopt, never a
 * half-read result. Frame lookups ask the shared sprite-frame cache first, then the files.
 */
#include "layout/LayoutValues.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "actions/Easing.h"
#include "media/Sprite.h"
#include "media/SpriteFrame.h"
#include "media/SpriteFrameCache.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

// Narrows the view without copying, so the result still points into the caller's text. The casts
// matter because isspace is undefined for negative char values.
std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::optional<float> parseFloat(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    float value = 0;
    // The number must fill the whole text: "12px" stops at the p here, stops there again in
    // strtof, and is refused.
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && stop == text.data() + text.size()) return value;
    // What only strtof reads: a leading '+', hexadecimal, values out of the float range.
    const std::string copy(text);
    // strtof needs a terminated string, which a view does not promise, hence the copy. "+5" gives
    // 5 and "1e50" gives infinity.
    char* end = nullptr;
    value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

// The number is kept as written, not divided by 100: "50%" gives {50, true}. "50 %" gives the
// same, since parseFloat trims again, while a lone "%" leaves empty text and is refused.
std::optional<LayoutLength> parseLength(std::string_view text) {
    text = trim(text);
    bool percent = !text.empty() && text.back() == '%';
    if (percent) text.remove_suffix(1);
    auto value = parseFloat(text);
    if (!value) return std::nullopt;
    return LayoutLength{*value, percent};
}

// Overloaded for text and Variant so that one generic callback can serve both forms readParts
// hands out.
std::optional<LayoutLength> lengthOf(std::string_view text) {
    return parseLength(text);
}

std::optional<LayoutLength> lengthOf(const Variant& value) {
    if (value.isNumber()) return LayoutLength{value.asFloat(), false};
    if (value.isString()) return parseLength(value.asString());
    return std::nullopt;
}

std::optional<float> numberOf(std::string_view text) {
    return parseFloat(text);
}

std::optional<float> numberOf(const Variant& value) {
    if (value.isNumber()) return value.asFloat();
    if (value.isString()) return parseFloat(value.asString());
    return std::nullopt;
}

// Size of the parts array in readParts, so no caller may ask for a larger count.
constexpr std::size_t kMaxParts = 3;

// Hands `read(index, part)` each of the `count` parts of "{a, b, c}" (braces optional) as a
// trimmed view, or each item of a list as a Variant. False when `value` is neither, has another
// number of parts, or `read` refuses one.
template <class Read>
bool readParts(const Variant& value, std::size_t count, Read&& read) {
    if (value.isList()) {
        const VariantList& items = value.asValueList();
        if (items.size() != count) return false;
        // Items are read in order, so `read` may already have stored some when a later one is
        // refused. Callers must drop their output on false.
        for (std::size_t i = 0; i < count; ++i)
            if (!read(i, items[i])) return false;
        return true;
    }
    if (!value.isString()) return false;
    const std::string source = value.asString();  // the views below must not outlive it
    std::string_view text = trim(source);
    if (!text.empty() && text.front() == '{') {
        // A lone "{" also fails here, so at least two characters remain and size() - 2 cannot
        // wrap.
        if (text.back() != '}') return false;
        text = text.substr(1, text.size() - 2);
    }
    std::string_view parts[kMaxParts];
    std::size_t found = 0;
    while (true) {
        // Tested before the write below, which also keeps `found` inside the array. With count 2,
        // "{1, 2, 3}" stops here after two parts, while "{1}" leaves the loop with one and fails
        // the check after it.
        if (found == count) return false;  // more parts than wanted
        const std::size_t comma = text.find(',');
        // Without a comma, substr takes all the remaining text. An empty part, as in "1,,2", still
        // counts and is left for `read` to refuse.
        parts[found++] = trim(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (found != count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!read(i, parts[i])) return false;
    return true;
}

}  // namespace

namespace layoutvalue {

std::optional<LayoutPair> pair(const Variant& value) {
    LayoutPair result;
    LayoutLength* lengths[] = {&result.x, &result.y};
    const bool read = readParts(value, 2, [&](std::size_t i, const auto& part) {
        const auto length = lengthOf(part);
        if (length) *lengths[i] = *length;
        return length.has_value();
    });
    if (!read) return std::nullopt;
    return result;
}

std::optional<Vec2> vector(const Variant& value) {
    auto p = pair(value);
    // No parent extent is known here, so a percentage could not be resolved and refuses the whole
    // value.
    if (!p || p->x.percent || p->y.percent) return std::nullopt;
    return Vec2(p->x.value, p->y.value);
}

std::optional<Vec2> scale(const Variant& value) {
    // Tried first: 2 or "2" gives (2, 2). Lists and text such as "{1, 2}" are not single numbers
    // and fall through to the pair form.
    if (auto uniform = number(value)) return Vec2(*uniform, *uniform);
    return vector(value);
}

std::optional<float> number(const Variant& value) {
    return numberOf(value);
}

std::optional<bool> boolean(const Variant& value) {
    // Text such as "true" is refused; a non-zero integer counts as true.
    if (value.getType() == Variant::Type::Bool) return value.asBool();
    if (value.getType() == Variant::Type::Integer) return value.asInt() != 0;
    return std::nullopt;
}

std::optional<std::string> string(const Variant& value) {
    if (value.isString()) return value.asString();
    return std::nullopt;
}

std::optional<Color3B> color(const Variant& value) {
    if (value.isString()) {
        const std::string source = value.asString();  // the view below must not outlive it
        std::string_view text = trim(source);
        if (!text.empty() && text.front() == '#') {
            if (text.size() != 7) return std::nullopt;
            unsigned rgb = 0;
            auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
            // All six digits must be consumed, so "#12345g" is refused. "#ff8000" gives 255, 128,
            // 0, as each cast below keeps only the low byte of its shifted value.
            if (error != std::errc() || end != text.data() + 7) return std::nullopt;
            return Color3B{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                           static_cast<uint8_t>(rgb)};
        }
    }
    uint8_t channels[3];
    const bool read = readParts(value, 3, [&](std::size_t i, const auto& part) {
        const auto channel = numberOf(part);
        if (!channel || *channel < 0 || *channel > 255) return false;
        // The cast drops the fraction: 127.9 becomes 127.
        channels[i] = static_cast<uint8_t>(*channel);
        return true;
    });
    if (!read) return std::nullopt;
    return Color3B{channels[0], channels[1], channels[2]};
}

SpriteFrame* spriteFrame(const std::string& name) {
    if (name.empty()) return nullptr;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) return frame;
    if (!FileUtils::getInstance().isFileExist(name)) return nullptr;
    // The sprite is made only to obtain the frame for the image file.
    Sprite* sprite = Sprite::create(name);
    return sprite ? sprite->getSpriteFrame() : nullptr;
}

// For a file this tests presence only, so one that cannot be loaded as an image still gives true.
bool spriteFrameExists(const std::string& name) {
    return !name.empty() && (SpriteFrameCache::getInstance().getSpriteFrameByName(name) ||
                             FileUtils::getInstance().isFileExist(name));
}

}  // namespace layoutvalue

// The result may leave [0, 1] on the Back and Elastic curves, so callers that store it in a narrow
// type must clamp. Only the Ease and Elastic curves read `parameter`.
float LayoutEasing::apply(float t) const {
    using C = Curve;
    switch (curve) {
        case C::Linear:
            return t;
        case C::Instant:
            // Holds the start value for the whole span. In LayoutTrack::applyAt the next key
            // becomes the start key once its time is reached, which makes the jump.
            return t < 1 ? 0.f : 1.f;
        case C::EaseIn:
            return easing::easeIn(t, parameter);
        case C::EaseOut:
            return easing::easeOut(t, parameter);
        case C::EaseInOut:
            return easing::easeInOut(t, parameter);
        case C::SineIn:
            return easing::sineIn(t);
        case C::SineOut:
            return easing::sineOut(t);
        case C::SineInOut:
            return easing::sineInOut(t);
        case C::BackIn:
            return easing::backIn(t);
        case C::BackOut:
            return easing::backOut(t);
        case C::BounceIn:
            return easing::bounceIn(t);
        case C::BounceOut:
            return easing::bounceOut(t);
        case C::ElasticIn:
            return easing::elasticIn(t, parameter);
        case C::ElasticOut:
            return easing::elasticOut(t, parameter);
        case C::ExponentialIn:
            return easing::exponentialIn(t);
        case C::ExponentialOut:
            return easing::exponentialOut(t);
        case C::ExponentialInOut:
            return easing::exponentialInOut(t);
    }
    // Reached only if `curve` holds a value outside the enum; progress then stays linear.
    return t;
}

// The match is exact and case-sensitive, so "linear" gives nullopt. A new Curve needs an entry in
// this table as well as a case in apply.
std::optional<LayoutEasing::Curve> LayoutEasing::curveNamed(const std::string& name) {
    using C = Curve;
    static const std::pair<const char*, C> kNames[] = {
        {"Linear", C::Linear},
        {"Instant", C::Instant},
        {"EaseIn", C::EaseIn},
        {"EaseOut", C::EaseOut},
        {"EaseInOut", C::EaseInOut},
        {"SineIn", C::SineIn},
        {"SineOut", C::SineOut},
        {"SineInOut", C::SineInOut},
        {"BackIn", C::BackIn},
        {"BackOut", C::BackOut},
        {"BounceIn", C::BounceIn},
        {"BounceOut", C::BounceOut},
        {"ElasticIn", C::ElasticIn},
        {"ElasticOut", C::ElasticOut},
        {"ExponentialIn", C::ExponentialIn},
        {"ExponentialOut", C::ExponentialOut},
        {"ExponentialInOut", C::ExponentialInOut},
    };
    for (const auto& [text, curve] : kNames)
        if (name == text) return curve;
    return std::nullopt;
}

}  // namespace engine
