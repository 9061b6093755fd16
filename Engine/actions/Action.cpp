/*
 * Keeps the target and the clock of timed actions. Starting an action rewinds its clock and end
 * flag, each step adds time and turns it into a progress value for update(), and isDone() reports
 * only what the last step applied.
 */
#include "actions/Action.h"

#include <algorithm>

#include "base/Log.h"

namespace engine {

Action* Action::reverse() const {
    WW_ASSERT_FAIL("this action has no reverse");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    elapsed_ = 0;
    firstTick_ = true;
    reachedEnd_ = false;
    return true;
}

bool ActionInterval::isDone() const {
    return reachedEnd_;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
    reachedEnd_ = false;
}

float ActionInterval::getProgress() const {
    if (duration_ <= 0) return 1;
    return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

void ActionInterval::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt > 0 ? dt : 0;
    // With duration 0 this holds on the first step, even for a dt of 0, so the division below
    // never gets a zero divisor.
    const bool reachesEnd = elapsed_ >= duration_;
    // Short of the end, elapsed_ lies in [0, duration_): the progress needs no clamping.
    update(reachesEnd ? 1 : elapsed_ / duration_);
    reachedEnd_ = reachesEnd;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1);
    done_ = true;
}

}  // namespace engine
