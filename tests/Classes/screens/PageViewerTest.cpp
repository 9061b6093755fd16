/*
 * Drives a horizontal strip of pages by touch and checks where it comes to rest and what it tells
 * its delegate. The fixture lays out four pages and records the callbacks; drag() and tap() play
 * the finger, then time is run on so the strip can settle. A drag may change the page but selects
 * nothing, while a tap selects the centred page or scrolls to a neighbour. Positions are those of
 * the container: moving it left brings later pages to the centre.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/battle/BattleTestSupport.h"
#include "input/Touch.h"
#include "screens/PageViewer.h"
#include "support/TestNames.h"

using namespace ww;

namespace {

// Keeps what the viewer reports, with the selected pages in order, so a test can tell no selection
// from a repeated one.
class RecordingDelegate : public PageViewerDelegate {
public:
    void pageViewerOnScrollingStarted(PageViewer*) override { ++scrollingStarted; }
    void pageViewerOnSelectedPage(PageViewer*, unsigned page) override { selected.push_back(page); }
    void pageViewerUpdateTransform(float, engine::Node*) override { ++transforms; }
    int scrollingStarted = 0;
    int transforms = 0;
    std::vector<unsigned> selected;
};

// A 600-point strip of four 400-point pages, 50 apart, at the scene's origin.
class PageViewerTest : public battletest::SceneFixture {
protected:
    // A page and its margin take 450 points, which gives the offsets 0, 450, 900 and 1350 checked
    // below.
    static constexpr float VIEW_WIDTH = 600, PAGE_WIDTH = 400, MARGIN = 50;
    void SetUp() override {
        SceneFixture::SetUp();
        viewer = PageViewer::create();
        viewer->setContentSize({VIEW_WIDTH, 400});
        scene->addChild(viewer);
        std::vector<engine::Node*> pages;
        for (int i = 0; i < 4; ++i) {
            engine::Node* page = engine::Node::create();
            page->setContentSize({PAGE_WIDTH, 300});
            pages.push_back(page);
        }
        viewer->setPagesMargin(MARGIN);
        viewer->setPages(pages);
        viewer->updatePages(false);
        // Set after the first layout, so what the delegate records starts with the finished strip.
        viewer->setDelegate(&delegate);
        frames(1);
    }
    // A finger from `from` moved by `dx` in steps of at most 20 points, then lifted.
    void drag(engine::Vec2 from, float dx) {
        engine::RefPtr<engine::Touch> touch(new engine::Touch(1, from));
        touch->release();
        ASSERT_TRUE(viewer->onTouchBegan(touch.get()));
        // -470 points make ceil(23.5) = 24 steps of a little under 20 points each. The lower bound
        // of 1 keeps a drag of 0 from having no move at all.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(dx) / 20)));
        for (int i = 1; i <= steps; ++i) {
            touch->moveTo({from.x + dx * static_cast<float>(i) / static_cast<float>(steps), from.y});
            viewer->onTouchMoved(touch.get());
        }
        viewer->onTouchEnded(touch.get());
        // Time for the strip to slide to its page before the position is read.
        seconds(0.5f);
    }
    float containerX() const { return viewer->getContainer()->getPositionX(); }

    PageViewer* viewer = nullptr;
    RecordingDelegate delegate;
};

TEST_F(PageViewerTest, LaysPagesOutSideBySideWithDragLimitsAroundThem) {
    EXPECT_EQ(viewer->getPageOffsets(), (std::vector<float>{0, 450, 900, 1350}));
    // At 100 the first page is centred. The left limit is 500 - 1750 = -1250, where the last page
    // starts at 1350 - 1250 = 100 and is centred as well.
    EXPECT_FLOAT_EQ(viewer->getRightDragLimit(), (VIEW_WIDTH - PAGE_WIDTH) / 2);
    // Container width: centre of the last page plus half its width.
    EXPECT_FLOAT_EQ(viewer->getLeftDragLimit(), (VIEW_WIDTH + PAGE_WIDTH) / 2 - (1350 + PAGE_WIDTH));
    EXPECT_FLOAT_EQ(containerX(), viewer->getPositionOfPage(0));
    EXPECT_EQ(viewer->getCentredPage(), 0u);
    // Pages beyond the view's right edge are not drawn.
    EXPECT_TRUE(viewer->getPages()[1]->isVisible());
    // With the container at 100 the second page starts at 550, inside the 600-point view, and the
    // third at 1000, outside it.
    EXPECT_FALSE(viewer->getPages()[2]->isVisible());
}

struct DragCase {
    const char* name;
    unsigned startPage;
    float dx;
    unsigned endPage;
};

class PageViewerDragTest : public PageViewerTest, public testing::WithParamInterface<DragCase> {};

TEST_P(PageViewerDragTest, OnlyALongEnoughDragChangesThePage) {
    const DragCase& c = GetParam();
    // Jumps without scrolling, so the one scrolling start counted below comes from the drag.
    viewer->moveToPageWithoutAnimation(c.startPage);
    drag({300, 200}, c.dx);
    EXPECT_EQ(viewer->getCurrentScreen(), c.endPage);
    EXPECT_FLOAT_EQ(containerX(), viewer->getPositionOfPage(c.endPage));
    EXPECT_TRUE(delegate.selected.empty()) << "a drag selects nothing";
    EXPECT_EQ(delegate.scrollingStarted, 1);
}

// The limit for turning a page lies between 60 and 80 points, and the ends of the strip hold
// whatever the distance. The -470 row takes the container from 100 to -370, only 20 points from
// the second page's place at -350, so it lands there and doesn't go one page further.
const DragCase DRAG_CASES[] = {
    {"sixty points left stay", 0, -60, 0},
    {"eighty points left move on", 0, -80, 1},
    {"eighty points right move back", 2, 80, 1},
    {"eighty points right on the first stay", 0, 80, 0},
    {"eighty points left on the last stay", 3, -80, 3},
    {"a long drag lands on the centred page", 0, -470, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, PageViewerDragTest, testing::ValuesIn(DRAG_CASES),
                         [](const auto& info) { return testsupport::testNameOf(info.param.name); });

TEST_F(PageViewerTest, DraggingPastTheFirstPageIsDampedByASquareRoot) {
    engine::RefPtr<engine::Touch> touch(new engine::Touch(1, {300, 200}));
    touch->release();
    ASSERT_TRUE(viewer->onTouchBegan(touch.get()));
    const float start = containerX();  // at the right drag limit
    ASSERT_FLOAT_EQ(start, viewer->getRightDragLimit());
    touch->moveTo({400, 200});
    viewer->onTouchMoved(touch.get());
    // 100 points past the limit: the strip follows by 100 / sqrt(100).
    EXPECT_FLOAT_EQ(containerX(), start + 10);
    // A cancelled touch has to bring the strip back from beyond its limit just as a lifted finger
    // does, and must not count as a tap.
    viewer->onTouchCancelled(touch.get());
    seconds(0.5f);
    EXPECT_FLOAT_EQ(containerX(), start);
    EXPECT_TRUE(delegate.selected.empty());
}

TEST_F(PageViewerTest, ATapSelectsTheCentredPageAndScrollsToANeighbour) {
    // The first page spans 100..500 on screen, the second starts at 550.
    ASSERT_TRUE(tap({300, 200}));
    EXPECT_EQ(delegate.selected, std::vector<unsigned>{0});
    seconds(0.5f);
    // 580 lies on the strip of the second page that shows at the right edge, from 550 to 600.
    ASSERT_TRUE(tap({580, 200}));
    seconds(0.5f);
    EXPECT_EQ(delegate.selected, std::vector<unsigned>{0}) << "a neighbour is scrolled to, not selected";
    EXPECT_EQ(viewer->getCurrentScreen(), 1u);
}

TEST_F(PageViewerTest, TouchesAreRefusedWhileMovingOffOrWithoutPages) {
    // This move is animated, so the tap right after it meets a strip still on its way.
    viewer->moveToPage(1);
    EXPECT_FALSE(tap({300, 200})) << "moving";
    seconds(0.5f);
    viewer->setUserInteractionEnabled(false);
    EXPECT_FALSE(tap({300, 200})) << "interaction off";
    viewer->setUserInteractionEnabled(true);
    // The view is 600 points wide, so 700 is beyond its right edge.
    EXPECT_FALSE(tap({700, 200})) << "outside the strip";

    PageViewer* empty = PageViewer::create();
    empty->setContentSize({600, 400});
    scene->addChild(empty, 5);
    // With no pages, laying out and moving to page 0 have nothing to work on and must simply
    // return.
    empty->updatePages(false);
    empty->moveToPage(0);
    engine::RefPtr<engine::Touch> touch(new engine::Touch(2, {300, 200}));
    touch->release();
    // Asked directly, so the refusal is the empty viewer's own and not that of the one beneath it.
    EXPECT_FALSE(empty->onTouchBegan(touch.get()));
    EXPECT_TRUE(delegate.selected.empty());
}

}  // namespace
