#pragma once

#include <string>

#include "base/Ref.h"

namespace engine {

class Node;

// A named piece of behaviour attached to a node. A node holds at most one component per name.
class Component : public Ref {
public:
    ~Component() override;

    virtual bool init() { return true; }
    // When the owner node enters / leaves the running scene (and on removal from a running node).
    virtual void onEnter() {}
    virtual void onExit() {}
    // Each frame while the owner runs and is not paused, when shouldScheduleUpdate() said so.
    virtual void update(float /*dt*/) {}
    virtual bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    // Called for every component of a node when the node enters the running scene (after onEnter).
    virtual void nodeOnEnter() {}
    // Asked once, when the component is added to a node.
    virtual bool shouldScheduleUpdate() const { return false; }
    // Owner changes: called by the container after adding / before removing.
    virtual void onAdd() {}
    virtual void onRemove() {}

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    Node* getOwner() const { return owner_; }

private:
    friend class Node;
    friend class ComponentContainer;
    void setOwner(Node* owner) { owner_ = owner; }

    std::string name_;
    Node* owner_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
