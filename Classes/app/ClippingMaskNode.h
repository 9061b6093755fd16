#pragma once

#include "layout/LayoutInterfaces.h"
#include "media/ClippingNode.h"

namespace ww {

// The layouts' clipping node: a child added with STENCIL_TAG (the layout's "Tag" arrives through
// addChild(child, z, tag)) is not kept as a child but made visible and used as the stencil, with
// STENCIL_ALPHA_THRESHOLD. Other children are added normally. "ZOrder" sets its drawing order.
class ClippingMaskNode : public engine::ClippingNode,
                         public engine::LayoutCustomPropertyAssigner,
                         public engine::LayoutNodeLoadedListener {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "ClippingNode";
    static constexpr const char* Z_ORDER_PROPERTY = "ZOrder";
    static constexpr int STENCIL_TAG = 100;
    static constexpr float STENCIL_ALPHA_THRESHOLD = 0.99f;

    static ClippingMaskNode* create();

    void addChild(engine::Node* child, int localZOrder, int tag) override;
    using engine::Node::addChild;

    bool onAssignLayoutCustomProperty(engine::Node* node, const std::string& name,
                                      const engine::Variant& value) override;
    // Applies "ZOrder" now that the node sits in its parent (adding it set the layout's "Z").
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    bool hasLayoutZOrder_ = false;
    int layoutZOrder_ = 0;
};

}  // namespace ww
