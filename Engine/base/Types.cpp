/*
 * Implements text parsing for the geometry types and the transform math too long for the header.
 * The fromString functions share one strict number reader and differ in how many values they
 * demand; a wrong count yields the default value, just as malformed text does.
 */
#include "base/Types.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

// Reads the comma-separated numbers of "{a,b}" or "{{a,b},{c,d}}"; braces and spaces are ignored.
std::vector<float> parseNumbers(std::string_view text) {
    std::vector<float> numbers;
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char ch : text) {
        if (ch != '{' && ch != '}' && ch != ' ' && ch != '\t') cleaned.push_back(ch);
    }
    std::size_t start = 0;
    // The <= lets an empty last field be examined, so "1," and an empty text are rejected rather
    // than cut short.
    while (start <= cleaned.size()) {
        std::size_t end = cleaned.find(',', start);
        if (end == std::string::npos) end = cleaned.size();
        float value = 0;
        const char* first = cleaned.data() + start;
        const char* last = cleaned.data() + end;
        // from_chars does not accept a leading plus sign.
        if (first != last && *first == '+') ++first;
        auto result = std::from_chars(first, last, value);
        // One bad field discards everything: "{1,2x}" gives no numbers, not one.
        if (result.ec != std::errc() || result.ptr != last) return {};
        numbers.push_back(value);
        start = end + 1;
    }
    return numbers;
}

}  // namespace

Vec2 Vec2::fromString(std::string_view text) {
    auto n = parseNumbers(text);
    return n.size() == 2 ? Vec2(n[0], n[1]) : Vec2();
}

std::string Vec2::toString() const {
    char buffer[64];
    // %g keeps six significant digits, so larger or finer values do not survive a round trip
    // through text.
    std::snprintf(buffer, sizeof buffer, "{%g,%g}", x, y);
    return buffer;
}

Size Size::fromString(std::string_view text) {
    auto n = parseNumbers(text);
    return n.size() == 2 ? Size(n[0], n[1]) : Size();
}

Rect Rect::fromString(std::string_view text) {
    auto n = parseNumbers(text);
    return n.size() == 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

// An empty rect still counts as a point, so a union with Rect() stretches the result to (0, 0).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::GRAY{166, 166, 166};

AffineTransform AffineTransform::rotation(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    // For a quarter turn c is 0 and s is 1, which takes (1, 0) to (0, 1).
    return {c, s, -s, c, 0, 0};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed because rotation can make any of them the extreme. A 2 by 1 rect
    // at the origin, turned a quarter, has corners from (-1, 0) to (0, 2), giving origin (-1, 0)
    // and size 1 by 2.
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& f) const {
    // With this = scale(2, 2) and f = translation(5, 0), tx becomes 2 * 5 = 10, so x = 1 maps to
    // 12: moved first, then scaled.
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; callers get identity and no error.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    // Scale 2 with tx 10 has det 4 and inverts to scale 0.5 with tx -5, so 14 goes back to 2.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
