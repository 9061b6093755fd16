/*
 * Sorts children as they are added: the one with the stencil tag becomes the mask, the others go
 * to the base class. It also applies the layout's drawing order twice, on assignment and after
 * loading.
 */
#include "app/ClippingMaskNode.h"

namespace ww {

ClippingMaskNode* ClippingMaskNode::create() {
    return engine::makeAutoreleased<ClippingMaskNode>(nullptr);
}

void ClippingMaskNode::addChild(engine::Node* child, int localZOrder, int tag) {
    if (child && tag == STENCIL_TAG) {
        child->setVisible(true);
        setStencil(child);
        setAlphaThreshold(STENCIL_ALPHA_THRESHOLD);
        // Returning here keeps the stencil out of the child list.
        return;
    }
    ClippingNode::addChild(child, localZOrder, tag);
}

bool ClippingMaskNode::onAssignLayoutCustomProperty(engine::Node*, const std::string& name,
                                                    const engine::Variant& value) {
    if (name != Z_ORDER_PROPERTY) return false;
    hasLayoutZOrder_ = true;
    layoutZOrder_ = value.asInt();
    setLocalZOrder(layoutZOrder_);
    return true;
}

void ClippingMaskNode::onLayoutNodeLoaded(engine::Node*) {
    // The flag lets a "ZOrder" of 0 count as given, which the number alone could not show.
    if (hasLayoutZOrder_) setLocalZOrder(layoutZOrder_);
}

}  // namespace ww
