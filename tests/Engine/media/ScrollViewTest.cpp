/*
 * Drives a scroll view through its public calls and through touches sent to the shared event
 * dispatcher, then checks the content offset, zoom, drag state and callbacks that result. Every
 * test starts from the same fixture: a scene holding one view with oversized content, entered
 * before the test body runs. Touch tests add a cell with its own listener, so one touch reaches
 * both the cell and the view and the log shows who ended up acting on it. Offsets are negative or
 * zero when the content is larger than the view, since they place the content's lower left corner
 * relative to the view's.
 */
#include <gtest/gtest.h>

#include "DrawNodeRecordingRenderer.h"
#include "input/EventDispatcher.h"
#include "media/ScrollView.h"
#include "support/TestNames.h"

namespace engine {
namespace {

// A 200 x 100 view on 600 x 400 content, in a running scene.
class ScrollViewTest : public testing::Test {
protected:
    void SetUp() override {
        // The dispatcher is a single shared instance, so listeners left by an earlier test would
        // also receive this test's touches. It has to be emptied before the view is created, or
        // listeners belonging to the new view could be dropped too.
        dispatcher.removeAllEventListeners();
        scene = Scene::create();
        view = ScrollView::create(Size(200, 100));
        view->setContainerSize(Size(600, 400));
        scene->addChild(view);
        scene->onEnter();
    }
    void TearDown() override {
        dispatcher.removeAllEventListeners();
        scene->onExit();
    }

