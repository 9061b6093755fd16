#pragma once

#include <functional>

#include "input/Event.h"
#include "input/EventListener.h"
#include "input/KeyCode.h"

namespace engine {

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode keyCode, bool pressed)
        : Event(Type::Keyboard), keyCode_(keyCode), pressed_(pressed) {}
    KeyCode getKeyCode() const { return keyCode_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode keyCode_;
    bool pressed_;
};

// Hears key presses and releases. Attached to a node, it is offered keys front-most first (the
// top-most dialog hears them before the screen below); event.stopPropagation() consumes the key.
class EventListenerKeyboard : public EventListener {
public:
    using Callback = std::function<void(KeyCode, Event&)>;

    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    bool init() { return true; }
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

    Callback onKeyPressed;
    Callback onKeyReleased;
};

}  // namespace engine
