/*
 * Manages the components of one node and passes the node's enter, exit and pause events on to
 * them. add() and removeAt() keep three things in step: the entry list, the component's owner
 * pointer and its update registration. Component callbacks may change the list, so event loops
 * walk a snapshot and use the owner pointer to skip whatever has been removed meanwhile.
 */
#include "scene/ComponentContainer.h"

#include "base/Log.h"
#include "scene/Component.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace engine {

ComponentContainer::~ComponentContainer() {
    // The owner is going away: it is not running, so only onRemove is due.
    while (!entries_.empty()) removeAt(entries_.size() - 1);
}

bool ComponentContainer::add(Component* component) {
    if (!WW_CHECK(component, "null component")) return false;
    if (!WW_CHECK(!component->getOwner(), "component \"%s\" already has an owner",
                  component->getName().c_str()))
        return false;
    // Checked before anything is touched, so a duplicate name leaves both the container and the
    // component as they were.
    if (get(component->getName())) return false;

    // Keeps the component alive to the end of add(), even if its own onAdd() or onEnter() removes
    // it.
    RefPtr<Component> hold(component);
    Entry entry;
    entry.component = component;
    // The answer is stored so that removal and pausing later act on the same components that were
    // scheduled here.
    entry.updates = component->shouldScheduleUpdate();
    entries_.push_back(std::move(entry));
    const bool updates = entries_.back().updates;
    component->setOwner(owner_);
    if (updates) {
        // Registered as paused unless the node is running and not paused; setUpdatesPaused(false)
        // can start it later.
        Director::getInstance().getScheduler().scheduleUpdate(component, 0,
                                                              !owner_->isRunning() || owner_->isPaused());
    }
    component->onAdd();
    // onAdd() may have removed the component again, in which case onEnter() is not due.
    if (owner_->isRunning() && isMine(component)) component->onEnter();
    return true;
}

Component* ComponentContainer::get(std::string_view name) const {
    for (const Entry& entry : entries_) {
        if (entry.component->getName() == name) return entry.component.get();
    }
    return nullptr;
}

bool ComponentContainer::remove(const std::string& name) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Returns at once, because the erase and the callbacks make the loop index stale.
        if (entries_[i].component->getName() == name) return removeAt(i);
    }
    return false;
}

bool ComponentContainer::remove(Component* component) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].component.get() == component) return removeAt(i);
    }
    return false;
}

bool ComponentContainer::removeAt(std::size_t index) {
    // A second reference, since the erase below drops the container's own and the callbacks still
    // need the object.
    RefPtr<Component> component = entries_[index].component;
    const bool updates = entries_[index].updates;
    // Taken out before the callbacks run: they no longer find it by name, and they may change the
    // list because the index is not used again.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    if (updates) Director::getInstance().getScheduler().unscheduleUpdate(component.get());
    if (owner_->isRunning()) component->onExit();
    component->onRemove();
    // Cleared last so that onExit() and onRemove() can still reach the node; after this the
    // component can be added elsewhere.
    component->setOwner(nullptr);
    return true;
}

void ComponentContainer::removeAll() {
    while (!entries_.empty()) removeAt(entries_.size() - 1);
}

std::vector<Component*> ComponentContainer::list() const {
    std::vector<Component*> result;
    result.reserve(entries_.size());
    for (const Entry& entry : entries_) result.push_back(entry.component.get());
    return result;
}

std::vector<RefPtr<Component>> ComponentContainer::snapshot() const {
    std::vector<RefPtr<Component>> result;
    result.reserve(entries_.size());
    for (const Entry& entry : entries_) result.push_back(entry.component);
    return result;
}

bool ComponentContainer::isMine(const Component* component) const {
    // False once removeAt() has cleared the owner, or when the component has since joined another
    // node.
    return component->getOwner() == owner_;
}

void ComponentContainer::onEnter() {
    if (entries_.empty()) return;
    auto components = snapshot();
    for (auto& component : components) {
        if (isMine(component.get())) component->onEnter();
    }
    // A second pass, so that each nodeOnEnter() finds its siblings already entered. Components
    // added during these loops are not in the snapshot; add() gives them onEnter() itself if the
    // node is running.
    for (auto& component : components) {
        if (isMine(component.get())) component->nodeOnEnter();
    }
}

void ComponentContainer::onExit() {
    if (entries_.empty()) return;
    // The snapshot's references keep a component alive even if a sibling's onExit() removes it.
    for (auto& component : snapshot()) {
        if (isMine(component.get())) component->onExit();
    }
}

void ComponentContainer::setUpdatesPaused(bool paused) {
    Scheduler& scheduler = Director::getInstance().getScheduler();
    for (const Entry& entry : entries_) {
        if (!entry.updates) continue;
        if (paused) {
            scheduler.pauseTarget(entry.component.get());
        } else {
            scheduler.resumeTarget(entry.component.get());
        }
    }
}

}  // namespace engine
