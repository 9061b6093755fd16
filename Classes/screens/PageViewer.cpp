/*
 * Slides a row of pages by moving one container node under them. updatePages turns the page sizes
 * into offsets and widths; page positions, hit tests and visibility are worked out from those two
 * arrays, so it has to run again after setPages. A touch drags the container, and its release
 * hands over to moveToPage. While that move runs, moving_ refuses new touches, until finishMove
 * clears it and reports the page to the delegate.
 */
#include "screens/PageViewer.h"

#include <algorithm>
#include <cmath>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"

namespace ww {

PageViewer* PageViewer::create() {
    return engine::makeAutoreleased<PageViewer>();
}

PageViewer::PageViewer() = default;
PageViewer::~PageViewer() = default;

bool PageViewer::init() {
    container_ = engine::Node::create();
    container_->setAnchorPoint({0, 0});
    addChild(container_);
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event&) {
        return onTouchBegan(touch);
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event&) { onTouchMoved(touch); };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event&) { onTouchEnded(touch); };
    touchListener_->onTouchCancelled = [this](engine::Touch* touch, engine::Event&) {
        onTouchCancelled(touch);
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    scheduleUpdate();
    return true;
}

// Pages that are also in the new list keep their parent; only dropped ones are removed. The
// offsets and widths still describe the old list until updatePages runs.
void PageViewer::setPages(const std::vector<engine::Node*>& pages) {
    for (engine::Node* page : pages_)
        if (std::find(pages.begin(), pages.end(), page) == pages.end()) page->removeFromParent();
    pages_ = pages;
    currentScreen_ = 0;
}

void PageViewer::updatePages(bool animated) {
    if (pages_.empty()) return;
    const engine::Size view = getContentSize();
    pageWidths_.assign(pages_.size(), 0);
    pageOffsets_.assign(pages_.size(), 0);
    // Each offset is the page's left edge in the container. Pages 100 and 200 wide with a margin
    // of 20 get offsets 0 and 120, so their centres lie at 50 and 220.
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        engine::Node* page = pages_[i];
        page->setAnchorPoint({0.5f, 0.5f});
        pageWidths_[i] = page->getContentSize().width * page->getScale();
        if (i > 0) pageOffsets_[i] = pageOffsets_[i - 1] + pageWidths_[i - 1] + pagesMargin_;
        const engine::Vec2 target(getTargetX(static_cast<unsigned>(i)), view.height / 2);
        if (page->getParent() != container_) {
            if (page->getParent()) page->removeFromParentAndCleanup(false);
            container_->addChild(page);
        }
        // A move left over from an earlier animated layout would pull the page away from its new
        // target.
        page->stopActionByTag(MOVE_ACTION_TAG);
        if (animated) {
            engine::Action* move = engine::MoveTo::create(LAYOUT_SECONDS, target);
            move->setTag(MOVE_ACTION_TAG);
            page->runAction(move);
        } else {
            page->setPosition(target);
        }
    }
    const std::size_t last = pages_.size() - 1;
    const float containerWidth =
        getTargetX(static_cast<unsigned>(last)) + pages_[last]->getContentSize().width / 2;
    container_->setContentSize({containerWidth, view.height});
    // The limits are the container positions that centre the first and the last page. For unscaled
    // pages of 100 and 200 with margin 20 in a view 400 wide, the container is 320 wide, the right
    // limit 150 and the left limit -20.
    rightLimit_ = (view.width - pageWidths_[0]) / 2;
    leftLimit_ = (view.width + pageWidths_[last]) / 2 - containerWidth;
    // Even in an animated layout the container jumps at once and only the pages glide. The
    // delegate hears of the page from here too.
    moveToPageWithoutAnimation(std::min<unsigned>(currentScreen_, static_cast<unsigned>(last)));
}

float PageViewer::getPositionOfPage(unsigned page) const {
    if (page >= pageOffsets_.size()) return container_->getPositionX();
    return getContentSize().width / 2 - getTargetX(page);
}

// Positive for a page right of the centre: with page 0 centred at container x 150 and page 1
// centred at -20, page 1 has distance 170.
float PageViewer::getDistanceOfPage(unsigned page) const {
    return container_->getPositionX() - getPositionOfPage(page);
}

unsigned PageViewer::getPageAtPoint(const engine::Vec2& viewerPoint) const {
    if (pageOffsets_.empty()) return 0;
    const engine::Vec2 inContainer = container_->convertToNodeSpace(convertToWorldSpace(viewerPoint));
    // Counts the pages that start at or before the point, so a point in a margin belongs to the
    // page on its left: with offsets 0 and 120, x = 110 gives page 0.
    std::size_t i = 0;
    while (i < pageOffsets_.size() && pageOffsets_[i] <= inContainer.x) ++i;
    const std::size_t page = i == 0 ? 0 : i - 1;
    return static_cast<unsigned>(std::min(page, pageOffsets_.size() - 1));
}

unsigned PageViewer::getCentredPage() const {
    return getPageAtPoint({getContentSize().width / 2, 0});
}

void PageViewer::moveToPage(unsigned page) {
    if (page >= pageOffsets_.size()) return;
    container_->stopActionByTag(MOVE_ACTION_TAG);
    // The page counts as current from the start of the move, not from its end. Moving to the page
    // already centred still runs the action and ends in finishMove.
    moving_ = true;
    currentScreen_ = page;
    engine::Action* move = engine::Sequence::create(
        engine::MoveTo::create(MOVE_SECONDS, {getPositionOfPage(page), container_->getPositionY()}),
        engine::CallFunc::create([this] { finishMove(); }));
    move->setTag(MOVE_ACTION_TAG);
    container_->runAction(move);
}

