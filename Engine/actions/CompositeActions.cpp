/*
 * Builds actions out of other actions: one after the other, side by side, or repeated. The finite
 * composites receive one progress value for their whole length, turn it back into time or laps and
 * derive each child's own progress from that; the endless one passes on seconds instead. Children
 * are driven directly through startWithTarget(), update() or step(), and stop(). A child may stop
 * its composite from inside such a call, which clears target_, so the loops check target_ again
 * before they go on.
 */
#include "actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace engine {

namespace {

// Composites accept instant and finite actions only.
FiniteTimeAction* asFiniteAction(Action* action, const char* composite) {
    if (!action) {
        WW_ASSERT_FAIL("%s: missing action", composite);
        return nullptr;
    }
    auto* finite = dynamic_cast<FiniteTimeAction*>(action);
    // The kind is checked as well as the type, because a subclass of FiniteTimeAction can override
    // getKind() to report Endless.
    if (!finite || action->getKind() == Action::Kind::Endless) {
        WW_ASSERT_FAIL("%s: endless actions cannot take part", composite);
        return nullptr;
    }
    return finite;
}

bool collectFiniteActions(const std::vector<Action*>& actions, const char* composite,
                          std::vector<RefPtr<FiniteTimeAction>>& out) {
    out.reserve(actions.size());
    for (Action* action : actions) {
        FiniteTimeAction* finite = asFiniteAction(action, composite);
        // Actions accepted before the refused one stay in out.
        if (!finite) return false;
        out.emplace_back(finite);
    }
    return true;
}

std::vector<Action*> clonedActions(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<Action*> copies;
    copies.reserve(actions.size());
    for (const auto& action : actions) copies.push_back(action->clone());
    return copies;
}

// Reverses of the actions (in reverse order when `backwards`); empty when one has no reverse.
std::vector<Action*> reversedActions(const std::vector<RefPtr<FiniteTimeAction>>& actions, bool backwards,
                                     bool& ok) {
    std::vector<Action*> reverses;
    reverses.reserve(actions.size());
    // Tells an empty input, which is valid, from a missing reverse; both return an empty list.
    ok = true;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        Action* reverse = actions[backwards ? actions.size() - 1 - i : i]->reverse();
        if (!reverse) {
            ok = false;
            return {};
        }
        reverses.push_back(reverse);
    }
    return reverses;
}

}  // namespace

// Sequence

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<Action*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> finite;
    if (!collectFiniteActions(actions, "Sequence", finite)) return false;
    children_.reserve(finite.size());
    childrenDuration_ = 0;
    // Lays the children end to end: durations 1, 0 and 2 get the spans 0 to 1, 1 to 1 and 1 to 3.
    // The spans and childrenDuration_ stay as they are when setDuration() later changes the length
    // of the sequence.
    for (auto& action : finite) {
        const float start = childrenDuration_;
        childrenDuration_ += action->getDuration();
        children_.push_back(Child{std::move(action), start, childrenDuration_});
    }
    select(0);
    return initWithDuration(childrenDuration_);
}

Sequence* Sequence::clone() const {
    std::vector<Action*> copies;
    copies.reserve(children_.size());
    for (const Child& child : children_) copies.push_back(child.action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<Action*> reverses;
    reverses.reserve(children_.size());
    // Runs from the last child to the first, testing i before it is lowered, so the unsigned index
    // ends cleanly at 0 and an empty sequence skips the loop.
    for (std::size_t i = children_.size(); i-- > 0;) {
        Action* reverse = children_[i].action->reverse();
        if (!reverse) return nullptr;
        reverses.push_back(reverse);
    }
    return create(reverses);
}

void Sequence::select(std::size_t index) {
    currentIndex_ = index;
    if (index < children_.size()) {
        const Child& child = children_[index];
        current_ = child.action.get();
        currentStart_ = child.start;
        currentEnd_ = child.end;
    } else {
        // No current child is what ends the loop in update(), both after the last child and for an
        // empty sequence.
        current_ = nullptr;
    }
}

// Only rewinds. update() starts each child when its turn comes, after the child before it has been
// finished and stopped.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    select(0);
    currentStarted_ = false;
}

void Sequence::stop() {
    // Children before the current one were already stopped when they finished, and later ones have
    // not been started.
    if (currentStarted_ && current_) current_->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!target_) return;
    const bool finishing = t >= 1;
    // Scaled by the children's total and not by duration_. With children of 1 and 3 seconds, t =
    // 0.5 gives time 2: the first child is finished and the second gets (2 - 1) / (4 - 1), a
    // third.
    const float time = t * childrenDuration_;
    while (FiniteTimeAction* child = current_) {
        if (!currentStarted_) {
            child->startWithTarget(target_);
            currentStarted_ = true;
        }
        const float end = currentEnd_;
        const float start = currentStart_;
        // A child of zero length finishes as soon as it is reached, which also keeps a zero
        // divisor out of the division below.
        if (finishing || end <= start || time >= end) {
            child->update(1);
            child->stop();
            currentStarted_ = false;
            select(currentIndex_ + 1);
            if (!target_) return;  // the child stopped this sequence
            continue;
        }
        // If t falls back, as an easing may make it do, finished children stay finished and the
        // current one can get a value below 0: time 0.9 in the span 1 to 3 gives -0.05.
        child->update((time - start) / (end - start));
        break;
    }
}

