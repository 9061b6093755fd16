#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace engine {

class Action;
class Node;

// Runs the actions of every node; owned by the director and stepped once per frame.
// Actions and targets are retained while they run; an action may stop itself, other actions or
// remove (and destroy) its target from inside its step.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Element;
    std::unordered_map<const Node*, Element*> targets_;
    std::vector<const Node*> order_;  // targets in the order they were added (stable stepping)
    Element* current_ = nullptr;
    bool currentRemoved_ = false;
};

}  // namespace engine
