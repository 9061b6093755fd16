#pragma once

namespace ww {

// The battlefield's horizontal lines as units see them. The battlefield node registered under
// the "BattleField" tag implements it; units find it there and never include the battle scene.
class LinesGeometry {
public:
    virtual ~LinesGeometry() = default;
    virtual int getLinesCount() const = 0;
    virtual float getLineHeight() const = 0;
    // The base y of a line.
    virtual float getLineYPosition(int line) const = 0;
    // The line a height lies on: negative below the ground, getLinesCount() or more above it.
    virtual int getLineNumber(float y) const = 0;
};

}  // namespace ww
