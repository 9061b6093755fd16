#pragma once

#include <deque>
#include <vector>

#include "actions/Action.h"
#include "base/Ref.h"

namespace ww {

// Plays actions one after the other, including those without a fixed duration (a skeleton
// animation, an endless repeat) that a plain sequence refuses. Each frame the current action is
// stepped with the frame time (a timed action thus advances by dt / duration and the sequence
// never moves past it in the same frame); once it is done it is stopped and the next one starts,
// first stepped in the next frame. Done when no action is left; stopping it stops the current one.
//
// It keeps its own copies of the actions. The current action may remove the node: whoever runs
// the sequence keeps the node alive until the step returns.
class ExtendedSequence : public engine::Action {
public:
    // nullptr entries are skipped.
    static ExtendedSequence* create(const std::vector<engine::Action*>& actions);
    bool init(const std::vector<engine::Action*>& actions);

    ExtendedSequence* clone() const override;
    // The same actions in reverse order (each plays forwards).
    ExtendedSequence* reverse() const override;
    bool isDone() const override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void step(float dt) override;
    // It ends, but after no duration known in advance.
    Kind getKind() const override { return Kind::Endless; }

    std::size_t getActionCount() const { return actions_.size(); }

private:
    void startNext();

    std::vector<engine::RefPtr<engine::Action>> actions_;
    std::deque<engine::Action*> pending_;
    engine::RefPtr<engine::Action> current_;
};

}  // namespace ww
