#pragma once

#include <functional>

#include "base/Ref.h"
#include "render/Renderer.h"
#include "scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class ScrollView;
class Touch;

// Told when the content moves or its zoom changes (from a drag, an animation or a setter).
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

// A window of `viewSize` points onto a larger container node. The scroll view's own content size
// is its view size (so bounding box and hit tests are the view); the container's content size is
// the scrollable content (`setContainerSize`). Children added to the scroll view go into the
// container. The content offset is the container's position in the view: (0, 0) shows the
// container's bottom-left corner at the view's bottom-left; offsets are always clamped so the
// content covers the view (content smaller than the view sticks to the view's top-left). There is
// no elastic overscroll.
//
// Touches: the view's listener claims touches that begin inside the view and never swallows, so
// children with non-swallowing listeners get the same touch. Once the touch has moved
// DRAG_THRESHOLD points from where it began the view starts dragging: from then until the touch
// ends, isDragging() is true and the content follows the finger. Children are not sent a cancel;
// they ask ScrollView::isDraggingAbove(theirNode) (or the view's isDragging()) in their moved /
// ended callbacks and drop the tap when it is true.
class ScrollView : public Node {
public:
    enum class Direction { None, Horizontal, Vertical, Both };
    static constexpr float DRAG_THRESHOLD = 10.0f;
    static constexpr float ANIMATION_SECONDS = 0.15f;

    static ScrollView* create() { return makeAutoreleased<ScrollView>(Size(200, 200), nullptr); }
    static ScrollView* create(const Size& viewSize, Node* container = nullptr) {
        return makeAutoreleased<ScrollView>(viewSize, container);
    }
    ScrollView();
    ~ScrollView() override;
    bool init(const Size& viewSize, Node* container);

    // The visible window. setContentSize sets it as well (layouts give the view's size that way).
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    void setContentSize(const Size& size) override;

    // The scrolled node (a plain node with anchor (0, 0) unless one is given).
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }
    void setContainerSize(const Size& size);
    const Size& getContainerSize() const;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // Offset of the container; clamped to the bounds. Animated offsets glide over ANIMATION_SECONDS
    // (driven by the scheduler); a new offset or a touch stops a running glide.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    // The clamping bounds: minimum offset (content's far edges at the view's edges) and maximum (0, 0).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // Zoom is the container's scale, clamped to [min, max]; the point at the view's centre stays put.
    void setMinScale(float scale);
    void setMaxScale(float scale);
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }
    void setZoomScale(float scale, bool animated = false);
    float getZoomScale() const;

    void setClippingToBounds(bool clipping) { clippingToBounds_ = clipping; }
    bool isClippingToBounds() const { return clippingToBounds_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Touch handling (the view's own listener calls these; tests may call them directly).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    // True while a touch drags the content (from the move past the threshold to its end).
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return dragging_; }
    // Whether some scroll view among the node's ancestors is dragging.
    static bool isDraggingAbove(const Node* node);
    // Whether a world point lies inside the view rect.
    bool isInsideView(const Vec2& worldPoint) const;

    void addChild(Node* child, int localZOrder, int tag) override;
    using Node::addChild;
    // Children live in the container, so these remove from there; the container itself stays.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) override;

private:
    void applyOffset(const Vec2& offset);
    Vec2 clampOffset(const Vec2& offset) const;
    void stopAnimation();
    void stepAnimation(float dt);

    Size viewSize_;
    Node* container_ = nullptr;  // a child of this node
    Direction direction_ = Direction::Both;
    float minScale_ = 1, maxScale_ = 1;
    bool clippingToBounds_ = true;
    ScrollViewDelegate* delegate_ = nullptr;

    RefPtr<EventListenerTouchOneByOne> touchListener_;
    bool touchEnabled_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    Vec2 touchStart_;
    Vec2 offsetAtTouchStart_;

    bool animating_ = false;
    Vec2 animationFrom_, animationTo_;
    float animationElapsed_ = 0, animationDuration_ = 0;

    Vertex stencilVertices_[4];
};

}  // namespace engine
