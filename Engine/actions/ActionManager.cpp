/*
 * Steps the actions of many targets while letting their callbacks add, remove or destroy what is
 * being walked. Each live target has one element, found through targets_ and stepped in the order
 * of order_. Removal during a walk only empties slots or marks elements dead, and the compaction
 * functions close the gaps once the walk no longer depends on the positions. Removal and update()
 * share the current* fields, through which the action being stepped and its target are let go
 * late.
 */
#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

// The running actions of one target. Elements are deleted only by compactElements (outside any
// action callback), so a pointer to one stays valid for a whole update.
struct ActionManager::Element {
    Node* target = nullptr;        // retained while live
    std::vector<Action*> actions;  // retained; nullptr marks a removed slot awaiting compaction
    std::size_t running = 0;       // non-null slots
    bool paused = false;
    bool dead = false;    // retired: no longer in targets_, awaiting deletion
    bool locked = false;  // slots must not move (being walked)
    bool hasHoles = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Releasing may destroy nodes that call back in: detach everything first.
    std::vector<Element*> elements;
    elements.swap(order_);
    targets_.clear();
    for (Element* element : elements) {
        std::vector<Action*> actions;
        actions.swap(element->actions);
        Node* target = std::exchange(element->target, nullptr);
        for (Action* action : actions) {
            if (!action) continue;
            action->stop();
            action->release();
        }
        if (target) target->release();
        delete element;
    }
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!WW_CHECK(action && target, "addAction needs an action and a target")) return;
    Element* element = find(target);
    if (!element) {
        element = new Element;
        element->target = target;
        element->paused = paused;
        target->retain();
        order_.push_back(element);
        targets_.emplace(target, element);
    } else if (std::find(element->actions.begin(), element->actions.end(), action) !=
               element->actions.end()) {
        WW_ASSERT_FAIL("the action is already running on this target");
        return;
    }
    action->retain();
    // Listed and counted before it is started, so code run by startWithTarget() can already find
    // the action by its tag.
    element->actions.push_back(action);
    ++element->running;
    action->startWithTarget(target);
}

// Empties the slot instead of erasing it, so that indexes held by a walk keep their meaning. The
// count drops before stop() runs, so calls made from stop() see the action as gone. When the last
// action leaves, the whole element is retired.
void ActionManager::removeActionAt(Element* element, std::size_t index) {
    Action* action = std::exchange(element->actions[index], nullptr);
    --element->running;
    element->hasHoles = true;
    if (action == currentAction_) {
        currentActionRemoved_ = true;  // update() stops and releases it once its step returns
        // A count, not a flag: an action that is removed, added again and removed once more within
        // its own step has been retained twice, and both references must be dropped.
        ++currentActionReleases_;
    } else {
        action->stop();
        action->release();
    }
    // A retired element also has running at 0, so without this test it would be retired a second
    // time.
    if (element->dead) return;  // retired by a callback meanwhile
    if (element->running == 0) {
        retireElement(element);
    } else if (!element->locked) {
        compactActions(element);
    }
}

// The element leaves targets_ first, so callbacks from stop() or release() no longer find it, and
// an addAction() for the same target made by one of them creates a fresh element at the end of
// order_.
void ActionManager::retireElement(Element* element) {
    targets_.erase(element->target);
    element->dead = true;
    element->running = 0;
    hasDeadElements_ = true;
    std::vector<Action*> actions;
    // The loops below work on a local list that callbacks cannot change. The element's own list is
    // empty from here on, which is why walks test dead before they index it.
    actions.swap(element->actions);
    // Stop everything before releasing anything, while the target is still held.
    for (Action* action : actions) {
        if (!action) continue;
        if (action == currentAction_) {
            currentActionRemoved_ = true;
        } else {
            action->stop();
        }
    }
    for (Action* action : actions) {
        if (!action) continue;
        if (action == currentAction_) {
            ++currentActionReleases_;
        } else {
            action->release();
        }
    }
    if (Node* target = std::exchange(element->target, nullptr)) {
        if (element == currentElement_ && !currentTargetRelease_) {
            currentTargetRelease_ = target;
        } else {
            target->release();
        }
    }
}

// Moves later actions to lower indexes and keeps their order: A, nullptr, B becomes A, B. It must
// not run while a loop is indexing the element, hence the checks of locked in the callers.
void ActionManager::compactActions(Element* element) {
    auto& actions = element->actions;
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    element->hasHoles = false;
}

// Called only by update(), before and after its walk, because the walk relies on positions in
// order_ and on element pointers.
void ActionManager::compactElements() {
    // A partition keeps the dead pointers intact at the tail, where they are still needed for
    // deletion; remove_if would leave unspecified values there. The stable form keeps the stepping
    // order of the live ones.
    auto firstDead = std::stable_partition(order_.begin(), order_.end(), [](Element* e) { return !e->dead; });
    for (auto it = firstDead; it != order_.end(); ++it) delete *it;
    order_.erase(firstDead, order_.end());
    hasDeadElements_ = false;
}