// Spawn

Spawn* Spawn::create(const std::vector<Action*>& actions) {
    return makeAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<Action*>& actions) {
    if (!collectFiniteActions(actions, "Spawn", actions_)) return false;
    finished_.assign(actions_.size(), 0);
    childrenDuration_ = 0;
    for (const auto& action : actions_)
        childrenDuration_ = std::max(childrenDuration_, action->getDuration());
    return initWithDuration(childrenDuration_);
}

Spawn* Spawn::clone() const {
    return create(clonedActions(actions_));
}

Spawn* Spawn::reverse() const {
    bool ok = false;
    std::vector<Action*> reverses = reversedActions(actions_, false, ok);
    return ok ? create(reverses) : nullptr;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    // All children are started here, before any of them is updated, unlike in a sequence.
    for (const auto& action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    // Marks every child as finished so that a repeated stop() does not stop them again.
    std::fill(finished_.begin(), finished_.end(), 1);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    // With children of 1 and 4 seconds, t = 0.5 gives time 2: the shorter one is completed and the
    // longer one gets 2 / 4 = 0.5.
    const float time = t * childrenDuration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* child = actions_[i].get();
        const float duration = child->getDuration();
        if (t >= 1 || duration <= 0 || time >= duration) {
            // Set before the child runs: if update(1) leads to stop() on this spawn, that call
            // skips the child, and it is stopped just once, below.
            finished_[i] = 1;
            child->update(1);
            child->stop();
        } else {
            child->update(time / duration);
        }
        if (!target_) return;  // a child stopped this spawn
    }
}

// Repeat

Repeat* Repeat::create(Action* action, unsigned times) {
    return makeAutoreleased<Repeat>(action, times);
}

bool Repeat::init(Action* action, unsigned times) {
    FiniteTimeAction* finite = asFiniteAction(action, "Repeat");
    if (!finite) return false;
    inner_ = finite;
    times_ = times;
    return initWithDuration(finite->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    Action* reverse = inner_->reverse();
    return reverse ? create(reverse, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    lap_ = 0;
    lapStarted_ = false;
    // With 0 times this is set from the start, so update() returns before times_ - 1 could wrap
    // around.
    finished_ = times_ == 0;
}

void Repeat::stop() {
    if (lapStarted_) inner_->stop();
    lapStarted_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!target_ || finished_) return;
    const unsigned lastLap = times_ - 1;
    // An inner action without length offers no time to divide, so the first update plays all its
    // laps.
    const bool finishing = t >= 1 || inner_->getDuration() <= 0;
    unsigned lap = lastLap;
    float lapProgress = 1;
    if (!finishing) {
        // For 3 times, t = 0.5 gives 1.5 laps: lap 1 at progress 0.5. Negative values are cut off
        // first, because converting a float of -1 or less to unsigned is undefined.
        const float laps = std::max(t, 0.0f) * static_cast<float>(times_);
        // Rounding can lift laps to times_ for a t just below 1; the last lap then gets progress
        // 1.
        lap = std::min(static_cast<unsigned>(laps), lastLap);
        lapProgress = laps - static_cast<float>(lap);
        if (t < 0) lapProgress = t * static_cast<float>(times_);  // eased below 0: stay in lap 0
    }
    // Completes the laps that this step passes over. Going from the middle of lap 0 to lap 2, it
    // finishes lap 0 without restarting it, then starts, completes and stops lap 1.
    while (lap_ < lap) {
        if (!lapStarted_) inner_->startWithTarget(target_);
        inner_->update(1);
        inner_->stop();
        lapStarted_ = false;
        ++lap_;
        if (!target_) return;  // the lap stopped this repeat
    }
    if (!lapStarted_) {
        inner_->startWithTarget(target_);
        lapStarted_ = true;
    }
    inner_->update(lapProgress);
    // If the lap stopped this repeat, stop() has already stopped the inner action, as lapStarted_
    // was set.
    if (finishing && target_) {
        inner_->stop();
        lapStarted_ = false;
        finished_ = true;
    }
}

// RepeatForever

namespace {
// Bounds the work of one huge step over a very short action.
constexpr int kMaxLapsPerStep = 1000;
}  // namespace

RepeatForever* RepeatForever::create(Action* action) {
    return makeAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(Action* action) {
    // Instant actions are refused by this cast: step() needs getOvershoot(), which belongs to
    // ActionInterval.
    auto* interval = dynamic_cast<ActionInterval*>(action);
    if (!interval || action->getKind() != Kind::Finite) {
        WW_ASSERT_FAIL("RepeatForever needs an interval action");
        return false;
    }
    inner_ = interval;
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    Action* reverse = inner_->reverse();
    return reverse ? create(reverse) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    // A 1 second action stepped by 2.5 from its start leaves 1.5, then 0.5, and ends halfway
    // through its third lap. When the lap limit is reached, the action is restarted and the rest
    // of the step's time is dropped.
    for (int laps = 0; target_ && inner_->isDone(); ++laps) {
        // Read before the restart, which sets the elapsed time back to 0.
        const float leftover = inner_->getOvershoot();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A zero-length action restarts once per step; otherwise the leftover starts the next lap.
        if (inner_->getDuration() <= 0 || laps >= kMaxLapsPerStep) break;
        inner_->step(leftover);
    }
}

}  // namespace engine
