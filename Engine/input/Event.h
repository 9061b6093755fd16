#pragma once

#include <string>

namespace engine {

class Node;

// What a listener callback receives besides its own arguments. Stopping propagation consumes the
// event: listeners after the current one do not get it.
class Event {
public:
    enum class Type { Custom, Touch, Keyboard };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node the current listener is attached to (none for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }

private:
    friend class EventDispatcher;
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

// A named event with an untyped payload owned by the sender.
class EventCustom : public Event {
public:
    EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}

    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* userData) { userData_ = userData; }

private:
    std::string name_;
    void* userData_;
};

}  // namespace engine
