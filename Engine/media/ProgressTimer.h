#pragma once

#include <vector>

#include "base/Ref.h"
#include "render/Renderer.h"
#include "scene/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite according to a percentage (0..100, clamped).
//
// Bar: the visible rect, in the sprite's unit square, spans (1 - barChangeRate) + fraction ×
// barChangeRate along each axis, centred on the midpoint and pushed back inside the square. So
// midpoint (0, y) with change rate (1, 0) fills left to right, (1, y) right to left, (x, 0) with
// (0, 1) bottom to top.
// Radial: a sector around the midpoint starting at twelve o'clock, swept clockwise (anticlockwise
// when reversed) through fraction × 360 degrees.
//
// The sprite is not a child: the timer draws its texture with the sprite's rect and the timer's
// transform; the content size is the sprite's. Colour and opacity are the timer's times the sprite's.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite) { return makeAutoreleased<ProgressTimer>(sprite); }
    ProgressTimer();
    ~ProgressTimer() override;
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type);
    Type getType() const { return type_; }
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setReverseDirection(bool reverse);
    bool isReverseDirection() const { return reverse_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    // The visible part as a polygon in the sprite's unit square (counter-clockwise for bars; a fan
    // around the first point for radial).
    const std::vector<Vec2>& getVisibleOutline() const;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void buildBarOutline() const;
    void buildRadialOutline() const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};

    mutable std::vector<Vec2> outline_;
    mutable bool outlineDirty_ = true;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace engine
