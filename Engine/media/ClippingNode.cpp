/*
 * Draws a node's subtree through a mask supplied by another node. A visit opens the stencil pass,
 * draws the mask, switches to content, draws the subtree and ends the clip, in that order. Enter
 * and exit events are forwarded by hand, because the mask isn't in the child list.
 */
#include "media/ClippingNode.h"

#include "render/Renderer.h"

namespace engine {

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_ == stencil) return;
    // A mask swapped while this node is running would miss its events, so the old one is sent its
    // exit pair and the new one its enter pair.
    if (stencil_ && isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(renderer, parentTransform, parentOpacity);
        return;
    }
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    renderer.beginClipStencil(alphaThreshold_, inverted_);
    stencil_->visit(renderer, transform, getDisplayedOpacity());
    renderer.beginClipContent();
    Node::visit(renderer, parentTransform, parentOpacity);
    renderer.endClip();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

}  // namespace engine
