#pragma once

#include <concepts>
#include <vector>

#include "actions/Action.h"

namespace engine {

// Runs finite actions one after the other. Time is shared out by the children's durations, so a
// step that finishes one child carries its leftover into the next (long chains do not drift),
// and a step that covers several children runs each of them, instant ones included, in order.
// Endless or missing actions are refused: create reports the error and returns nullptr.
// Changing the duration of a sequence plays the whole chain proportionally faster or slower.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<Action*>& actions);
    template <class... Actions>
    requires(std::convertible_to<Actions*, Action*>&&...) static Sequence* create(Actions*... actions) {
        return create(std::vector<Action*>{static_cast<Action*>(actions)...});
    }
    bool init(const std::vector<Action*>& actions);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::size_t getActionCount() const { return children_.size(); }

private:
    struct Child {
        RefPtr<FiniteTimeAction> action;
        float start, end;  // times within the sequence
    };
    // Makes children_[index] (if any) the current child.
    void select(std::size_t index);

    std::vector<Child> children_;
    float childrenDuration_ = 0;
    // The current child and its times, kept here so that a step within one child reads only this
    // object.
    FiniteTimeAction* current_ = nullptr;
    float currentStart_ = 0, currentEnd_ = 0;
    std::size_t currentIndex_ = 0;
    bool currentStarted_ = false;
};

// Runs finite actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<Action*>& actions);
    template <class... Actions>
    requires(std::convertible_to<Actions*, Action*>&&...) static Spawn* create(Actions*... actions) {
        return create(std::vector<Action*>{static_cast<Action*>(actions)...});
    }
    bool init(const std::vector<Action*>& actions);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<char> finished_;
    float childrenDuration_ = 0;
};

// Runs a finite action `times` times (0 runs it never). Every lap is played in full, even when
// one step covers several.
class Repeat : public ActionInterval {
public:
    static Repeat* create(Action* action, unsigned times);
    bool init(Action* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned lap_ = 0;
    bool lapStarted_ = false;
    bool finished_ = false;
};

// Restarts an interval action whenever it ends, carrying the leftover time into the next lap.
// Never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    bool init(Action* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    Kind getKind() const override { return Kind::Endless; }

    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
