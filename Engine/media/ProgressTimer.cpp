/*
 * Draws part of a sprite, as a bar or a clock-like sweep. Setters only store their value and mark
 * the outline dirty; getVisibleOutline rebuilds the polygon when it is next needed. The outline is
 * in unit coordinates, (0,0) bottom-left to (1,1) top-right, and draw maps it onto the sprite's
 * quad, so a new transform, texture or tint needs no rebuild.
 */
#include "media/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "media/Sprite.h"

namespace engine {

namespace {

// 255 leaves the other channel unchanged; the division truncates, so 128 by 128 gives 64.
uint8_t multiplyChannel(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

// Clockwise angle from twelve o'clock of `direction`, in [0, 2π); mirrored when anticlockwise.
float sweepAngle(const Vec2& direction, bool anticlockwise) {
    // Passing x first measures from the y axis: (1,0) gives π/2, while (-1,0) gives -π/2 and is
    // raised to 3π/2.
    float angle = std::atan2(anticlockwise ? -direction.x : direction.x, direction.y);
    return angle < 0 ? angle + 2 * PI : angle;
}

// Where the ray from `centre` (inside the unit square) along `direction` leaves the square.
Vec2 exitPoint(const Vec2& centre, const Vec2& direction) {
    // The nearest border the ray heads for wins: from (0.5,0.5) straight up, t is 0.5 and the exit
    // (0.5,1). Components near zero are skipped to avoid dividing by them.
    float t = 1e9f;
    if (direction.x > 1e-6f) t = std::min(t, (1 - centre.x) / direction.x);
    if (direction.x < -1e-6f) t = std::min(t, -centre.x / direction.x);
    if (direction.y > 1e-6f) t = std::min(t, (1 - centre.y) / direction.y);
    if (direction.y < -1e-6f) t = std::min(t, -centre.y / direction.y);
    return centre + direction * t;
}

}  // namespace

ProgressTimer::ProgressTimer() = default;
ProgressTimer::~ProgressTimer() = default;

bool ProgressTimer::init(Sprite* sprite) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
    outlineDirty_ = true;
}

void ProgressTimer::setType(Type type) {
    type_ = type;
    outlineDirty_ = true;
}

void ProgressTimer::setPercentage(float percentage) {
    // Rejected before the clamp, which would let NaN through; the previous percentage stays.
    if (std::isnan(percentage)) {
        WW_ASSERT_FAIL("progress percentage is not a number");
        return;
    }
    percentage_ = std::clamp(percentage, 0.f, 100.f);
    outlineDirty_ = true;
}

void ProgressTimer::setReverseDirection(bool reverse) {
    reverse_ = reverse;
    outlineDirty_ = true;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
    outlineDirty_ = true;
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = Vec2(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
    outlineDirty_ = true;
}

// Returns the cached polygon, empty at 0 percent; a call after a setter refills the same vector.
const std::vector<Vec2>& ProgressTimer::getVisibleOutline() const {
    if (outlineDirty_) {
        outline_.clear();
        if (percentage_ > 0) {
            if (type_ == Type::Bar)
                buildBarOutline();
            else
                buildRadialOutline();
        }
        outlineDirty_ = false;
    }
    return outline_;
}

void ProgressTimer::buildBarOutline() const {
    const float fraction = percentage_ / 100.f;
    auto span = [&](float midpoint, float rate) {
        // The rate is the share of the side that follows the percentage: at 0 the side is always
        // full, at 1 its length equals the fraction.
        const float half = ((1 - rate) + fraction * rate) * 0.5f;
        float low = midpoint - half, high = midpoint + half;
        // Shifts the span instead of cutting it, so its length holds: midpoint 0, rate 1 and 40
        // percent give -0.2..0.2, which becomes 0..0.4.
        if (low < 0) {
            high -= low;
            low = 0;
        }
        if (high > 1) {
            low -= high - 1;
            high = 1;
        }
        return std::pair(std::max(low, 0.f), high);
    };
    const auto [minX, maxX] = span(midpoint_.x, barChangeRate_.x);
    const auto [minY, maxY] = span(midpoint_.y, barChangeRate_.y);
    if (maxX <= minX || maxY <= minY) return;
    outline_ = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
}

void ProgressTimer::buildRadialOutline() const {
    const float sweep = percentage_ / 100.f * 2 * PI;
    const Vec2 centre = midpoint_;
    auto directionAt = [&](float angle) {
        return Vec2(reverse_ ? -std::sin(angle) : std::sin(angle), std::cos(angle));
    };
    // The centre must come first, because draw fans its triangles from point 0. At 25 percent
    // around (0.5,0.5) the outline is the centre, (0.5,1), (1,1), (1,0.5).
    outline_.push_back(centre);
    outline_.push_back(exitPoint(centre, directionAt(0)));
    struct Corner {
        float angle;
        Vec2 point;
    };
    Corner corners[4];
    int cornerCount = 0;
    for (Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
        const Vec2 direction = corner - centre;
        if (direction.lengthSquared() < 1e-12f) continue;  // the centre sits on this corner
        const float angle = sweepAngle(direction, reverse_);
        // Strict bounds leave out a corner lying exactly on the first or last ray, since exitPoint
        // already yields that point.
        if (angle > 0 && angle < sweep) corners[cornerCount++] = {angle, corner};
    }
    // The corners were gathered in a fixed order, but the outline needs them in sweep order or its
    // triangles would overlap.
    std::sort(corners, corners + cornerCount,
              [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    for (int i = 0; i < cornerCount; ++i) outline_.push_back(corners[i].point);
    outline_.push_back(exitPoint(centre, directionAt(sweep)));
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!sprite_ || !sprite_->getTexture()) return;
    const std::vector<Vec2>& outline = getVisibleOutline();
    if (outline.size() < 3) return;

    // The sprite's quad corners: bottom-left, bottom-right, top-left, top-right.
    const std::array<Vertex, 4> quad = sprite_->makeQuad(transform);
    const Color3B& ownColor = getDisplayedColor();
    const Color3B& spriteColor = sprite_->getColor();
    const Color4B color(
        Color3B{multiplyChannel(ownColor.r, spriteColor.r), multiplyChannel(ownColor.g, spriteColor.g),
                multiplyChannel(ownColor.b, spriteColor.b)},
        multiplyChannel(getDisplayedOpacity(), sprite_->getOpacity()));
    // Position and texture coordinate are blended with the same weights, so the image stays in
    // place while its shape is cut.
    auto at = [&](const Vec2& unit) {
        auto mix = [&](Vec2 bl, Vec2 br, Vec2 tl, Vec2 tr) {
            return Vec2::lerp(Vec2::lerp(bl, br, unit.x), Vec2::lerp(tl, tr, unit.x), unit.y);
        };
        Vertex v;
        v.position = mix(quad[0].position, quad[1].position, quad[2].position, quad[3].position);
        v.texCoord = mix(quad[0].texCoord, quad[1].texCoord, quad[2].texCoord, quad[3].texCoord);
        v.color = color;
        return v;
    };
    vertices_.clear();
    indices_.clear();
    for (const Vec2& point : outline) vertices_.push_back(at(point));
    // A fan of n points has n - 2 triangles: four points give 0,1,2 and 0,2,3.
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        indices_.insert(indices_.end(), {0, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)});
    }
    TrianglesCommand command;
    command.texture = sprite_->getTexture();
    command.shader = sprite_->getShaderName().c_str();
    command.blend = sprite_->getBlendMode();
    // Taken only after both vectors are filled, as growth could move their storage.
    command.vertices = vertices_.data();
    command.vertexCount = vertices_.size();
    command.indices = indices_.data();
    command.indexCount = indices_.size();
    renderer.drawTriangles(command);
}

}  // namespace engine
