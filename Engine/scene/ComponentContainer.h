#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Ref.h"

namespace engine {

class Component;
class Node;

// The components of one node, by unique name, in order of addition.
//
// Adding a name that is already present fails and changes nothing. On add the component is told
// onAdd(), asked shouldScheduleUpdate() once (when true it gets update(dt) every frame while the
// node runs and is not paused), and gets onEnter() when the node is already running. Removal
// calls onExit() when the node is running, then onRemove(). Callbacks may add or remove sibling
// components: the container walks a snapshot and keeps each component alive during its call.
class ComponentContainer {
public:
    explicit ComponentContainer(Node* owner) : owner_(owner) {}
    ~ComponentContainer();
    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;

    bool add(Component* component);
    Component* get(std::string_view name) const;
    bool remove(const std::string& name);
    bool remove(Component* component);
    void removeAll();
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    std::vector<Component*> list() const;

    // The owner entered the running scene: every component's onEnter, then every nodeOnEnter.
    void onEnter();
    // The owner left the running scene.
    void onExit();
    // Pauses / resumes the per-frame updates of the components that asked for them.
    void setUpdatesPaused(bool paused);

private:
    struct Entry {
        RefPtr<Component> component;
        bool updates = false;
    };
    std::vector<RefPtr<Component>> snapshot() const;
    bool removeAt(std::size_t index);
    bool isMine(const Component* component) const;

    Node* owner_;
    std::vector<Entry> entries_;
};

}  // namespace engine