    // A child cell that claims touches without swallowing and drops the tap when the view drags.
    Node* addCell(std::vector<std::string>& calls) {
        // The cell sits at the content's origin and covers 50 x 50, so with a zero offset the
        // touches at (20, 20) and (40, 20) land on it. The listener keeps a reference to `calls`,
        // so the vector must outlive the touches sent in the test.
        Node* cell = Node::create();
        cell->setContentSize(Size(50, 50));
        view->addChild(cell);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [&calls, cell](Touch* touch, Event&) {
            // Logged before the hit test, so "began" appears even for a touch that misses the
            // cell.
            calls.push_back("began");
            return cell->hitTest(touch->getLocation());
        };
        listener->onTouchMoved = [&calls](Touch*, Event&) { calls.push_back("moved"); };
        listener->onTouchEnded = [&calls, cell](Touch*, Event&) {
            // The drag state is asked at the moment the touch ends, which works only if the view
            // still counts as dragging while its children hear the end.
            calls.push_back(ScrollView::isDraggingAbove(cell) ? "ended-while-scrolling" : "tapped");
        };
        dispatcher.addEventListenerWithSceneGraphPriority(listener, cell);
        return cell;
    }

    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    RefPtr<Scene> scene;
    // A plain pointer: the view stays alive as a child of `scene`, which the fixture holds in a
    // RefPtr.
    ScrollView* view = nullptr;
};

struct ClampCase {
    const char* description;
    Vec2 requested;
    Vec2 expected;
};

class ScrollViewClampTest : public ScrollViewTest, public testing::WithParamInterface<ClampCase> {};

TEST_P(ScrollViewClampTest, OffsetStaysInsideTheContent) {
    // The lowest offset is view size minus content size: 200 - 600 = -400 across and 100 - 400 =
    // -300 up; the highest is 0. Each axis is clamped by itself, so (-900, -900) becomes (-400,
    // -300), while (-400, 10) keeps its x and only has y pulled back to 0.
    view->setContentOffset(GetParam().requested);
    EXPECT_EQ(view->getContentOffset(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(ScrollView, ScrollViewClampTest,
                         testing::Values(ClampCase{"inside", {-100, -50}, {-100, -50}},
                                         ClampCase{"past the bottom-left", {50, 20}, {0, 0}},
                                         ClampCase{"past the far corner", {-900, -900}, {-400, -300}},
                                         ClampCase{"past the top", {-400, 10}, {-400, 0}}),
                         [](const auto& info) { return testsupport::testNameOf(info.param.description); });

TEST_F(ScrollViewTest, ContentShorterThanTheViewSticksToTheTop) {
    view->setContainerSize(Size(100, 40));
    view->setContentOffset(Vec2(-30, -30));
    // The content is smaller than the view on both axes, so the requested offset is ignored.
    // Vertically it is lifted by 100 - 40 = 60 to touch the top edge; horizontally it rests at 0,
    // the left edge.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 60));
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    Node* child = Node::create();
    view->addChild(child, 3, 77);
    EXPECT_EQ(child->getParent(), view->getContainer());
    EXPECT_EQ(view->getContainer()->getChildByTag(77), child);
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

TEST_F(ScrollViewTest, ZoomIsClampedAndKeepsTheViewCentre) {
    view->setMinScale(0.5f);
    view->setMaxScale(2);
    view->setContentOffset(Vec2(-100, -50));  // view centre (100, 50) shows content point (200, 100)
    view->setZoomScale(5);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2);
    // The offset is the view centre minus the scaled content point: 100 - 400 = -300 and 50 - 200
    // = -150. The clamped scale 2 is used here, not the requested 5.
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, -150));  // content (200, 100) * 2 under the centre
    // The limit follows the scaled content: 200 - 600 * 2 = -1000 and 100 - 400 * 2 = -700.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-1000, -700));
}

TEST_F(ScrollViewTest, DelegateHearsScrollsAndZooms) {
    struct Recorder : ScrollViewDelegate {
        void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
        void scrollViewDidZoom(ScrollView*) override { ++zooms; }
        int scrolls = 0, zooms = 0;
    } recorder;
    view->setDelegate(&recorder);
    view->setMaxScale(2);
    view->setContentOffset(Vec2(-10, 0));
    view->setContentOffset(Vec2(-10, 0));  // no move, no call
    view->setZoomScale(1.5f);
    // One scroll comes from the first offset change and one from the zoom, which moves the content
    // to hold the centre. At scale 1 the centre shows (110, 50); at 1.5 that point lies at (165,
    // 75), so the offset goes from (-10, 0) to (-65, -25).
    EXPECT_EQ(recorder.scrolls, 2);
    EXPECT_EQ(recorder.zooms, 1);
    // The recorder is local to the test while the view lives on until the fixture goes, so the
    // pointer is cleared first.
    view->setDelegate(nullptr);
}

TEST_F(ScrollViewTest, ADelegateMayDetachItselfWhenTheViewZooms) {
    struct Detacher : ScrollViewDelegate {
        void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
        // Clears the delegate from inside its own callback. The zoom also shifts the offset to
        // (-50, -25), so a scroll call would normally follow; the view must look at its delegate
        // again before making it.
        void scrollViewDidZoom(ScrollView* view) override { view->setDelegate(nullptr); }
        int scrolls = 0;
    } detacher;
    view->setDelegate(&detacher);
    view->setMaxScale(2);
    view->setZoomScale(1.5f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    EXPECT_EQ(view->getDelegate(), nullptr);
    EXPECT_EQ(detacher.scrolls, 0);
}

TEST_F(ScrollViewTest, RemovingChildrenEmptiesTheContainerAndKeepsIt) {
    Node* container = view->getContainer();
    // The RefPtrs keep both nodes alive after removal, so their parent can still be read.
    RefPtr<Node> first(Node::create()), second(Node::create());
    view->addChild(first.get());
    view->addChild(second.get());
    view->removeChild(first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    view->removeAllChildren();
    EXPECT_EQ(second->getParent(), nullptr);
    // Removing all children acts on the container's children, not on the container, which must
    // remain the view's child for later additions to land in it.
    EXPECT_EQ(container->getParent(), view);
    EXPECT_TRUE(container->getChildren().empty());

    // The view keeps working with new content.
    Node* cell = Node::create();
    view->addChild(cell);
    EXPECT_EQ(cell->getParent(), container);
    view->setContentOffset(Vec2(-10, -10));
    EXPECT_EQ(view->getContentOffset(), Vec2(-10, -10));
}

TEST_F(ScrollViewTest, SmallMoveLeavesTheTapToTheChild) {
    std::vector<std::string> calls;
    addCell(calls);
    dispatcher.dispatchTouchBegan(Vec2(20, 20));
    // One unit short of the threshold, so the view does not start to drag and the cell still sees
    // a tap.
    dispatcher.dispatchTouchMoved(Vec2(20 - ScrollView::DRAG_THRESHOLD + 1, 20));
    EXPECT_FALSE(view->isDragging());
    dispatcher.dispatchTouchEnded(Vec2(20 - ScrollView::DRAG_THRESHOLD + 1, 20));
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "moved", "tapped"}));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, MovePastTheThresholdHandsTheTouchToTheScroll) {
    std::vector<std::string> calls;
    addCell(calls);
    dispatcher.dispatchTouchBegan(Vec2(40, 20));
    // A move of exactly the threshold already counts as a drag.
    dispatcher.dispatchTouchMoved(Vec2(40 - ScrollView::DRAG_THRESHOLD, 20));
    EXPECT_TRUE(view->isDragging());
    dispatcher.dispatchTouchMoved(Vec2(10, 20));
    // The offset is the full distance from where the touch began, 10 - 40 = -30, so the distance
    // used up in reaching the threshold is not lost.
    EXPECT_EQ(view->getContentOffset(), Vec2(-30, 0));  // the content follows the finger
    dispatcher.dispatchTouchEnded(Vec2(10, 20));
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(calls.back(), "ended-while-scrolling");
}

TEST_F(ScrollViewTest, DirectionLimitsTheDrag) {
    view->setDirection(ScrollView::Direction::Vertical);
    view->setContentOffset(Vec2(-100, -100));
    dispatcher.dispatchTouchBegan(Vec2(100, 50));
    dispatcher.dispatchTouchMoved(Vec2(60, 80));
    dispatcher.dispatchTouchEnded(Vec2(60, 80));
    // The finger moves by (-40, 30). Only the vertical part is applied, -100 + 30 = -70, and x
    // keeps the value set from code, which the direction does not restrict.
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, -70));
}

TEST_F(ScrollViewTest, TouchOutsideTheViewIsNotClaimed) {
    EXPECT_FALSE(dispatcher.dispatchTouchBegan(Vec2(300, 50)));
    dispatcher.dispatchTouchMoved(Vec2(250, 50));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ClipsItsContentToTheView) {
    view->setPosition(10, 20);
    widgetstest::RecordingRenderer renderer;
    view->visit(renderer, AffineTransform::identity(), 255);
    // The mask is drawn first, between starting the stencil and starting the content, so draw 0 is
    // the mask itself. The assertion stops the test before `draws[0]` is read if that order is
    // broken.
    ASSERT_EQ(renderer.calls, (std::vector<std::string>{"stencil(0.00)", "draw", "content", "end"}));
    EXPECT_FLOAT_EQ(widgetstest::triangleArea(renderer.draws[0]), 200 * 100);
    // The mask follows the view's position; left at the origin, it would cut away the wrong area.
    EXPECT_EQ(renderer.draws[0].vertices[0].position, Vec2(10, 20));

    renderer.calls.clear();
    view->setClippingToBounds(false);
    view->visit(renderer, AffineTransform::identity(), 255);
    // The view has no content here, so with clipping off there is nothing left to record.
    EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
}  // namespace engine
