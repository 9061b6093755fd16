#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "input/EventListener.h"
#include "input/Keyboard.h"
#include "input/Touch.h"

namespace engine {

class Node;

// The one dispatcher of custom events, touches and keys (main thread only).
//
// Custom events: listeners with a fixed priority; a dispatch calls them synchronously in ascending
// priority value, listeners of equal priority in the order they were registered.
//
// Touches and keys: listeners attached to nodes are offered events front-most first, following the
// drawing order of the running scene (children with z < 0, the node, children with z >= 0; later is
// more in front). Listeners whose node is not running, is paused, or lies under an invisible node
// are skipped. Fixed-priority touch or key listeners come before the node listeners when their
// priority is negative, after them otherwise.
//
// Listeners are retained while registered. Adding and removing listeners inside a dispatch is safe:
// a listener removed during a dispatch is not called afterwards in it, one added is not called
// until the next dispatch. A node listener is removed when its node is destroyed.
class EventDispatcher {
public:
    static EventDispatcher& getInstance();

    // Custom events. The convenience form creates, registers and returns the listener.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                EventListenerCustom::Callback callback,
                                                int fixedPriority = 1);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Touch and keyboard listeners only; the listener lives as long as the node does (or until removed).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);

    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    std::size_t getCustomEventListenerCount(const std::string& eventName) const;

    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // When disabled, every dispatch does nothing. The engine never disables it by itself.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // One touch at a time, in design-space world coordinates. Began returns whether a listener
    // claimed the touch; moved / ended / cancelled whether a claimer received them. A began while a
    // touch is still active first cancels that touch.
    bool dispatchTouchBegan(const Vec2& location);
    bool dispatchTouchMoved(const Vec2& location);
    bool dispatchTouchEnded(const Vec2& location);
    bool dispatchTouchCancelled(const Vec2& location);
    // Cancels the active touch at its last location (for instance when the screen changes).
    void cancelActiveTouch();
    Touch* getActiveTouch() const { return activeTouch_.get(); }

    // Return whether a listener consumed the key (stopped the event).
    bool dispatchKeyPressed(KeyCode keyCode);
    bool dispatchKeyReleased(KeyCode keyCode);

private:
    EventDispatcher() = default;
    using ListenerList = std::vector<RefPtr<EventListener>>;

    bool registerListener(EventListener* listener);
    void insertFixed(ListenerList& list, EventListener* listener);
    ListenerList* fixedListFor(EventListener* listener);
    void unregister(EventListener* listener);
    void forgetTarget(Node* node);
    void trackNodeLifetime(Node* node);
    // Touch or key listeners in delivery order, front-most first.
    ListenerList collectInDeliveryOrder(EventListener::Type type) const;
    bool isDeliverable(const EventListener* listener) const;
    bool deliverTouchToClaimers(EventTouch::Phase phase, const Vec2& location);
    bool dispatchKey(KeyCode keyCode, bool pressed);

    friend class Node;
    // Called by a node with attached listeners when it is destroyed.
    void nodeDestroyed(Node* node);

    bool enabled_ = true;
    uint64_t nextRegistrationOrder_ = 1;
    std::unordered_map<std::string, ListenerList> customListeners_;
    ListenerList fixedTouchListeners_;
    ListenerList fixedKeyboardListeners_;
    std::unordered_map<Node*, ListenerList> nodeListeners_;

    RefPtr<Touch> activeTouch_;
    ListenerList touchClaimers_;
    int nextTouchId_ = 0;
};

}  // namespace engine
