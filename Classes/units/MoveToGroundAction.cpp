/*
 * Reparents the target under a node looked up by name when the action fires, carrying its position
 * across through world space. All the checks come before the first change, so a refused move
 * leaves the tree as it was.
 */
#include "units/MoveToGroundAction.h"

#include "app/TagManager.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace ww {

MoveToGroundAction* MoveToGroundAction::create(const std::string& nodeName) {
    return engine::makeAutoreleased<MoveToGroundAction>(nodeName);
}

bool MoveToGroundAction::init(const std::string& nodeName) {
    nodeName_ = nodeName;
    return ActionInstant::init();
}

MoveToGroundAction* MoveToGroundAction::clone() const {
    return create(nodeName_);
}

void MoveToGroundAction::update(float) {
    engine::Node* node = target_;
    if (!node) return;
    auto* ground = TagManager::getInstance().getObject<engine::Node>(nodeName_);
    if (!WW_CHECK(ground, "no node tagged %s to move to", nodeName_.c_str())) return;
    if (ground == node->getParent()) return;
    // Adding the node below its own descendant would close a cycle in the tree. The walk starts at
    // ground itself, so a name that leads back to the node is refused too.
    for (const engine::Node* up = ground; up; up = up->getParent())
        if (!WW_CHECK(up != node, "%s lies inside the node to move there", nodeName_.c_str())) return;
    engine::Node* parent = node->getParent();
    // Taken while the old parent is still attached, since its transform is needed for the
    // conversion.
    const engine::Vec2 world =
        parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    // The node keeps running (its actions, this one included, go on) while it changes parent.
    engine::RefPtr<engine::Node> keep(node);
    if (parent) node->removeFromParentAndCleanup(false);
    node->setPosition(ground->convertToNodeSpace(world));
    ground->addChild(node);
}

}  // namespace ww
