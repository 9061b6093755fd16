#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Ref.h"
#include "input/Event.h"

namespace engine {

class Node;

// Base of every listener. A listener is registered with the EventDispatcher either with a fixed
// priority or attached to a node (scene-graph priority); the dispatcher retains it while it is
// registered.
class EventListener : public Ref {
public:
    enum class Type { Custom, TouchOneByOne, Keyboard };

    Type getType() const { return type_; }
    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node a scene-graph listener is attached to; none for fixed-priority listeners.
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    // Whether the callbacks the dispatcher needs are set.
    virtual bool checkAvailable() const = 0;

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t registrationOrder_ = 0;
};

// Listens to one custom event name.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom&)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);
    EventListenerCustom() : EventListener(Type::Custom) {}
    bool init(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return eventName_; }
    bool checkAvailable() const override { return static_cast<bool>(callback_); }

private:
    friend class EventDispatcher;
    std::string eventName_;
    Callback callback_;
};

}  // namespace engine
