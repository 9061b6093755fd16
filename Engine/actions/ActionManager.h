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
//
// Order: targets are stepped in the order they got their first running action, and a target's
// actions in the order they were added. Actions added during a frame's update are first stepped
// in the next frame. Removing an action calls its stop(); for the action being stepped, stop()
// comes right after its step returns.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target. `paused` applies when the target has no running action yet
    // (otherwise the target's current pause state holds).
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
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    void removeActionAt(Element* element, std::size_t index);
    // Drops the element's record: it stays in order_ (marked dead) until the next compaction.
    void retireElement(Element* element);
    void compactActions(Element* element);
    void compactElements();
    void prefetchAhead(std::size_t index, std::size_t count) const;

    std::unordered_map<const Node*, Element*> targets_;  // live elements only
    std::vector<Element*> order_;                        // owns every element, dead ones too
    // The walk holds no references of its own: releases of the action being stepped and of the
    // target being walked wait until the step (the target's walk) is over.
    Element* currentElement_ = nullptr;  // the element being walked
    Action* currentAction_ = nullptr;    // the action being stepped
    unsigned currentActionReleases_ = 0;
    Node* currentTargetRelease_ = nullptr;
    bool currentActionRemoved_ = false;
    bool updating_ = false;
    bool hasDeadElements_ = false;
};

}  // namespace engine
