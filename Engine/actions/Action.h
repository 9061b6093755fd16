#pragma once

#include "base/Ref.h"

namespace engine {

class Node;

// Base of every timed node action. An action can also be driven by hand:
// startWithTarget(node), then step(dt) until isDone(), then stop().
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A new, unstarted copy (autoreleased).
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
    // Applies progress `t` in [0, 1] (finite actions) to the target.
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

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
    // Changing the duration of a running action keeps its elapsed time.
    virtual void setDuration(float duration) { duration_ = duration; }
    Kind getKind() const override { return Kind::Finite; }

protected:
    float duration_ = 0;
};

// Finite actions that run over time. Subclasses implement update(t).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }
    // The time by which the last step overshot the duration (sequences carry it forward).
    float getOvershoot() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0; }

protected:
    float elapsed_ = 0;
    bool firstTick_ = true;
};

// Actions that happen at once when stepped.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    Kind getKind() const override { return Kind::Instant; }

protected:
    bool done_ = false;
};

}  // namespace engine
