#pragma once

#include "base/Ref.h"
#include "base/Types.h"
#include "entity/BaseComponent.h"

namespace ww {

class NodeLinkComponent;

// Keeps its node at another node's position plus an offset, every frame; once the followed node
// is gone, its node removes itself from its parent. Used by status bars and some projectiles.
// It holds the followed node's link, never the node, so it does not keep the node alive.
class FollowComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Follow";

    // A node without a node link is reported and given one.
    static FollowComponent* create(engine::Node* followed);
    bool init(engine::Node* followed);

    bool shouldScheduleUpdate() const override { return true; }
    void update(float dt) override;

    void setOffset(const engine::Vec2& offset) { offset_ = offset; }
    const engine::Vec2& getOffset() const { return offset_; }
    engine::Node* getFollowedNode() const;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    FollowComponent() = default;

    engine::Vec2 offset_;
    engine::RefPtr<NodeLinkComponent> link_;
};

}  // namespace ww
