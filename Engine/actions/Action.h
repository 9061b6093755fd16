#pragma once

#include "base/Ref.h"

namespace engine {

class Node;

// Base of every timed node action. An action can also be driven by hand:
// startWithTarget(node), then step(dt) until isDone(), then stop().
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A new, unstarted copy (autoreleased). The tag is not copied.
    virtual Action* clone() const = 0;
    // The reverse action (autoreleased); actions without one report a programming error and
    // return nullptr.
    virtual Action* reverse() const;

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped; the target is forgotten.
    virtual void stop();
    // Advances by `dt` seconds of (already time-scaled) frame time.
    virtual void step(float dt);
    // Applies progress `t` in [0, 1] (finite actions) to the target. Easings may pass values
    // slightly outside that range.
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Instant actions happen at once, finite ones have a duration, endless ones never finish on
    // their own (sequences, spawns and counted repeats accept only the first two).
    enum class Kind { Instant, Finite, Endless };
    virtual Kind getKind() const { return Kind::Endless; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a duration (instant actions have duration 0).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // Changing the duration of a running action keeps its elapsed time (progress jumps to
    // elapsed / new duration). Negative durations count as 0.
    virtual void setDuration(float duration) { duration_ = duration > 0 ? duration : 0; }
    Kind getKind() const override { return Kind::Finite; }

protected:
    float duration_ = 0;
};

// Finite actions that run over time. Subclasses implement update(t).
// Time is never lost: the first step after start counts in full, so an action started during a
// frame and stepped in it has run exactly the time it was given. It is done once a step has
// applied progress 1: a duration cut below the elapsed time (even from inside update) finishes it
// at the next step.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }
    // The time by which the last step overshot the duration (sequences carry it forward).
    float getOvershoot() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0; }
    // Progress in [0, 1] for the elapsed time (1 for a zero duration).
    float getProgress() const;

protected:
    float elapsed_ = 0;
    bool firstTick_ = true;    // not stepped since the last start
    bool reachedEnd_ = false;  // the last step applied progress 1
};

// Actions that happen at once when stepped.
class ActionInstant : public FiniteTimeAction {
public:
    bool init() { return true; }
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    Kind getKind() const override { return Kind::Instant; }

protected:
    bool done_ = false;
};

}  // namespace engine
