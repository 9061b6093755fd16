/*
 * Animates node properties over a duration. In each action init stores the configured change or
 * end value, startWithTarget reads the node's current state, and update(t) sets the property for
 * progress t from that saved start, so update relies on a start having come first. Moves and jumps
 * also track outside position changes between updates; the other properties are simply
 * overwritten. clone() and reverse() build new actions from the configured values and not from the
 * state of a run, so they can be called before, during or after one.
 */
#include "actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

namespace {

// Rounds to the nearest integer and clamps before narrowing, because an ease can push t outside
// [0, 1]. From 200 to 250 at t = 1.2 gives 260, which becomes 255; the cast alone would wrap it to
// 4. The limits are long to match what std::lround returns, as std::clamp needs one type.
uint8_t lerpChannel(float from, float to, float t) {
    return static_cast<uint8_t>(std::clamp(std::lround(from + (to - from) * t), 0L, 255L));
}

// The angle in (-180, 180] equivalent to `degrees`.
float shortestAngle(float degrees) {
    // fmod keeps the sign of its input, so the result lies between -360 and 360 and one correction
    // is enough: 350 becomes -10, -270 becomes 90, and -180 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

}  // namespace

// MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return makeAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start equal, so the first update sees no outside movement unless the node moves in
    // between.
    if (target) startPosition_ = previousPosition_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last update moves our path too.
    startPosition_ += target_->getPosition() - previousPosition_;
    // With delta (100, 0), t = 0.5 puts a node that began at x = 0 on 50. If other code then adds
    // 10, the next update at t = 0.6 shifts the start to 10 and gives 70.
    Vec2 position = startPosition_ + delta_ * t;
    target_->setPosition(position);
    // Remembers what was written here, so that the next update does not take this action's own
    // step for an outside one.
    previousPosition_ = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    // delta_ stays unset here, because it depends on where the node is when the action starts.
    endPosition_ = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const {
    return create(duration_, endPosition_);
}

// The start point is unknown until the action runs, so there is no position to go back to. Callers
// such as an ease must handle the nullptr.
MoveTo* MoveTo::reverse() const {
    WW_ASSERT_FAIL("MoveTo has no reverse");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Recomputed at each start, so the same action can run again from another place: to reach x =
    // 100 from x = 30, delta is 70.
    if (target) delta_ = endPosition_ - target->getPosition();
}

// JumpBy / JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    // A negative count is reported and treated as 0, which leaves a straight move without hops.
    if (!WW_CHECK(jumps >= 0, "JumpBy needs a jump count >= 0, got %d", jumps)) jumps = 0;
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

JumpBy* JumpBy::reverse() const {
    return create(duration_, -delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) startPosition_ = previousPosition_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // With 2 jumps, t = 0.25 gives hop 0.5, the top of the first jump. At t = 1 the product is 2
    // and hop is 0, so the node lands on the path's end.
    float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);  // progress within the current jump
    // A parabola that is 0 at both ends of a hop; the factor 4 makes its peak at hop = 0.5 equal
    // height_.
    float lift = height_ * 4 * hop * (1 - hop);
    // Must come before setPosition, while the difference still holds only what others did to the
    // node.
    startPosition_ += target_->getPosition() - previousPosition_;
    Vec2 position = startPosition_ + Vec2(delta_.x * t, delta_.y * t + lift);
    target_->setPosition(position);
    // Includes the lift, or the next update would count it as outside movement and the path would
    // drift upwards.
    previousPosition_ = position;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    endPosition_ = position;
    // The zero vector is a placeholder until startWithTarget knows the distance.
    return JumpBy::init(duration, Vec2(), height, jumps);
}

JumpTo* JumpTo::clone() const {
    return create(duration_, endPosition_, height_, jumps_);
}

JumpTo* JumpTo::reverse() const {
    WW_ASSERT_FAIL("JumpTo has no reverse");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Runs after the base start, and replaces the placeholder with the real distance.
    if (target) delta_ = endPosition_ - target->getPosition();
}

// RotateBy / RotateTo

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    return makeAutoreleased<RotateBy>(duration, deltaDegrees);
}

