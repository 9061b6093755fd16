#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "base/Types.h"
#include "input/KeyCode.h"

namespace engine {

// Input waiting for the next frame. The shell (or a scripted test) queues touches in design-space
// world coordinates and keys at any time on the main thread; dispatchQueued(), run at the start of
// each frame, hands them to the EventDispatcher in arrival order.
//
// An observer (one at a time) hears each item just before it is handed on, from inside
// dispatchQueued(); it must not queue input itself. The shell uses it to record a played run.
class InputQueue {
public:
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
    struct Item {
        Kind kind;
        Vec2 location;
        KeyCode keyCode;
    };
    using Observer = std::function<void(const Item&)>;

    static InputQueue& getInstance();

    void touchBegan(float x, float y) { push(Kind::TouchBegan, Vec2(x, y)); }
    void touchMoved(float x, float y) { push(Kind::TouchMoved, Vec2(x, y)); }
    void touchEnded(float x, float y) { push(Kind::TouchEnded, Vec2(x, y)); }
    void touchCancelled(float x, float y) { push(Kind::TouchCancelled, Vec2(x, y)); }
    void keyPressed(KeyCode keyCode) { push(Kind::KeyPressed, Vec2(), keyCode); }
    void keyReleased(KeyCode keyCode) { push(Kind::KeyReleased, Vec2(), keyCode); }

    // Delivers what was queued before the call; input queued by the callbacks waits for the next one.
    void dispatchQueued();
    std::size_t size() const { return pending_.size(); }
    void clear() { pending_.clear(); }
    // Null stops the observing.
    void setObserver(Observer observer) { observer_ = std::move(observer); }

private:
    void push(Kind kind, Vec2 location, KeyCode keyCode = KeyCode::NONE) {
        pending_.push_back({kind, location, keyCode});
    }

    std::vector<Item> pending_;
    Observer observer_;
};

}  // namespace engine
