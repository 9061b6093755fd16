#pragma once

#include "base/Ref.h"
#include "scene/Node.h"

namespace engine {

// Shows its children only where its stencil node draws (or only where it does not, inverted).
// The stencil is not a child: it is drawn into the stencil with this node's transform and takes
// part in onEnter / onExit. A stencil pixel counts when its alpha exceeds the alpha threshold
// (1, the default, counts every drawn pixel; the game uses 0.99 and 0.05). Without a stencil the
// children are drawn unclipped.
class ClippingNode : public Node {
public:
    static ClippingNode* create() { return makeAutoreleased<ClippingNode>(nullptr); }
    static ClippingNode* create(Node* stencil) { return makeAutoreleased<ClippingNode>(stencil); }
    bool init(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

}  // namespace engine
