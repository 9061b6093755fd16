/*
 * Moves a node along a cubic curve whose start and control points stay fixed while its end is read
 * again from the target at each update. startWithTarget records the start, and update works out
 * the new position and, if asked, the rotation from the last step.
 */
#include "units/BezierMoveAction.h"

#include <cmath>

#include "base/Log.h"
#include "scene/Node.h"

namespace ww {

namespace {

// The four weights add up to 1: t = 0 gives p0, t = 1 gives p3, and t = 0.5 weighs them 0.125,
// 0.375, 0.375 and 0.125.
float bezier(float p0, float c1, float c2, float p3, float t) {
    const float u = 1 - t;
    return u * u * u * p0 + 3 * t * u * u * c1 + 3 * t * t * u * c2 + t * t * t * p3;
}

}  // namespace

BezierMoveAction* BezierMoveAction::create(float duration, Target* target, const engine::Vec2& control1,
                                           const engine::Vec2& control2, bool orient) {
    return engine::makeAutoreleased<BezierMoveAction>(duration, target, control1, control2, orient);
}

bool BezierMoveAction::init(float duration, Target* target, const engine::Vec2& control1,
                            const engine::Vec2& control2, bool orient) {
    // clone, endPoint and update use the target without a null test, so it is required here.
    if (!WW_CHECK(target, "a Bezier flight needs a target")) return false;
    goal_ = target;
    control1_ = control1;
    control2_ = control2;
    orient_ = orient;
    return initWithDuration(duration);
}

BezierMoveAction* BezierMoveAction::clone() const {
    return create(getDuration(), goal_.get(), control1_, control2_, orient_);
}

void BezierMoveAction::startWithTarget(engine::Node* node) {
    ActionInterval::startWithTarget(node);
    startPosition_ = previousPosition_ = node ? node->getPosition() : engine::Vec2();
}

engine::Vec2 BezierMoveAction::endPoint() const {
    const engine::Vec2 world = goal_->getPosition();
    engine::Node* parent = target_ ? target_->getParent() : nullptr;
    return parent ? parent->convertToNodeSpace(world) : world;
}

void BezierMoveAction::update(float t) {
    engine::Node* node = target_;
    if (!node || !goal_->isValid()) return;
    const engine::Vec2 end = endPoint();
    const engine::Vec2 position(bezier(startPosition_.x, control1_.x, control2_.x, end.x, t),
                                bezier(startPosition_.y, control1_.y, control2_.y, end.y, t));
    node->setPosition(position);
    const engine::Vec2 delta = position - previousPosition_;
    // A step of zero length has no direction and would turn the node to 0, so the old rotation
    // stays. The angle goes from radians to degrees with its sign turned: a step along +x gives 0,
    // one along +y gives -90.
    if (orient_ && delta.lengthSquared() > 0) node->setRotation(-std::atan2(delta.y, delta.x) * 57.29578f);
    previousPosition_ = position;
}

}  // namespace ww