void PageViewer::moveToPageWithoutAnimation(unsigned page) {
    if (page >= pageOffsets_.size()) return;
    container_->stopActionByTag(MOVE_ACTION_TAG);
    container_->setPositionX(getPositionOfPage(page));
    currentScreen_ = page;
    updateVisibilityAndTransforms();
    finishMove();
}

void PageViewer::finishMove() {
    // Cleared before the delegate is told, so that the delegate can start another move from its
    // callback.
    moving_ = false;
    updateVisibilityAndTransforms();
    if (delegate_) delegate_->pageViewerOnScrolledToPageNumber(this, currentScreen_);
}

void PageViewer::updateVisibilityAndTransforms() {
    const float viewWidth = getContentSize().width;
    const float x = container_->getPositionX();
    for (std::size_t i = 0; i < pages_.size() && i < pageOffsets_.size(); ++i) {
        // Hidden only when the page lies wholly right of the view or wholly left of it; the
        // offsets are used, not the page's own, perhaps still animated, position.
        const bool visible = !(x + pageOffsets_[i] > viewWidth || x + pageOffsets_[i] + pageWidths_[i] < 0);
        pages_[i]->setVisible(visible);
        if (visible && delegate_)
            delegate_->pageViewerUpdateTransform(getDistanceOfPage(static_cast<unsigned>(i)), pages_[i]);
    }
}

void PageViewer::update(float) {
    if (moving_ || dragging_) updateVisibilityAndTransforms();
}

bool PageViewer::onTouchBegan(engine::Touch* touch) {
    // Refusing touches during a move keeps a drag from fighting the running action over the
    // container's position.
    if (activeTouch_ || moving_ || !userInteractionEnabled_ || pages_.empty()) return false;
    if (!hitTest(touch->getLocation())) return false;
    activeTouch_ = touch;
    dragging_ = false;
    return true;
}

void PageViewer::onTouchMoved(engine::Touch* touch) {
    if (touch != activeTouch_.get()) return;
    if (!dragging_ &&
        std::fabs(touch->getLocation().x - touch->getStartLocation().x) >= MIN_TOUCH_LENGTH_TO_SLIDE) {
        dragging_ = true;
        if (delegate_) delegate_->pageViewerOnScrollingStarted(this);
    }
    if (!dragging_) return;
    float dx = touch->getDelta().x;
    const float moved = container_->getPositionX() + dx;
    // Past a limit the step shrinks with the overshoot: at limit 150, a step of 16 from 150 would
    // overshoot by 16, so it is divided by 4 and the strip stops at 154. Below an overshoot of 1
    // the root would enlarge the step, hence the threshold.
    if (moved - rightLimit_ > 1)
        dx /= std::sqrt(moved - rightLimit_);
    else if (leftLimit_ - moved > 1)
        dx /= std::sqrt(leftLimit_ - moved);
    container_->setPositionX(container_->getPositionX() + dx);
}

void PageViewer::onTouchEnded(engine::Touch* touch) {
    if (touch != activeTouch_.get()) return;
    // The touch is still read below, after activeTouch_ has let go of it.
    engine::RefPtr<engine::Touch> held = activeTouch_;
    activeTouch_ = nullptr;
    const bool wasDrag = dragging_;
    dragging_ = false;
    engine::Node* space = getParent() ? getParent() : this;
    const engine::Vec2 end = space->convertToNodeSpace(touch->getLocation());
    const float d = end.x - space->convertToNodeSpace(touch->getStartLocation()).x;
    const unsigned last = static_cast<unsigned>(pages_.size() - 1);
    unsigned page = currentScreen_;
    // A long drag goes to whatever page is now centred. If that is still the current one, the
    // direction decides: -80 moves on to the next page, +80 back to the previous. Shorter drags
    // snap back.
    if (std::fabs(d) >= MIN_TOUCH_LENGTH_TO_CHANGE_PAGE) {
        page = getCentredPage();
        if (page == currentScreen_) {
            if (d < 0 && currentScreen_ < last)
                page = currentScreen_ + 1;
            else if (d > 0 && currentScreen_ > 0)
                page = currentScreen_ - 1;
        }
    }
    moveToPage(page);
    if (wasDrag) return;
    engine::Node* target = pages_[page];
    // Pages are children of the container, so their bounding boxes are in its space.
    const engine::Vec2 inContainer = container_->convertToNodeSpace(touch->getLocation());
    if (target->getBoundingBox().containsPoint(inContainer)) {
        if (delegate_) delegate_->pageViewerOnSelectedPage(this, page);
    } else {
        // Replaces the move begun above, whose action is stopped by tag, so finishMove reports
        // only the tapped page.
        moveToPage(getPageAtPoint(convertToNodeSpace(touch->getLocation())));
    }
}

// Returns to the current page, however far the strip was dragged.
void PageViewer::onTouchCancelled(engine::Touch* touch) {
    if (touch != activeTouch_.get()) return;
    activeTouch_ = nullptr;
    dragging_ = false;
    moveToPage(currentScreen_);
}

}  // namespace ww
