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

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::optional<float> parseFloat(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    std::string copy(text);
    char* end = nullptr;
    float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

std::optional<LayoutLength> parseLength(std::string_view text) {
    text = trim(text);
    bool percent = !text.empty() && text.back() == '%';
    if (percent) text.remove_suffix(1);
    auto value = parseFloat(text);
    if (!value) return std::nullopt;
    return LayoutLength{*value, percent};
}

std::optional<LayoutLength> lengthOf(const Variant& value) {
    if (value.isNumber()) return LayoutLength{value.asFloat(), false};
    if (value.isString()) return parseLength(value.asString());
    return std::nullopt;
}

// The parts of "{a, b, c}" (braces optional), or of a list.
std::optional<std::vector<Variant>> partsOf(const Variant& value) {
    if (value.isList()) return value.asValueList();
    if (!value.isString()) return std::nullopt;
    std::string_view text = trim(value.asString());
    if (!text.empty() && text.front() == '{') {
        if (text.back() != '}') return std::nullopt;
        text = text.substr(1, text.size() - 2);
    }
    std::vector<Variant> parts;
    while (true) {
        std::size_t comma = text.find(',');
        parts.emplace_back(std::string(trim(text.substr(0, comma))));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

}  // namespace

namespace layoutvalue {

std::optional<LayoutPair> pair(const Variant& value) {
    auto parts = partsOf(value);
    if (!parts || parts->size() != 2) return std::nullopt;
    auto x = lengthOf((*parts)[0]);
    auto y = lengthOf((*parts)[1]);
    if (!x || !y) return std::nullopt;
    return LayoutPair{*x, *y};
}

std::optional<Vec2> vector(const Variant& value) {
    auto p = pair(value);
    if (!p || p->x.percent || p->y.percent) return std::nullopt;
    return Vec2(p->x.value, p->y.value);
}

std::optional<Vec2> scale(const Variant& value) {
    if (auto uniform = number(value)) return Vec2(*uniform, *uniform);
    return vector(value);
}

std::optional<float> number(const Variant& value) {
    if (value.isNumber()) return value.asFloat();
    if (value.isString()) return parseFloat(value.asString());
    return std::nullopt;
}

std::optional<bool> boolean(const Variant& value) {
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
        std::string_view text = trim(value.asString());
        if (!text.empty() && text.front() == '#') {
            if (text.size() != 7) return std::nullopt;
            unsigned rgb = 0;
            auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
            if (error != std::errc() || end != text.data() + 7) return std::nullopt;
            return Color3B{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                           static_cast<uint8_t>(rgb)};
        }
    }
    auto parts = partsOf(value);
    if (!parts || parts->size() != 3) return std::nullopt;
    uint8_t channels[3];
    for (int i = 0; i < 3; ++i) {
        auto channel = number((*parts)[i]);
        if (!channel || *channel < 0 || *channel > 255) return std::nullopt;
        channels[i] = static_cast<uint8_t>(*channel);
    }
    return Color3B{channels[0], channels[1], channels[2]};
}

SpriteFrame* spriteFrame(const std::string& name) {
    if (name.empty()) return nullptr;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) return frame;
    if (!FileUtils::getInstance().isFileExist(name)) return nullptr;
    Sprite* sprite = Sprite::create(name);
    return sprite ? sprite->getSpriteFrame() : nullptr;
}

bool spriteFrameExists(const std::string& name) {
    return !name.empty() && (SpriteFrameCache::getInstance().getSpriteFrameByName(name) ||
                             FileUtils::getInstance().isFileExist(name));
}

}  // namespace layoutvalue

float LayoutEasing::apply(float t) const {
    using C = Curve;
    switch (curve) {
        case C::Linear:
            return t;
        case C::Instant:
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
    return t;
}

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
