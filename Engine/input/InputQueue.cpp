/*
 * Buffers input between frames and replays it through the EventDispatcher, one item at a time and
 * in arrival order. The claimed or consumed results of the dispatches are dropped.
 */
#include "input/InputQueue.h"

#include <utility>

#include "input/EventDispatcher.h"

namespace engine {

InputQueue& InputQueue::getInstance() {
    static InputQueue instance;
    return instance;
}

void InputQueue::dispatchQueued() {
    // Taking the whole vector out first lets callbacks push or clear without disturbing this loop.
    // With three items queued, one pushed while the first is handled lands in the emptied pending_
    // and waits for the next call.
    std::vector<Item> items = std::exchange(pending_, {});
    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    for (const Item& item : items) {
        if (observer_) observer_(item);
        switch (item.kind) {
            case Kind::TouchBegan:
                dispatcher.dispatchTouchBegan(item.location);
                break;
            case Kind::TouchMoved:
                dispatcher.dispatchTouchMoved(item.location);
                break;
            case Kind::TouchEnded:
                dispatcher.dispatchTouchEnded(item.location);
                break;
            case Kind::TouchCancelled:
                dispatcher.dispatchTouchCancelled(item.location);
                break;
            case Kind::KeyPressed:
                dispatcher.dispatchKeyPressed(item.keyCode);
                break;
            case Kind::KeyReleased:
                dispatcher.dispatchKeyReleased(item.keyCode);
                break;
        }
    }
}

}  // namespace engine
