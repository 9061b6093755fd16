/*
 * Bends the progress of a wrapped interval action with a curve before it arrives. update() passes
 * the wrapper's t through ease() and hands the result to inner_, while start, stop and duration
 * changes are forwarded so both stay in step. clone() and reverse() build a new wrapper round a
 * cloned or reversed inner action, and reverse() gives nullptr when the inner action has no usable
 * reverse. init must succeed before an ease is started, since start, stop and update use inner_
 * unchecked.
 */
#include "actions/EaseActions.h"

#include "base/Log.h"

namespace engine {

bool ActionEase::init(ActionInterval* action) {
    if (!WW_CHECK(action, "an ease needs an interval action to wrap")) return false;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::setDuration(float duration) {
    ActionInterval::setDuration(duration);
    // The check covers a duration set before init has stored the inner action.
    if (inner_) inner_->setDuration(duration);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

ActionInterval* ActionEase::cloneInner() const {
    // The cast is unchecked, so the clone() of a wrapped action must itself return an interval
    // action.
    return static_cast<ActionInterval*>(inner_->clone());
}

ActionInterval* ActionEase::reverseInner() const {
    Action* reverse = inner_->reverse();
    auto* interval = dynamic_cast<ActionInterval*>(reverse);
    // Only a non-null reverse of the wrong kind is reported here; a null one passes through
    // silently.
    if (reverse && !interval) WW_ASSERT_FAIL("the reverse of an eased action must be an interval action");
    return interval;
}

bool EaseRateAction::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return ActionEase::init(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return makeAutoreleased<EaseIn>(action, rate);
}

EaseIn* EaseIn::clone() const {
    return create(cloneInner(), rate_);
}

EaseIn* EaseIn::reverse() const {
    ActionInterval* inner = reverseInner();
    // With rate 2 the curve t^2 becomes t^0.5, so the slow start turns into a fast one.
    return inner ? create(inner, 1 / rate_) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return makeAutoreleased<EaseOut>(action, rate);
}

EaseOut* EaseOut::clone() const {
    return create(cloneInner(), rate_);
}

EaseOut* EaseOut::reverse() const {
    ActionInterval* inner = reverseInner();
    return inner ? create(inner, 1 / rate_) : nullptr;
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return makeAutoreleased<EaseInOut>(action, rate);
}

EaseInOut* EaseInOut::clone() const {
    return create(cloneInner(), rate_);
}

EaseInOut* EaseInOut::reverse() const {
    ActionInterval* inner = reverseInner();
    // This curve is symmetric about t = 0.5, so the same rate serves backwards.
    return inner ? create(inner, rate_) : nullptr;
}

bool EaseElastic::init(ActionInterval* action, float period) {
    // The elastic curves divide by the period, so a zero or negative one is reported and replaced
    // by 0.3.
    if (!WW_CHECK(period > 0, "elastic period must be > 0")) period = 0.3f;
    period_ = period;
    return ActionEase::init(action);
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return makeAutoreleased<EaseElasticIn>(action, period);
}

EaseElasticIn* EaseElasticIn::clone() const {
    return create(cloneInner(), period_);
}

Action* EaseElasticIn::reverse() const {
    ActionInterval* inner = reverseInner();
    return inner ? EaseElasticOut::create(inner, period_) : nullptr;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return makeAutoreleased<EaseElasticOut>(action, period);
}

EaseElasticOut* EaseElasticOut::clone() const {
    return create(cloneInner(), period_);
}

Action* EaseElasticOut::reverse() const {
    ActionInterval* inner = reverseInner();
    return inner ? EaseElasticIn::create(inner, period_) : nullptr;
}

}  // namespace engine
