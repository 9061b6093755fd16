#pragma once

#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace ww {

class PageViewer;

// Told what the strip does; every call does nothing by default.
class PageViewerDelegate {
public:
    virtual ~PageViewerDelegate() = default;
    virtual void pageViewerOnScrollingStarted(PageViewer* /*viewer*/) {}
    virtual void pageViewerOnScrolledToPageNumber(PageViewer* /*viewer*/, unsigned /*page*/) {}
    virtual void pageViewerOnSelectedPage(PageViewer* /*viewer*/, unsigned /*page*/) {}
    // `distance` is how far the page sits from the strip's centre (container x − page position).
    virtual void pageViewerUpdateTransform(float /*distance*/, engine::Node* /*page*/) {}
};

// A horizontal strip of pages, one centred at a time: a drag moves the strip (damped by a square
// root past either end), a long enough drag changes the page, a tap on the centred page selects
// it and a tap on a neighbour scrolls to that one. Only one touch is followed at a time.
//
// Ownership: the pages live in the container, a child of the viewer. The delegate is not
// retained; its owner clears it (or outlives the viewer). Delegate calls may switch user
// interaction off or remove the viewer's parent screen: nothing of the viewer is touched after.
// Call order: setPagesMargin, then setPages, then updatePages.
class PageViewer : public engine::Node {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "PageViewer";
    static constexpr float MIN_TOUCH_LENGTH_TO_SLIDE = 10;
    static constexpr float MIN_TOUCH_LENGTH_TO_CHANGE_PAGE = 70;
    static constexpr float LAYOUT_SECONDS = 0.7f;
    static constexpr float MOVE_SECONDS = 0.3f;
    static constexpr int MOVE_ACTION_TAG = 7301;

    static PageViewer* create();
    PageViewer();
    ~PageViewer() override;
    bool init() override;

    void setPages(const std::vector<engine::Node*>& pages);
    const std::vector<engine::Node*>& getPages() const { return pages_; }
    engine::Node* getContainer() const { return container_; }
    void setPagesMargin(float margin) { pagesMargin_ = margin; }
    float getPagesMargin() const { return pagesMargin_; }
    const std::vector<float>& getPageWidths() const { return pageWidths_; }
    const std::vector<float>& getPageOffsets() const { return pageOffsets_; }
    float getLeftDragLimit() const { return leftLimit_; }
    float getRightDragLimit() const { return rightLimit_; }

    // Lays the pages out side by side and recomputes the drag limits; nothing without pages.
    void updatePages(bool animated);
    // Pages outside the range are ignored.
    void moveToPage(unsigned page);
    void moveToPageWithoutAnimation(unsigned page);
    unsigned getCurrentScreen() const { return currentScreen_; }

    // Container x at which page n is centred, and the page's distance from the centre.
    float getPositionOfPage(unsigned page) const;
    float getDistanceOfPage(unsigned page) const;
    // The page under a point of the viewer's own space (clamped to the pages).
    unsigned getPageAtPoint(const engine::Vec2& viewerPoint) const;
    unsigned getCentredPage() const;

    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    bool isMoving() const { return moving_; }
    bool isDragging() const { return dragging_; }
    void setDelegate(PageViewerDelegate* delegate) { delegate_ = delegate; }
    PageViewerDelegate* getDelegate() const { return delegate_; }

    // The strip's own touch listener calls these; tests may too.
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);

    void update(float dt) override;

private:
    float getTargetX(unsigned page) const { return pageOffsets_[page] + pageWidths_[page] / 2; }
    void updateVisibilityAndTransforms();
    void finishMove();

    std::vector<engine::Node*> pages_;  // children of the container
    engine::Node* container_ = nullptr;
    std::vector<float> pageWidths_;
    std::vector<float> pageOffsets_;
    float pagesMargin_ = 0;
    float leftLimit_ = 0, rightLimit_ = 0;
    unsigned currentScreen_ = 0;
    bool userInteractionEnabled_ = true;
    bool moving_ = false;
    bool dragging_ = false;
    engine::RefPtr<engine::Touch> activeTouch_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    PageViewerDelegate* delegate_ = nullptr;
};

}  // namespace ww
