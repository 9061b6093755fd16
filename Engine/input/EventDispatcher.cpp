/*
 * Keeps the registered listeners and calls them for custom, touch and key events. Listeners live
 * either in lists sorted by fixed priority or under the node they are attached to, and registered_
 * is true while one of these holds them. Touch and key dispatch build an ordered list with
 * collectInDeliveryOrder(), then test each entry with isDeliverable() right before its callback,
 * because an earlier callback may have removed, paused or hidden it. A touch that listeners claim
 * in its began phase sends its later phases to those claimers alone. Disabling the dispatcher
 * stops all of these deliveries.
 */
#include "input/EventDispatcher.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

namespace {

void eraseListener(std::vector<RefPtr<EventListener>>& list, EventListener* listener) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& l) { return l.get() == listener; });
    if (it != list.end()) list.erase(it);
}

// A hidden ancestor hides the whole branch, so every parent up to the root is checked.
bool isShownInScene(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

}  // namespace

EventDispatcher& EventDispatcher::getInstance() {
    // Never destroyed: nodes released during exit still tell it that they are gone.
    static EventDispatcher* instance = new EventDispatcher();
    return *instance;
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             EventListenerCustom::Callback callback,
                                                             int fixedPriority) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, fixedPriority);
    return listener;
}

// Common gate for both ways of adding. A refused listener is left untouched, and the registered_
// test keeps a listener in one place at a time, which unregister() relies on when it looks in a
// single list.
bool EventDispatcher::registerListener(EventListener* listener) {
    if (!WW_CHECK(listener, "null event listener")) return false;
    if (!WW_CHECK(!listener->registered_, "event listener is already registered")) return false;
    if (!WW_CHECK(listener->checkAvailable(), "event listener has no callback")) return false;
    listener->registered_ = true;
    listener->registrationOrder_ = nextRegistrationOrder_++;
    return true;
}

EventDispatcher::ListenerList* EventDispatcher::fixedListFor(EventListener* listener) {
    switch (listener->getType()) {
        case EventListener::Type::Custom:
            // operator[] creates an empty list for a name not seen yet. That suits insertion;
            // unregister() uses find() for custom listeners instead.
            return &customListeners_[static_cast<EventListenerCustom*>(listener)->getEventName()];
        case EventListener::Type::TouchOneByOne:
            return &fixedTouchListeners_;
        case EventListener::Type::Keyboard:
            return &fixedKeyboardListeners_;
    }
    return nullptr;
}

void EventDispatcher::insertFixed(ListenerList& list, EventListener* listener) {
    // After every listener of lower or equal priority: equals keep their registration order.
    auto at = std::upper_bound(list.begin(), list.end(), listener->fixedPriority_,
                               [](int priority, const auto& l) { return priority < l->fixedPriority_; });
    // With priorities -1, 0, 0 and 5 in the list, a new 0 goes just before the 5.
    list.insert(at, RefPtr<EventListener>(listener));
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!registerListener(listener)) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    insertFixed(*fixedListFor(listener), listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!WW_CHECK(node, "scene-graph listener without a node")) return;
    // A null listener is let through so that registerListener() reports it. Custom listeners are
    // refused because dispatchCustomEvent() looks them up by name and never visits nodeListeners_.
    if (!WW_CHECK(!listener || listener->getType() != EventListener::Type::Custom,
                  "custom event listeners take a fixed priority"))
        return;
    if (!registerListener(listener)) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    nodeListeners_[node].push_back(RefPtr<EventListener>(listener));
    trackNodeLifetime(node);
}

void EventDispatcher::trackNodeLifetime(Node* node) {
    // Nothing here clears the flag, so it may outlast the last listener; nodeDestroyed() accepts a
    // node that has none.
    node->hasEventListeners_ = true;
}

void EventDispatcher::nodeDestroyed(Node* node) {
    // The node is used only as a lookup key, not dereferenced, so this works while it is being
    // destroyed.
    forgetTarget(node);
}

