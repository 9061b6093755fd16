#pragma once

#include <vector>

#include "entity/NodeLinkComponent.h"
#include "units/Target.h"

namespace ww {

// A unit as an aim point. It holds the unit's NodeLink, never the node, so a target kept by a
// weapon or a projectile does not keep a dead unit alive. Valid while the unit exists and has a
// parent; once it is gone the target keeps reporting the last position it computed.
class TargetNode : public Target {
public:
    // nullptr for no node. A node without a NodeLink is reported and given one.
    static TargetNode* create(engine::Node* node);
    // One target per node, in order (null nodes are skipped).
    static std::vector<engine::RefPtr<Target>> create(const std::vector<engine::Node*>& nodes);

    // The centre of the unit's bounding box in world coordinates.
    engine::Vec2 getPosition() override;
    // The bounding-box size when the target was made.
    engine::Size getSize() const override { return size_; }
    bool isValid() const override;
    engine::Node* getNode() const override { return link_->getOwner(); }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    TargetNode() = default;
    bool init(engine::Node* node);

    engine::RefPtr<NodeLinkComponent> link_;
    engine::Size size_;
    engine::Vec2 lastPosition_;
};

}  // namespace ww
