/*
 * Keeps the owner node registered with the tag manager while it is in the running scene. The
 * component remembers the node and tag it registered, so exit, removal, a tag change and
 * destruction all undo it through unregisterOwner, which does nothing when called again.
 */
#include "entity/TagComponent.h"

#include "app/Collections.h"
#include "app/TagManager.h"

namespace ww {

TagComponent* TagComponent::create() {
    return create(std::string());
}

TagComponent* TagComponent::create(const std::string& tag) {
    auto* component = engine::makeAutoreleased<TagComponent>(tag);
    if (component) component->setName(COMPONENT_NAME);
    return component;
}

TagComponent::~TagComponent() {
    unregisterOwner();
}

bool TagComponent::init(const std::string& tag) {
    tag_ = tag;
    return true;
}

void TagComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    setTag(dictionaryGetString(dictionary, "Tag", ""));
}

void TagComponent::setTag(const std::string& tag) {
    unregisterOwner();
    tag_ = tag;
    // Before the node runs the tag is only stored, and onEnter registers it later.
    if (getOwner() && getOwner()->isRunning()) registerOwner();
}

void TagComponent::onEnter() {
    registerOwner();
}

void TagComponent::onExit() {
    unregisterOwner();
}

void TagComponent::onRemove() {
    unregisterOwner();
}

void TagComponent::registerOwner() {
    engine::Node* owner = getOwner();
    if (!owner || tag_.empty()) return;
    unregisterOwner();
    TagManager::getInstance().registerObject(tag_, owner);
    registeredOwner_ = owner;
    registeredTag_ = tag_;
}

void TagComponent::unregisterOwner() {
    if (!registeredOwner_) return;
    // Uses the remembered pair because getOwner() may no longer give that node by the time of
    // removal or destruction.
    TagManager::getInstance().removeTag(registeredTag_, registeredOwner_);
    registeredOwner_ = nullptr;
    registeredTag_.clear();
}

}  // namespace ww
