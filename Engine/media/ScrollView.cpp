/*
 * Scrolls and zooms one container node inside a fixed-size window by setting the container's
 * position and scale. Drags, offset setters and glide steps end in applyOffset, which clamps the
 * offset and tells the delegate only of real moves; zooming clamps and sets the position itself.
 * The bounds depend on the view size and the container's size and scale, so they are worked out
 * afresh on each use. Several methods use container_ untested, so init has to run first.
 */
#include "media/ScrollView.h"

#include <algorithm>

#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"

namespace engine {

namespace {
const char* const kAnimationKey = "ScrollViewGlide";

// Fast start, slow finish: half the time covers 1 - 0.5 × 0.5 = 0.75 of the way. Past t = 1 the
// curve turns back, so the caller caps t.
float easeOut(float t) {
    return 1 - (1 - t) * (1 - t);
}
}  // namespace

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    // The listener's callbacks capture a bare this, so the listener must leave the dispatcher
    // before the view is gone.
    if (touchListener_) EventDispatcher::getInstance().removeEventListener(touchListener_.get());
}

bool ScrollView::init(const Size& viewSize, Node* container) {
    setViewSize(viewSize);
    if (!container) container = Node::create();
    setContainer(container);

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(false);
    touchListener_->onTouchBegan = [this](Touch* touch, Event& event) { return onTouchBegan(touch, &event); };
    touchListener_->onTouchMoved = [this](Touch* touch, Event& event) { onTouchMoved(touch, &event); };
    touchListener_->onTouchEnded = [this](Touch* touch, Event& event) { onTouchEnded(touch, &event); };
    touchListener_->onTouchCancelled = [this](Touch* touch, Event& event) {
        onTouchCancelled(touch, &event);
    };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    return true;
}

// --- Geometry ---------------------------------------------------------------------------------

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // Named with Node:: because the view's own setContentSize calls setViewSize and the two would
    // never end.
    Node::setContentSize(size);
    if (container_) applyOffset(getContentOffset());
}

void ScrollView::setContentSize(const Size& size) {
    setViewSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!WW_CHECK(container, "a scroll view needs a container")) return;
    if (container == container_) return;
    if (container_) Node::removeChild(container_, true);
    container_ = container;
    // With anchor (0, 0) the position is the content's bottom-left corner, as the clamping sums
    // expect.
    container_->setAnchorPoint(Vec2(0, 0));
    if (container_->getParent()) container_->removeFromParentAndCleanup(false);
    Node::addChild(container_, 0, container_->getTag());
    applyOffset(getContentOffset());
}

void ScrollView::setContainerSize(const Size& size) {
    container_->setContentSize(size);
    applyOffset(getContentOffset());
}

const Size& ScrollView::getContainerSize() const {
    return container_->getContentSize();
}

// A view 200 wide over content 300 wide at scale 2 gives 200 - 600 = -400, where the content's
// right edge meets the view's. In height a positive result is kept: content 120 high in a view 200
// high gives 80.
Vec2 ScrollView::minContainerOffset() const {
    const Size& content = container_->getContentSize();
    const Vec2 min(viewSize_.width - content.width * container_->getScaleX(),
                   viewSize_.height - content.height * container_->getScaleY());
    // Content narrower (shorter) than the view sticks to its left (top) edge.
    return {std::min(min.x, 0.f), min.y};
}

// For the same 120 in 200 the shortfall is 80, equal to the minimum, so short content is pinned to
// the top; taller content gets 0.
Vec2 ScrollView::maxContainerOffset() const {
    const Size& content = container_->getContentSize();
    const float shortfall = viewSize_.height - content.height * container_->getScaleY();
    return {0, std::max(shortfall, 0.f)};
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    const Vec2 min = minContainerOffset(), max = maxContainerOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, std::min(min.y, max.y), max.y)};
}

bool ScrollView::isInsideView(const Vec2& worldPoint) const {
    return Rect(Vec2(), viewSize_).containsPoint(convertToNodeSpace(worldPoint));
}

// --- Offset -----------------------------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2();
}

void ScrollView::applyOffset(const Vec2& offset) {
    const Vec2 clamped = clampOffset(offset);
    if (clamped == container_->getPosition()) return;
    container_->setPosition(clamped);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, ANIMATION_SECONDS);
        return;
    }
    // A glide left running would overwrite the new offset at its next step.
    stopAnimation();
    applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    stopAnimation();
    if (seconds <= 0) {
        applyOffset(offset);
        return;
    }
    animating_ = true;
    animationFrom_ = getContentOffset();
    // Clamped up front so that the easing ends at a reachable place: asked for -500 with a minimum
    // of -400, the glide slows down towards -400 instead of hitting the edge at speed.
    animationTo_ = clampOffset(offset);
    animationElapsed_ = 0;
    animationDuration_ = seconds;
    schedule([this](float dt) { stepAnimation(dt); }, 0, kAnimationKey);
}

void ScrollView::stepAnimation(float dt) {
    animationElapsed_ += dt;
    // Capped so that a late frame lands on the target. With 0.075 of 0.15 seconds gone, t is 0.5
    // and the content has covered 0.75 of the way.
    const float t = std::min(1.f, animationElapsed_ / animationDuration_);
    applyOffset(Vec2::lerp(animationFrom_, animationTo_, easeOut(t)));
    if (t >= 1) stopAnimation();
}

void ScrollView::stopAnimation() {
    if (!animating_) return;
    animating_ = false;
    unschedule(kAnimationKey);
}

