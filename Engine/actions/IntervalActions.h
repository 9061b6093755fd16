/*
 * Declares the timed actions that move, jump, rotate, scale, tint, fade or wait. The By classes
 * hold a relative change and the To classes an absolute end, which is combined with the node's
 * state at start. MoveTo and JumpTo reuse their By class by working out its delta at start, while
 * ScaleBy goes the other way and works out the end scales of ScaleTo. Fields thus fall into two
 * groups: those set by init, and those refreshed by startWithTarget for each run. An override of
 * startWithTarget must call its base first.
 */
#pragma once

#include <cstdint>

#include "actions/Action.h"
#include "base/Types.h"

namespace engine {

// Moves the target by a vector. Several moves on one node add up, and a position set from
// outside while it runs shifts the rest of the path instead of being overwritten.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Set by init here, but by startWithTarget in MoveTo.
    Vec2 delta_;
    // Where the path begins; it shifts along with any outside movement during the run.
    Vec2 startPosition_;
    // The position this action last wrote, compared with the node's actual one to detect outside
    // movement.
    Vec2 previousPosition_;
};

// Reaches the given position if nothing else moves the node during the run; an outside shift moves
// the end point by the same amount.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    // The configured goal, kept apart from delta_ so that clone() and later starts can use it.
    Vec2 endPosition_;
};

// Moves by a vector while hopping `jumps` times to `height` above the straight path.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    float height_ = 0;
    // Never negative after init; 0 means no hops.
    int jumps_ = 1;
    Vec2 startPosition_;
    // Last written position including the lift of the hop.
    Vec2 previousPosition_;
};

// JumpBy with the distance worked out at start; like MoveTo, its landing point shifts with outside
// movement.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 endPosition_;
};

// Rotation in degrees, clockwise.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool init(float duration, float deltaDegrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // Signed degrees and not reduced to one turn, so 720 spins twice.
    float delta_ = 0;
    float start_ = 0;
};

// Turns the short way (at most 180 degrees) and ends on exactly the given angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // The configured angle, written unchanged at the end of the run.
    float end_ = 0;
    float start_ = 0;
    // Derived at each start, within (-180, 180].
    float delta_ = 0;
};

// Blends each axis from its scale at start to an absolute end scale.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Configured by init; in ScaleBy they are recomputed at each start.
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale the target has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    // The configured factors; clone(), reverse() and each start work from these. Neither may be 0
    // if reverse() is to succeed.
    float factorX_ = 1, factorY_ = 1;
};

// Blends the three colour channels from the node's colour at start to a fixed one; opacity is not
// touched.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B to_;
    Color3B from_;
};

// Adds signed amounts to the colour's channels (each result kept within 0...255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // Signed and wider than a channel, so that a delta can span -255 to 255.
    int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    Color3B from_;
};

// Blends opacity from its value at start to to_, where 0 is transparent and 255 opaque.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

// Fades to 255 from the current opacity, not from 0, so a node that is already opaque shows no
// change.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    // Takes only the duration, matching the single argument create() passes on, and fixes the end
    // value.
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
    Action* reverse() const override;
};

// Fades to 0 from the current opacity; it changes no visibility flag and leaves the node in its
// parent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
    Action* reverse() const override;
};

// Only lets time pass: it overrides neither startWithTarget nor update, so nothing here changes
// the target.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace engine
