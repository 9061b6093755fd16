/*
 * Follows a unit through its NodeLink and remembers where it was last seen. Every position query
 * on a valid target refreshes that memory, which answers once the unit is gone.
 */
#include "units/TargetNode.h"

#include "base/Log.h"
#include "scene/Node.h"

namespace ww {

using engine::Node;

TargetNode* TargetNode::create(Node* node) {
    return engine::makeAutoreleased<TargetNode>(node);
}

std::vector<engine::RefPtr<Target>> TargetNode::create(const std::vector<Node*>& nodes) {
    std::vector<engine::RefPtr<Target>> targets;
    targets.reserve(nodes.size());
    for (Node* node : nodes) {
        if (TargetNode* target = create(node)) targets.emplace_back(target);
    }
    return targets;
}

bool TargetNode::init(Node* node) {
    if (!node) return false;
    link_ = findComponent<NodeLinkComponent>(node);
    if (!link_) {
        WW_ASSERT_FAIL("target node without a NodeLink");
        link_ = NodeLinkComponent::create();
        node->addComponent(link_);
    }
    size_ = node->getBoundingBox().size;
    // Called for its side effect: it fills lastPosition_, so a unit lost before the first query
    // still has a position.
    getPosition();
    return true;
}

bool TargetNode::isValid() const {
    const Node* node = link_->getOwner();
    return node && node->getParent();
}

engine::Vec2 TargetNode::getPosition() {
    if (!isValid()) return lastPosition_;
    const Node* node = link_->getOwner();
    const engine::Rect box = node->getBoundingBox();
    // The box is in the parent's space, so the parent converts its centre: origin (10, 20) with
    // size (40, 60) gives (30, 50).
    lastPosition_ = node->getParent()->convertToWorldSpace(
        {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    return lastPosition_;
}

}  // namespace ww