// --- Zoom -------------------------------------------------------------------------------------

void ScrollView::setMinScale(float scale) {
    minScale_ = scale;
    // Keeps min no greater than max, which std::clamp in setZoomScale requires; the limit set last
    // wins. The current scale stays as it is until the next setZoomScale.
    if (maxScale_ < minScale_) maxScale_ = minScale_;
}

void ScrollView::setMaxScale(float scale) {
    maxScale_ = scale;
    if (minScale_ > maxScale_) minScale_ = maxScale_;
}

float ScrollView::getZoomScale() const {
    return container_->getScale();
}

void ScrollView::setZoomScale(float scale, bool /*animated: zoom changes at once*/) {
    const float newScale = std::clamp(scale, minScale_, maxScale_);
    const float oldScale = container_->getScale();
    if (newScale == oldScale && container_->getScaleY() == oldScale) return;
    stopAnimation();
    // Keep the content point under the view's centre where it is.
    const Vec2 centre(viewSize_.width * 0.5f, viewSize_.height * 0.5f);
    // In a 200-wide view with offset -50 and scale 1, the centre 100 shows content point 150; at
    // scale 2 the wanted offset is 100 - 300 = -200. An old scale of 0 is replaced by 1 to avoid
    // dividing by zero.
    const Vec2 contentPoint = (centre - getContentOffset()) / (oldScale != 0 ? oldScale : 1);
    // Must come before clampOffset, whose bounds read the container's scale.
    container_->setScale(newScale);
    const Vec2 wanted = centre - contentPoint * newScale;
    const Vec2 clamped = clampOffset(wanted);
    // Set without applyOffset so that the delegate hears of the zoom first, with scale and
    // position both final.
    container_->setPosition(clamped);
    if (delegate_) {
        RefPtr<ScrollView> keep(this);  // the delegate may drop the view, or detach itself
        delegate_->scrollViewDidZoom(this);
        if (delegate_) delegate_->scrollViewDidScroll(this);
    }
}

// --- Touches ----------------------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (touchListener_) touchListener_->setEnabled(enabled);
    if (!enabled) tracking_ = dragging_ = false;
}

// Follows one touch at a time: while tracking_ is set, a second finger is turned down.
bool ScrollView::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!touchEnabled_ || tracking_ || !isVisible() || !touch) return false;
    if (!isInsideView(touch->getLocation())) return false;
    stopAnimation();
    tracking_ = true;
    dragging_ = false;
    // Measured in the view's space, not the container's, which itself moves during the drag.
    touchStart_ = convertToNodeSpace(touch->getLocation());
    offsetAtTouchStart_ = getContentOffset();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (!tracking_ || !touch) return;
    const Vec2 moved = convertToNodeSpace(touch->getLocation()) - touchStart_;
    if (!dragging_) {
        if (moved.length() < DRAG_THRESHOLD || direction_ == Direction::None) return;
        dragging_ = true;
    }
    // Worked out from the start offset and the whole movement, so clamped steps don't add up: a
    // finger 30 points past the edge must come back 30 before the content moves.
    Vec2 offset = offsetAtTouchStart_;
    if (direction_ == Direction::Horizontal || direction_ == Direction::Both) offset.x += moved.x;
    if (direction_ == Direction::Vertical || direction_ == Direction::Both) offset.y += moved.y;
    applyOffset(offset);
}

void ScrollView::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {
    tracking_ = false;
    dragging_ = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    onTouchEnded(touch, event);
}

// Starts at the parent, so a scroll view passed in does not count itself; null gives false.
bool ScrollView::isDraggingAbove(const Node* node) {
    for (const Node* p = node ? node->getParent() : nullptr; p; p = p->getParent()) {
        if (auto* view = dynamic_cast<const ScrollView*>(p); view && view->isDragging()) return true;
    }
    return false;
}

// --- Hierarchy and drawing --------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (container_ && child != container_) {
        container_->addChild(child, localZOrder, tag);
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    if (child == container_) {
        WW_ASSERT_FAIL("the container of a scroll view is replaced with setContainer, not removed");
        return;
    }
    if (container_ && child->getParent() == container_) {
        container_->removeChild(child, cleanup);
        return;
    }
    Node::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (container_) container_->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    if (!isVisible()) return;
    if (!clippingToBounds_) {
        Node::visit(renderer, parentTransform, parentOpacity);
        return;
    }
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    const Vec2 corners[4] = {
        {0, 0}, {viewSize_.width, 0}, {viewSize_.width, viewSize_.height}, {0, viewSize_.height}};
    // The command holds pointers, so the corners sit in a member and the indices in a static.
    // Transformed corners make the clip follow a turned or scaled view.
    for (int i = 0; i < 4; ++i)
        stencilVertices_[i] = {transform.apply(corners[i]), Color4B(255, 255, 255, 255), Vec2()};
    static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    TrianglesCommand stencil;
    stencil.shader = "PositionColor";
    stencil.vertices = stencilVertices_;
    stencil.vertexCount = 4;
    stencil.indices = kIndices;
    stencil.indexCount = 6;

    // The order matters: the shape drawn between beginClipStencil and beginClipContent limits what
    // the visit draws, until endClip.
    renderer.beginClipStencil(0.0f, false);
    renderer.drawTriangles(stencil);
    renderer.beginClipContent();
    Node::visit(renderer, parentTransform, parentOpacity);
    renderer.endClip();
}

}  // namespace engine