bool RotateBy::init(float duration, float deltaDegrees) {
    delta_ = deltaDegrees;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}

RotateBy* RotateBy::reverse() const {
    return create(duration_, -delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Computed from the saved start, so a rotation set by other code during the run is overwritten
    // at the next update.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = target->getRotation();
    // From 350 to 10 the raw difference is -340, which becomes 20, so the node turns forward
    // through 360 instead of almost a full turn back.
    delta_ = shortestAngle(end_ - start_);
}

void RotateTo::update(float t) {
    // start_ + delta_ may be a whole turn away from end_, for example 370 instead of 10, so the
    // last step writes end_ itself. Eased progress above 1 gives end_ as well.
    if (target_) target_->setRotation(t >= 1 ? end_ : start_ + delta_ * t);
}

// ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) {
    return makeAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // The axes are interpolated separately, so a node that starts with uneven scales still reaches
    // both end values.
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return makeAutoreleased<ScaleBy>(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return makeAutoreleased<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    // The factors only fill the end scales for now; startWithTarget replaces them with real ones.
    return ScaleTo::init(duration, factorX, factorY);
}

ScaleBy* ScaleBy::clone() const {
    // Uses the factors, since endX_ and endY_ hold the result for one particular target after a
    // start.
    return create(duration_, factorX_, factorY_);
}

ScaleBy* ScaleBy::reverse() const {
    // The reverse divides by the factors, so 0 on either axis is reported and gives nullptr. A
    // factor of 2 reverses to 0.5.
    if (!WW_CHECK(factorX_ != 0 && factorY_ != 0, "ScaleBy by 0 has no reverse")) return nullptr;
    return create(duration_, 1 / factorX_, 1 / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scales the base call has just read: scale 3 with factor 2 ends at 6. Working
    // from the factors keeps a second run from multiplying an old end value.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// TintTo / TintBy

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return makeAutoreleased<TintTo>(duration, Color3B{red, green, blue});
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return makeAutoreleased<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color) {
    to_ = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const {
    return create(duration_, to_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept for the whole run, so each update blends from the original colour and rounding does not
    // build up.
    if (target) from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B{lerpChannel(from_.r, to_.r, t), lerpChannel(from_.g, to_.g, t),
                              lerpChannel(from_.b, to_.b, t)});
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return makeAutoreleased<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    deltaR_ = deltaRed;
    deltaG_ = deltaGreen;
    deltaB_ = deltaBlue;
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const {
    return create(duration_, deltaR_, deltaG_, deltaB_);
}

TintBy* TintBy::reverse() const {
    // Negating an int16_t yields an int, hence the casts. The reverse subtracts the same amounts,
    // so it does not restore a channel that was clamped: 200 + 100 stops at 255, and taking 100
    // off gives 155.
    return create(duration_, static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                  static_cast<int16_t>(-deltaB_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // The end value may lie outside 0...255 and is clamped only after blending. From 200 with a
    // delta of 100, t = 0.5 gives 250, and the channel then stays at 255 from about t = 0.55.
    target_->setColor(Color3B{lerpChannel(from_.r, from_.r + deltaR_, t),
                              lerpChannel(from_.g, from_.g + deltaG_, t),
                              lerpChannel(from_.b, from_.b + deltaB_, t)});
}

// FadeTo / FadeIn / FadeOut

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(duration_, to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade begins at the node's current opacity, so it does not jump when an earlier fade was
    // cut short.
    if (target) from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpChannel(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    return makeAutoreleased<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

Action* FadeIn::reverse() const {
    // Fades to 0, not to the opacity the node had before the fade in.
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return makeAutoreleased<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

Action* FadeOut::reverse() const {
    // Fades to 255, even if the node was partly transparent before the fade out.
    return FadeIn::create(duration_);
}

// DelayTime

DelayTime* DelayTime::create(float duration) {
    return makeAutoreleased<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

DelayTime* DelayTime::reverse() const {
    // A pause is the same backwards; the new action keeps the duration.
    return create(duration_);
}

}  // namespace engine