// The original target is used because stop() leaves it set. The action must also have a slot of
// its own: a child driven by a composite shares the target but has no slot, so nothing is removed
// for it.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end())
        removeActionAt(element, static_cast<std::size_t>(it - element->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (!WW_CHECK(tag != Action::INVALID_TAG, "removeActionByTag needs a valid tag")) return;
    Element* element = find(target);
    if (!element) return;
    // Removes only the first match, which is the one added earliest.
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag) {
            removeActionAt(element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (!WW_CHECK(tag != Action::INVALID_TAG, "removeAllActionsByTag needs a valid tag")) return;
    Element* element = find(target);
    if (!element) return;
    // The lock keeps removeActionAt() from compacting after each hit. With tags 7, 7, 3 that would
    // move the second 7 into slot 0 while i goes on to 1, and it would be skipped. The old value
    // is restored because update() may already hold the lock.
    const bool wasLocked = std::exchange(element->locked, true);
    // The size is read anew on each pass, so a matching action appended by a stop() callback is
    // removed too.
    for (std::size_t i = 0; !element->dead && i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag) removeActionAt(element, i);
    }
    element->locked = wasLocked;
    if (!element->dead && !element->locked && element->hasHoles) compactActions(element);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* element = find(target)) retireElement(element);
}

void ActionManager::removeAllActions() {
    // Works on a copy, since callbacks may add targets and grow order_ during the loop. Elements
    // created that way are not in the copy and stay. A callback may also retire an element further
    // on, hence the test of dead.
    std::vector<Element*> elements = order_;
    for (Element* element : elements)
        if (!element->dead) retireElement(element);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!WW_CHECK(tag != Action::INVALID_TAG, "getActionByTag needs a valid tag")) return nullptr;
    Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    // The list's size would not do here, as it can include emptied slots.
    return element ? element->running : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto& [target, element] : targets_) count += element->running;
    return count;
}

// The flag lives in the element, so pausing a target without actions has no effect, and the pause
// is forgotten once the last action is removed. Pausing from inside a step also holds back the
// target's remaining actions in that walk.
void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

// The walk chases pointers (element, its actions, the action): fetch a few targets ahead.
void ActionManager::prefetchAhead(std::size_t index, std::size_t count) const {
    // A record is requested 16 places ahead so that it is likely to be at hand 8 places ahead,
    // where it is read to request its contents. With 20 elements, index 0 requests record 16 and
    // the contents of element 8.
    constexpr std::size_t kElementsAhead = 16, kActionsAhead = 8;
    if (index + kElementsAhead < count) __builtin_prefetch(order_[index + kElementsAhead]);
    if (index + kActionsAhead < count) {
        const Element* ahead = order_[index + kActionsAhead];
        if (!ahead->actions.empty()) {
            __builtin_prefetch(ahead->actions.data());
            // The front slot may be nullptr; a prefetch of an invalid address does not fault, so
            // it needs no test.
            __builtin_prefetch(ahead->actions.front());
            __builtin_prefetch(ahead->target);
        }
    }
}

void ActionManager::update(float dt) {
    if (updating_) return;  // no nested frames
    // Clears out elements retired since the last update; those retired by the walk itself are
    // deleted at the end.
    if (hasDeadElements_) compactElements();
    updating_ = true;
    // Targets and actions added during this walk wait for the next frame.
    const std::size_t elementCount = order_.size();
    for (std::size_t i = 0; i < elementCount; ++i) {
        prefetchAhead(i, elementCount);
        Element* element = order_[i];
        if (element->dead || element->paused) continue;
        // An action may remove its target (and drop the target's last reference) or itself: both
        // stay alive until their walk is over.
        currentElement_ = element;
        element->locked = true;
        const std::size_t actionCount = element->actions.size();
        // Both flags are tested before every action because the step before it may have retired or
        // paused this element.
        for (std::size_t j = 0; j < actionCount && !element->dead && !element->paused; ++j) {
            Action* action = element->actions[j];
            if (!action) continue;
            currentAction_ = action;
            currentActionRemoved_ = false;
            action->step(dt);
            // Cleared before the finished case below, so that removeActionAt() stops and releases
            // the action itself instead of leaving that to this loop.
            currentAction_ = nullptr;
            if (currentActionRemoved_) {
                action->stop();
                for (unsigned releases = std::exchange(currentActionReleases_, 0); releases > 0; --releases)
                    action->release();
            } else if (action->isDone()) {
                action->retain();  // destroyed only once the removal is complete
                removeActionAt(element, j);
                action->release();
            }
        }
        currentElement_ = nullptr;
        element->locked = false;
        if (!element->dead && element->hasHoles) compactActions(element);
        // Comes after the last use of the element's slots, because this release may destroy the
        // node and run code that calls back in. The field is cleared before the release.
        if (Node* target = std::exchange(currentTargetRelease_, nullptr)) target->release();
    }
    updating_ = false;
    if (hasDeadElements_) compactElements();
}

}  // namespace engine
