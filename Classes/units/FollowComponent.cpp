/*
 * Copies the followed node's position to the owner on each update, reaching that node through its
 * link component. A link without an owner means the node is gone, which ends the following.
 */
#include "units/FollowComponent.h"

#include "entity/NodeLinkComponent.h"

namespace ww {

FollowComponent* FollowComponent::create(engine::Node* followed) {
    auto* component = engine::makeAutoreleased<FollowComponent>(followed);
    if (component) component->setName(COMPONENT_NAME);
    return component;
}

bool FollowComponent::init(engine::Node* followed) {
    if (!WW_CHECK(followed, "nothing to follow")) return false;
    link_ = findComponent<NodeLinkComponent>(followed);
    if (!WW_CHECK(link_, "the followed node has no node link")) {
        link_ = NodeLinkComponent::create();
        followed->addComponent(link_);
    }
    return true;
}

engine::Node* FollowComponent::getFollowedNode() const {
    return link_ ? link_->getOwner() : nullptr;
}

void FollowComponent::update(float) {
    engine::Node* owner = getOwner();
    if (!owner || !link_) return;
    if (engine::Node* followed = link_->getOwner()) {
        owner->setPosition(followed->getPosition() + offset_);
        return;
    }
    // Cleared first, so another update returns early; the removal comes last because it may
    // release this component.
    link_ = nullptr;
    owner->removeFromParent();
}

}  // namespace ww
