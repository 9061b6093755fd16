/*
 * Runs a queue of actions on one node, one at a time. Starting refills the queue from the owned
 * copies, each step drives the current action and moves on when it is done, and stopping empties
 * the queue, so the same sequence can be started again.
 */
#include "units/ExtendedSequence.h"

namespace ww {

ExtendedSequence* ExtendedSequence::create(const std::vector<engine::Action*>& actions) {
    return engine::makeAutoreleased<ExtendedSequence>(actions);
}

bool ExtendedSequence::init(const std::vector<engine::Action*>& actions) {
    actions_.clear();
    for (engine::Action* action : actions)
        if (action) actions_.emplace_back(action->clone());
    return true;
}

ExtendedSequence* ExtendedSequence::clone() const {
    std::vector<engine::Action*> copies;
    for (const auto& action : actions_) copies.push_back(action.get());
    // The pointers are only borrowed here, since init clones each action again.
    return create(copies);
}

ExtendedSequence* ExtendedSequence::reverse() const {
    std::vector<engine::Action*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) reversed.push_back(it->get());
    return create(reversed);
}

bool ExtendedSequence::isDone() const {
    return !current_ && pending_.empty();
}

void ExtendedSequence::startWithTarget(engine::Node* target) {
    Action::startWithTarget(target);
    current_ = nullptr;
    pending_.clear();
    // The queue holds bare pointers; actions_ owns the actions and must not change while the
    // sequence runs.
    for (const auto& action : actions_) pending_.push_back(action.get());
    startNext();
}

void ExtendedSequence::startNext() {
    current_ = nullptr;
    if (pending_.empty() || !target_) return;
    current_ = pending_.front();
    pending_.pop_front();
    current_->startWithTarget(target_);
}

void ExtendedSequence::step(float dt) {
    if (!current_) return;
    // This reference keeps the action alive when its own step stops the sequence and clears
    // current_.
    engine::RefPtr<engine::Action> running = current_;
    running->step(dt);
    // The step may have stopped this sequence (the node's actions stopped from a callback).
    if (current_ != running || !running->isDone()) return;
    running->stop();
    startNext();
}

void ExtendedSequence::stop() {
    if (engine::RefPtr<engine::Action> running = current_) {
        // Cleared before the call, so a nested stop finds no current action to stop twice.
        current_ = nullptr;
        running->stop();
    }
    pending_.clear();
    Action::stop();
}

}  // namespace ww