void EventDispatcher::unregister(EventListener* listener) {
    RefPtr<EventListener> keep(listener);  // the lists below may hold the last reference
    // node_ tells which container holds the listener, so it is cleared only at the end.
    if (listener->node_) {
        auto it = nodeListeners_.find(listener->node_);
        if (it != nodeListeners_.end()) {
            eraseListener(it->second, listener);
            if (it->second.empty()) nodeListeners_.erase(it);
        }
    } else if (listener->getType() == EventListener::Type::Custom) {
        auto it = customListeners_.find(static_cast<EventListenerCustom*>(listener)->getEventName());
        if (it != customListeners_.end()) {
            eraseListener(it->second, listener);
            if (it->second.empty()) customListeners_.erase(it);
        }
    } else {
        eraseListener(*fixedListFor(listener), listener);
    }
    // A listener removed in mid-touch also loses its claim and hears no later phase of it.
    eraseListener(touchClaimers_, listener);
    listener->registered_ = false;
    listener->node_ = nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    unregister(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = customListeners_.find(eventName);
    if (it == customListeners_.end()) return;
    // The list is taken out of the map before any listener is released, since objects captured by
    // a callback may call back in here as they die. Clearing registered_ also silences listeners
    // in a dispatch snapshot already being walked.
    ListenerList removed = std::move(it->second);
    customListeners_.erase(it);
    for (auto& listener : removed) listener->registered_ = false;
}

void EventDispatcher::forgetTarget(Node* node) {
    auto it = nodeListeners_.find(node);
    if (it == nodeListeners_.end()) return;
    ListenerList removed = std::move(it->second);
    nodeListeners_.erase(it);
    for (auto& listener : removed) {
        eraseListener(touchClaimers_, listener.get());
        listener->registered_ = false;
        // The node may be on its way out, so the listener must not keep pointing to it.
        listener->node_ = nullptr;
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forgetTarget(node);
    if (!recursive) return;
    // Retained copy: releasing listeners may change the tree while it is walked.
    std::vector<RefPtr<Node>> children(node->getChildren().begin(), node->getChildren().end());
    for (auto& child : children) removeEventListenersForTarget(child.get(), true);
}

void EventDispatcher::removeAllEventListeners() {
    // Moved out first: releasing a listener may release a node, which calls back in here.
    auto custom = std::move(customListeners_);
    auto attached = std::move(nodeListeners_);
    ListenerList fixedTouch = std::move(fixedTouchListeners_);
    ListenerList fixedKeyboard = std::move(fixedKeyboardListeners_);
    // A moved-from container is valid but its contents are unspecified, so each is emptied
    // explicitly.
    customListeners_.clear();
    nodeListeners_.clear();
    fixedTouchListeners_.clear();
    fixedKeyboardListeners_.clear();
    touchClaimers_.clear();
    // The current touch is dropped without a cancelled callback, as its claimers are gone.
    activeTouch_.reset();

    auto unregisterAll = [](const ListenerList& list) {
        for (const auto& listener : list) {
            listener->registered_ = false;
            listener->node_ = nullptr;
        }
    };
    for (const auto& [name, list] : custom) unregisterAll(list);
    for (const auto& [node, list] : attached) unregisterAll(list);
    unregisterAll(fixedTouch);
    unregisterAll(fixedKeyboard);
}

std::size_t EventDispatcher::getCustomEventListenerCount(const std::string& eventName) const {
    auto it = customListeners_.find(eventName);
    return it == customListeners_.end() ? 0 : it->second.size();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    if (!enabled_) return;
    auto it = customListeners_.find(eventName);
    if (it == customListeners_.end()) return;
    // Walk a retained snapshot: callbacks may add or remove listeners, themselves included.
    const ListenerList snapshot = it->second;
    EventCustom event(eventName, userData);
    for (const auto& listener : snapshot) {
        // An earlier callback may have removed or disabled this one. A listener added during the
        // walk is not in the snapshot and first hears the next event.
        if (!listener->registered_ || !listener->enabled_) continue;
        static_cast<EventListenerCustom*>(listener.get())->callback_(event);
        if (event.isStopped()) break;
    }
}

// Order: fixed priorities below 0, then attached listeners from the frontmost node to the
// rearmost, then fixed priorities of 0 and up. With fixed listeners at -1 and 0, the first hears
// an event before the whole scene and the second after it.
EventDispatcher::ListenerList EventDispatcher::collectInDeliveryOrder(EventListener::Type type) const {
    const ListenerList& fixed =
        type == EventListener::Type::TouchOneByOne ? fixedTouchListeners_ : fixedKeyboardListeners_;
    ListenerList result;
    for (const auto& listener : fixed)
        if (listener->fixedPriority_ < 0) result.push_back(listener);

    auto hasListenerOfType = [&](Node* node) {
        auto it = nodeListeners_.find(node);
        if (it == nodeListeners_.end()) return false;
        return std::any_of(it->second.begin(), it->second.end(),
                           [&](const auto& l) { return l->getType() == type; });
    };

    // Climbs from each running node that has a matching listener to the top of its tree, so a tree
    // is walked once however many listeners it has, and trees without any are skipped.
    std::vector<Node*> roots;
    for (const auto& [node, list] : nodeListeners_) {
        if (!node->isRunning() || !hasListenerOfType(node)) continue;
        Node* root = node;
        while (root->getParent()) root = root->getParent();
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](Node* a, Node* b) { return a->getDrawOrder() < b->getDrawOrder(); });

    // Back to front in drawing order; invisible subtrees are not drawn, so they hear nothing.
    std::vector<Node*> backToFront;
    auto walk = [&](auto&& self, Node* node) -> void {
        if (!node->isVisible()) return;
        const auto& children = node->getChildren();
        std::size_t i = 0;
        // Children below z-order 0 are drawn behind their parent, the rest in front. The split
        // relies on getChildren() being in ascending z-order. For a parent P with children A at -1
        // and B at 0 the walk yields A, P, B, and delivery runs B, P, A.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) self(self, children[i]);
        if (hasListenerOfType(node)) backToFront.push_back(node);
        for (; i < children.size(); ++i) self(self, children[i]);
    };
    for (Node* root : roots) walk(walk, root);

    for (auto node = backToFront.rbegin(); node != backToFront.rend(); ++node) {
        // Pausing silences this node alone; its children were collected as entries of their own.
        if ((*node)->isPaused()) continue;
        for (const auto& listener : nodeListeners_.at(*node))
            if (listener->getType() == type) result.push_back(listener);
    }

    for (const auto& listener : fixed)
        if (listener->fixedPriority_ >= 0) result.push_back(listener);
    return result;
}

bool EventDispatcher::isDeliverable(const EventListener* listener) const {
    if (!listener->registered_ || !listener->enabled_) return false;
    const Node* node = listener->node_;
    return !node || (node->isRunning() && !node->isPaused() && isShownInScene(node));
}

bool EventDispatcher::dispatchTouchBegan(const Vec2& location) {
    if (!enabled_) return false;
    // One touch is tracked at a time: a new one first cancels the one still active, so its
    // claimers can finish.
    if (activeTouch_) cancelActiveTouch();

    auto* created = new Touch(nextTouchId_++, location);
    RefPtr<Touch> touch(created);
    created->release();
    activeTouch_ = touch;
    touchClaimers_.clear();

    EventTouch event(EventTouch::Phase::Began, touch.get());
    bool claimed = false;
    for (const auto& listener : collectInDeliveryOrder(EventListener::Type::TouchOneByOne)) {
        if (!isDeliverable(listener.get())) continue;
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
        auto began = touchListener->onTouchBegan;  // a copy: the callback may replace itself
        if (!began) continue;
        // The callback may remove the node from the scene, so the node is kept alive until it
        // returns.
        RefPtr<Node> keepNode(listener->node_);
        event.currentTarget_ = listener->node_;
        if (began(touch.get(), event)) {
            claimed = true;
            // By then the claimers list belongs to the newer touch, and adding to it would mix the
            // two.
            if (activeTouch_.get() != touch.get()) break;  // the callback started another touch
            // A listener that unregistered itself in its callback must not become a claimer.
            if (listener->registered_) touchClaimers_.push_back(listener);
            // Swallowing applies only to a claimed touch. Without it the search goes on, so
            // several listeners can claim the same touch.
            if (touchListener->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
    return claimed;
}

bool EventDispatcher::deliverTouchToClaimers(EventTouch::Phase phase, const Vec2& location) {
    if (!enabled_ || !activeTouch_) return false;
    RefPtr<Touch> touch = activeTouch_;
    touch->moveTo(location);
    const ListenerList claimers = touchClaimers_;
    if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled) {
        // Finished before the callbacks run, so that one of them may start the next touch.
        activeTouch_.reset();
        touchClaimers_.clear();
    }

    // Claimers get the rest of their touch even when paused or hidden meanwhile, so they can reset.
    EventTouch event(phase, touch.get());
    bool delivered = false;
    for (const auto& listener : claimers) {
        if (!listener->registered_ || !listener->enabled_) continue;
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
        auto callback = phase == EventTouch::Phase::Moved   ? touchListener->onTouchMoved
                        : phase == EventTouch::Phase::Ended ? touchListener->onTouchEnded
                                                            : touchListener->onTouchCancelled;
        // Counts even when this phase has no callback: the touch still belongs to a claimer.
        delivered = true;
        if (callback) {
            RefPtr<Node> keepNode(listener->node_);
            event.currentTarget_ = listener->node_;
            callback(touch.get(), event);
        }
        if (event.isStopped()) break;
    }
    return delivered;
}

bool EventDispatcher::dispatchTouchMoved(const Vec2& location) {
    return deliverTouchToClaimers(EventTouch::Phase::Moved, location);
}

bool EventDispatcher::dispatchTouchEnded(const Vec2& location) {
    return deliverTouchToClaimers(EventTouch::Phase::Ended, location);
}

bool EventDispatcher::dispatchTouchCancelled(const Vec2& location) {
    return deliverTouchToClaimers(EventTouch::Phase::Cancelled, location);
}

void EventDispatcher::cancelActiveTouch() {
    // Repeats the last known location, since a cancel from here has no new one.
    if (activeTouch_) deliverTouchToClaimers(EventTouch::Phase::Cancelled, activeTouch_->getLocation());
}

// Returns true only when a listener stopped the event; just handling it is not enough. Unlike
// touches, a press leaves no claim: the release is collected afresh and may reach other listeners.
bool EventDispatcher::dispatchKey(KeyCode keyCode, bool pressed) {
    if (!enabled_) return false;
    EventKeyboard event(keyCode, pressed);
    for (const auto& listener : collectInDeliveryOrder(EventListener::Type::Keyboard)) {
        if (!isDeliverable(listener.get())) continue;
        auto* keyListener = static_cast<EventListenerKeyboard*>(listener.get());
        auto callback = pressed ? keyListener->onKeyPressed : keyListener->onKeyReleased;
        if (!callback) continue;
        RefPtr<Node> keepNode(listener->node_);
        event.currentTarget_ = listener->node_;
        callback(keyCode, event);
        if (event.isStopped()) return true;
    }
    return false;
}

bool EventDispatcher::dispatchKeyPressed(KeyCode keyCode) {
    return dispatchKey(keyCode, true);
}

bool EventDispatcher::dispatchKeyReleased(KeyCode keyCode) {
    return dispatchKey(keyCode, false);
}

}  // namespace engine
