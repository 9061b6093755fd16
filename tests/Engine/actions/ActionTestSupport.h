/*
 * Drives engine actions by hand in tests and records what the engine does to them. The loop starts
 * an action on a node, steps it by a fixed time and stops it, with no scheduler involved. The
 * nodes and the probe action store what reaches them in public members or in memory that the test
 * owns, so a test can check it afterwards.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "scene/Node.h"

namespace actiontest {

// Steps a hand-driven action until done (at most `maxSteps` steps); returns the steps taken.
inline int runByHand(engine::Action* action, engine::Node* target, float dt, int maxSteps = 1000) {
    action->startWithTarget(target);
    // An endless action ends the loop through `maxSteps`, which is then the result; an action
    // already done after its start gives 0.
    int steps = 0;
    while (!action->isDone() && steps < maxSteps) {
        action->step(dt);
        ++steps;
    }
    action->stop();
    return steps;
}

// A node that tells when it is destroyed.
class WatchedNode : public engine::Node {
public:
    // The flag is borrowed, not owned: it has to outlive the node, whose destructor writes through
    // it.
    static WatchedNode* create(bool* destroyed) {
        auto* node = engine::makeAutoreleased<WatchedNode>();
        node->destroyed_ = destroyed;
        return node;
    }
    ~WatchedNode() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    bool* destroyed_ = nullptr;
};

// A node whose tweened values are recorded.
class TweenNode : public engine::Node, public engine::ActionTweenDelegate {
public:
    static TweenNode* create() { return engine::makeAutoreleased<TweenNode>(); }
    void updateTweenAction(float value, const std::string& key) override {
        values.push_back(value);
        keys.push_back(key);
    }
    std::vector<float> values;
    std::vector<std::string> keys;
};

// A custom interval action recording its calls, as game actions derive from ActionInterval.
class ProbeAction : public engine::ActionInterval {
public:
    static ProbeAction* create(float duration, std::vector<std::string>* log = nullptr,
                               std::string name = "probe") {
        auto* action = engine::makeAutoreleased<ProbeAction>();
        action->initWithDuration(duration);
        action->log_ = log;
        action->name_ = std::move(name);
        return action;
    }
    bool init() { return true; }
    // The copy writes to the same log under the same name, but starts with zero counters, empty
    // progress and no `onUpdate`.
    ProbeAction* clone() const override { return create(duration_, log_, name_); }
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
        record("start");
    }
    void update(float t) override {
        progress.push_back(t);
        // Runs after the value is stored, so a callback finds the current progress in
        // `progress.back()`.
        if (onUpdate) onUpdate(t);
    }
    void stop() override {
        ++stops;
        record("stop");
        ActionInterval::stop();
    }

    int starts = 0;
    int stops = 0;
    std::vector<float> progress;
    std::function<void(float)> onUpdate;

private:
    void record(const char* what) {
        if (log_) log_->push_back(name_ + "." + what);
    }
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

}  // namespace actiontest
