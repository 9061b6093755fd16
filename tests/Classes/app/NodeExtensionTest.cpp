/*
 * Tests the node helpers: placing nodes in a row, scaling to fit, changing parents, searching and
 * pausing subtrees, and the touch, back key and shake helpers. The layout and hierarchy tests use
 * loose nodes and read the result straight away. ButtonHandlerTest needs a running scene: it sends
 * input through the shared dispatcher and steps the director by hand so that actions can play.
 * Director and dispatcher outlive a single test, so that fixture clears both before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/NodeExtension.h"
#include "app/Random.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Node.h"

using namespace ww;
using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

namespace {

// Adds the new node to the parent if there is one. Without a parent nothing else holds the node,
// so the caller should keep it in a RefPtr.
Node* box(Node* parent, float width, float height = 10, Vec2 position = {}) {
    Node* node = Node::create();
    node->setContentSize(Size(width, height));
    node->setPosition(position);
    if (parent) parent->addChild(node);
    return node;
}

struct RowCase {
    const char* name;
    bool spread;
    float margin;
    // Expected left edges from left to right, not in the order in which the nodes are passed.
    std::vector<float> leftEdges;
};

class RowLayoutTest : public testing::TestWithParam<RowCase> {};

}  // namespace

// Three 100-wide nodes in a 500-wide parent, given out of order and with mixed anchors.
TEST_P(RowLayoutTest, PlacesLeftEdges) {
    RefPtr<Node> parent = box(nullptr, 500);
    Node* third = box(parent, 100, 10, Vec2(300, 7));
    Node* first = box(parent, 100, 10, Vec2(-5, 7));
    Node* second = box(parent, 100, 10, Vec2(40, 7));
    second->setAnchorPoint(Vec2(0.5f, 0.5f));

    // The row is ordered by position x (-5, 40, 300), not by place in the list. Left edges would
    // give another order: the centred second node has its edge at 40 - 50 = -10, left of the first
    // node's -5.
    NodeExtension::distributeHorizontallyInsideParent({third, first, second}, GetParam().spread,
                                                      GetParam().margin);

    const std::vector<Node*> row{first, second, third};
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Takes the anchor out of the position: the centred node with its left edge at 200 stands
        // at x = 250, and 250 - 0.5 * 100 = 200.
        const float left = row[i]->getPositionX() - row[i]->getAnchorPoint().x * 100;
        EXPECT_FLOAT_EQ(left, GetParam().leftEdges[i]) << i;
        EXPECT_FLOAT_EQ(row[i]->getPositionY(), 7);  // only x changes
    }
}

// The free width is 500 - 3 * 100 = 200. Touching both sides, it makes two gaps of 100; spread
// with no margin, it makes four of 50, ends included. A margin of 20 at each end leaves 160 for
// two gaps of 80, so the second edge is at 20 + 100 + 80 = 200 and the third at 380.
INSTANTIATE_TEST_SUITE_P(NodeExtension, RowLayoutTest,
                         testing::Values(RowCase{"TouchingBothSides", false, 0, {0, 200, 400}},
                                         RowCase{"EqualSpaceAtEnds", true, 0, {50, 200, 350}},
                                         RowCase{"NegativeMarginIsNoMargin", true, -3, {50, 200, 350}},
                                         RowCase{"Margin", true, 20, {20, 200, 380}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NodeExtension, RowOfOneIsCentredAndMixedParentsAreRefused) {
    RefPtr<Node> parent = box(nullptr, 500);
    Node* only = box(parent, 100);
    only->setAnchorPoint(Vec2(1, 0));
    NodeExtension::distributeHorizontallyInsideParent({only}, false, 0);
    EXPECT_FLOAT_EQ(only->getPositionX(), 300);  // centred: left edge 200, anchor at its right

    RefPtr<Node> other = box(nullptr, 500);
    Node* stranger = box(other, 100, 10, Vec2(77, 0));
    engine::ScopedLogCapture log;
    // A row with two different parents has to be refused as a whole, so stranger must keep its x
    // of 77.
    NodeExtension::distributeHorizontallyInsideParent({only, stranger}, false, 0);
    EXPECT_EQ(log.assertionCount(), 1u);
    EXPECT_TRUE(log.contains("distributeHorizontallyInsideParent"));
    EXPECT_FLOAT_EQ(stranger->getPositionX(), 77);
}

TEST(NodeExtension, ScaleToFitShrinksButNeverEnlarges) {
    RefPtr<Node> wide = box(nullptr, 200, 100);
    // The width asks for 100 / 200 = 0.5 and the height for 100 / 100 = 1; the smaller factor is
    // used.
    NodeExtension::scaleToFit(wide, 100, 100);
    EXPECT_FLOAT_EQ(wide->getScale(), 0.5f);

    RefPtr<Node> small = box(nullptr, 50, 50);
    small->setScale(3);
    // The fit is worked out from the unscaled size, so the earlier scale of 3 plays no part: 100 /
    // 50 = 2 is capped at 1.
    NodeExtension::scaleToFit(small, 100, 100);
    EXPECT_FLOAT_EQ(small->getScale(), 1);

    RefPtr<Node> tall = box(nullptr, 80, 400);  // the tighter side wins
    // The width allows 40 / 80 = 0.5, the height only 100 / 400 = 0.25.
    NodeExtension::scaleToFit(tall, 40, 100);
    EXPECT_FLOAT_EQ(tall->getScale(), 0.25f);
}

TEST(NodeExtension, MoveToNodeKeepsTheWorldPosition) {
    RefPtr<Node> root = box(nullptr, 1000);
    Node* from = box(root, 100, 100, Vec2(100, 50));
    // The scale makes the move more than a plain shift: moved lies at (100, 50) + 2 * (5, 5) =
    // (110, 60) in the world, which is (130, 50) inside the unscaled node at (-20, 10).
    from->setScale(2);
    Node* to = box(root, 100, 100, Vec2(-20, 10));
    Node* moved = box(from, 10, 10, Vec2(5, 5));
    moved->setLocalZOrder(4);
    const Vec2 world = moved->convertToWorldSpace(Vec2());

    // With no z-order given, the node keeps its own, 4.
    NodeExtension::moveToNode(moved, to);
    EXPECT_EQ(moved->getParent(), to);
    EXPECT_EQ(moved->getLocalZOrder(), 4);
    EXPECT_TRUE(moved->convertToWorldSpace(Vec2()).fuzzyEquals(world, 1e-4f));

    const Vec2 before = moved->getPosition();
    NodeExtension::moveToNode(moved, to, 9);  // already there: nothing
    EXPECT_EQ(moved->getPosition(), before);
    EXPECT_EQ(moved->getLocalZOrder(), 4);

    // The second argument is the new z-order, not a number of levels: the node goes up one level,
    // into root.
    NodeExtension::moveUpInHierarchy(moved, 2);
    EXPECT_EQ(moved->getParent(), root.get());
    EXPECT_EQ(moved->getLocalZOrder(), 2);
    EXPECT_TRUE(moved->convertToWorldSpace(Vec2()).fuzzyEquals(world, 1e-4f));
}

TEST(NodeExtension, ChildSearchesAndVisibility) {
    RefPtr<Node> root = box(nullptr, 10);
    Node* a = box(root, 10);
    Node* deep = box(a, 10);
    deep->setTag(7);
    Node* b = box(root, 10);
    b->setTag(7);
    EXPECT_EQ(NodeExtension::getChildByTagRecursively(root, 7), deep);  // depth first, in order
    EXPECT_EQ(NodeExtension::getChildByTagRecursively(root, 8), nullptr);

    EXPECT_TRUE(NodeExtension::isVisible(deep));
    a->setVisible(false);
    // The node's own flag is still set; it counts as hidden because its parent is.
    EXPECT_FALSE(NodeExtension::isVisible(deep));
}

namespace {

// A 100 x 100 button at (100, 100) in a running scene, frames driven by hand.
class ButtonHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        director().reset();
        dispatcher().removeAllEventListeners();
        scene = engine::Scene::create();
        button = box(scene, 100, 100, Vec2(100, 100));
        // An uneven scale and a colour other than white make sure that a release restores the
        // button's own look and not just scale 1 and white.
        button->setScale(2, 1);
        button->setColor(engine::Color3B::YELLOW);
        director().runWithScene(scene);
        NodeExtension::setupButtonTouchHandlerWithCallback(button, [this] { ++presses; });
    }
    void TearDown() override {
        dispatcher().removeAllEventListeners();
        director().reset();
    }
    static engine::Director& director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher& dispatcher() { return engine::EventDispatcher::getInstance(); }
    // Three frames of 0.1 s give the press or release animation time to end before the look is
    // compared.
    void settle() {
        for (int i = 0; i < 3; ++i) director().mainLoop(0.1f);
    }
    void expectPressedLook() {
        settle();
        EXPECT_EQ(button->getColor(), (engine::Color3B{100, 100, 100}));
        // The pressed scale is 0.9 of the button's own on each axis: 2 * 0.9 = 1.8 and 1 * 0.9 =
        // 0.9.
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.8f);
        EXPECT_FLOAT_EQ(button->getScaleY(), 0.9f);
    }
    void expectRestLook() {
        settle();
        EXPECT_EQ(button->getColor(), engine::Color3B::YELLOW);
        EXPECT_FLOAT_EQ(button->getScaleX(), 2);
        EXPECT_FLOAT_EQ(button->getScaleY(), 1);
    }

    RefPtr<engine::Scene> scene;
    Node* button = nullptr;
    int presses = 0;
    const Vec2 inside{150, 150};
    const Vec2 outside{400, 150};  // the box, scaled to 200 wide, ends at x = 300
};

}  // namespace

TEST_F(ButtonHandlerTest, PressInsideCallsOnce) {
    ASSERT_TRUE(dispatcher().dispatchTouchBegan(inside));
    expectPressedLook();
    dispatcher().dispatchTouchEnded(inside);
    EXPECT_EQ(presses, 1);
    expectRestLook();
}

// Where the touch ends decides the press. Leaving on the way only drops the pressed look until the
// finger is back inside.
TEST_F(ButtonHandlerTest, LeavingAndComingBackStillPresses) {
    dispatcher().dispatchTouchBegan(inside);
    dispatcher().dispatchTouchMoved(outside);
    expectRestLook();
    dispatcher().dispatchTouchMoved(inside);
    expectPressedLook();
    dispatcher().dispatchTouchEnded(inside);
    EXPECT_EQ(presses, 1);
}

TEST_F(ButtonHandlerTest, EndingOutsideIsNoPress) {
    dispatcher().dispatchTouchBegan(inside);
    dispatcher().dispatchTouchMoved(outside);
    dispatcher().dispatchTouchEnded(outside);
    EXPECT_EQ(presses, 0);
    expectRestLook();
}

TEST_F(ButtonHandlerTest, CancelInsideIsNoPressButRestoresTheLook) {
    dispatcher().dispatchTouchBegan(inside);
    expectPressedLook();
    // Cancelled at a point inside the button, so it is the cancel and not the place that prevents
    // the press.
    dispatcher().dispatchTouchCancelled(inside);
    EXPECT_EQ(presses, 0);
    expectRestLook();
}

TEST_F(ButtonHandlerTest, TouchBeganOutsideIsNotClaimed) {
    EXPECT_FALSE(dispatcher().dispatchTouchBegan(outside));
    // The end lies inside the button but belongs to a touch it never claimed, so it must not
    // count.
    dispatcher().dispatchTouchEnded(inside);
    EXPECT_EQ(presses, 0);
}

TEST_F(ButtonHandlerTest, SimpleHandlerReportsPhasesAndSkipsHiddenNodes) {
    // Takes away the fixture's button handler, so that only the simple handler gets these touches.
    dispatcher().removeAllEventListeners();
    std::vector<std::pair<NodeExtension::TouchState, bool>> calls;
    NodeExtension::setupSimpleTouchHandlerWithCallback(
        button, [&calls](NodeExtension::TouchState state, bool in) { calls.emplace_back(state, in); });
    dispatcher().dispatchTouchBegan(inside);
    dispatcher().dispatchTouchMoved(outside);
    dispatcher().dispatchTouchCancelled(outside);
    using S = NodeExtension::TouchState;
    // The cancelled touch arrives as Ended, so a callback can't tell a cancel from an ordinary end
    // by the state alone.
    EXPECT_EQ(calls, (decltype(calls){{S::Began, true}, {S::Moved, false}, {S::Ended, false}}));
}

TEST_F(ButtonHandlerTest, BackKeyHandlerRunsConsumesAndRemovesItself) {
    int backs = 0;
    // With true the handler goes away after its first back key: the next release finds nobody to
    // consume it and returns false. Other keys pass through without using it up.
    NodeExtension::setupEscapePressHandler(button, true, [&backs] { ++backs; });
    EXPECT_FALSE(dispatcher().dispatchKeyReleased(engine::KeyCode::A));
    EXPECT_TRUE(dispatcher().dispatchKeyReleased(engine::KeyCode::BACK));
    EXPECT_FALSE(dispatcher().dispatchKeyReleased(engine::KeyCode::BACK));
    EXPECT_EQ(backs, 1);

    // With false the handler stays, so both releases count and backs goes from 1 to 3.
    NodeExtension::setupEscapePressHandler(button, false, [&backs] { ++backs; });
    dispatcher().dispatchKeyReleased(engine::KeyCode::BACK);
    dispatcher().dispatchKeyReleased(engine::KeyCode::BACK);
    EXPECT_EQ(backs, 3);
}

TEST_F(ButtonHandlerTest, ShakeOfZeroDurationIsOneStepAndTheWayBack) {
    // A fixed seed makes the random shake steps repeatable.
    seedRandom(7);
    Node* other = box(scene, 10, 10, Vec2(-30, 40));
    NodeExtension::shakeNodes({button, other}, 20, 5, 0);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);

    // One random step lasts 0.02..0.0325 s, the way back 0.03 s.
    director().mainLoop(0.045f);
    // Step and way back take at least 0.02 + 0.03 = 0.05 s together, so at 0.045 s the shake must
    // still be running.
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    // These frames bring the total to 0.075 s, past the longest shake of 0.0325 + 0.03 = 0.0625 s.
    director().mainLoop(0.02f);
    director().mainLoop(0.01f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    // Each node has to return to its own starting point, although both were shaken by one call.
    EXPECT_TRUE(button->getPosition().fuzzyEquals(Vec2(100, 100), 1e-3f));
    EXPECT_TRUE(other->getPosition().fuzzyEquals(Vec2(-30, 40), 1e-3f));
    EXPECT_FLOAT_EQ(button->getRotation(), 0);
}

TEST_F(ButtonHandlerTest, RecursivePauseReachesDescendants) {
    Node* child = box(button, 10);
    // A second level below the button shows that the pause goes beyond direct children.
    Node* grandChild = box(child, 10);
    NodeExtension::pauseNodeRecursively(button);
    EXPECT_TRUE(button->isPaused() && child->isPaused() && grandChild->isPaused());
    NodeExtension::resumeNodeRecursively(button);
    EXPECT_FALSE(button->isPaused() || child->isPaused() || grandChild->isPaused());
}
