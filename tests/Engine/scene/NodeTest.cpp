/*
 * Covers the scene tree's basic node: child order and drawing, adding and removing, coordinate
 * conversion, cascading colour and opacity, and callbacks that destroy the node they run on.
 * Several suites share one fixture, which supplies the director, a log that probe nodes write to,
 * and frames() to advance time. Tests of plain node state build a loose tree held by a RefPtr at
 * its root, while those about running, schedules or updates need a live scene from runScene().
 * Where the moment of destruction matters, the autorelease pool is drained first so that its
 * reference does not keep the node alive.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "base/Log.h"
#include "render/Renderer.h"

namespace {

using engine::AffineTransform;
using engine::Color3B;
using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using scenetest::DirectorTest;
using scenetest::ProbeNode;

std::vector<std::string> namesOf(const std::vector<Node*>& nodes) {
    std::vector<std::string> names;
    for (Node* n : nodes) names.push_back(n->getName());
    return names;
}

// The result is autoreleased and has no owner yet, so a parent has to take it before the pool is
// next drained.
Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

using NodeOrderTest = DirectorTest;

TEST_F(NodeOrderTest, EqualZKeepsOrderOfArrival) {
    RefPtr<Node> parent = Node::create();
    parent->addChild(named("a"), 0);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 0);
    parent->addChild(named("d"), -1);
    parent->addChild(named("e"), 1);
    parent->addChild(named("f"), 0);
    // Sorted by z and then by arrival: b and d at -1, then a, c and f at 0, then e at 1.
    EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"b", "d", "a", "c", "f", "e"}));

    // A z change moves the child behind the others of its new z.
    parent->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"b", "d", "c", "f", "e", "a"}));
    // Here c already has z 0, yet asking for the same z again still moves it behind f. Reordering
    // counts as a new arrival even when the value does not change.
    parent->reorderChild(parent->getChildByName("c"), 0);
    EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"b", "d", "f", "c", "e", "a"}));
}

TEST_F(NodeOrderTest, VisitDrawsNegativeZFirstAndNumbersFrontMostHighest) {
    RefPtr<ProbeNode> parent = ProbeNode::create(&log, "parent");
    parent->addChild(ProbeNode::create(&log, "front"), 2);
    parent->addChild(ProbeNode::create(&log, "back"), -1);
    parent->addChild(ProbeNode::create(&log, "middle"), 0);
    Node* hidden = ProbeNode::create(&log, "hidden");
    hidden->setVisible(false);
    parent->addChild(hidden, 5);

    engine::NullRenderer renderer;
    // The tree is visited directly, without a scene, so the log holds draw lines and no enter
    // lines. Children with negative z come before the parent itself, the others after it.
    parent->visit(renderer, AffineTransform::identity(), 255);
    EXPECT_EQ(log, (std::vector<std::string>{"back.draw", "parent.draw", "middle.draw", "front.draw"}));
    EXPECT_LT(parent->getChildByName("back")->getDrawOrder(), parent->getDrawOrder());
    EXPECT_LT(parent->getDrawOrder(), parent->getChildByName("middle")->getDrawOrder());
    EXPECT_LT(parent->getChildByName("middle")->getDrawOrder(),
              parent->getChildByName("front")->getDrawOrder());
    // The hidden node is skipped by the visit and keeps the 0 it had before, even though its z of
    // 5 would have placed it last.
    EXPECT_EQ(hidden->getDrawOrder(), 0u);
}

TEST_F(NodeOrderTest, AddChildOverloadsReachTheVirtualWithTheTagSet) {
    // Overriding one addChild hides the base overloads of that name, so the using declaration
    // brings them back. Calls through them must still arrive at this override.
    struct Recorder : Node {
        std::vector<std::pair<int, int>> seen;  // (tag argument, child's tag) per call
        void addChild(Node* child, int z, int tag) override {
            // Recorded before the base call, so the second value is the tag the child brought
            // along, not one set by this addition.
            seen.emplace_back(tag, child->getTag());
            Node::addChild(child, z, tag);
        }
        using Node::addChild;
    };
    RefPtr<Recorder> parent(engine::makeAutoreleased<Recorder>());
    Node* tagged = Node::create();
    tagged->setTag(7);
    parent->addChild(tagged);
    parent->addChild(Node::create(), 3, std::string("named"));
    parent->addChild(Node::create(), 0, 9);
    ASSERT_EQ(parent->seen.size(), 3u);
    // Without a tag argument the child's own tag is passed on. The overload that takes a name
    // passes INVALID_TAG instead.
    EXPECT_EQ(parent->seen[0], std::make_pair(7, 7));
    EXPECT_EQ(parent->seen[1].first, Node::INVALID_TAG);
    EXPECT_EQ(parent->seen[2].first, 9);
    EXPECT_EQ(parent->getChildByTag(9)->getTag(), 9);
    EXPECT_EQ(parent->getChildByName("named")->getLocalZOrder(), 3);
}

TEST_F(NodeOrderTest, BadAdditionsAreReportedAndChangeNothing) {
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> other = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // Collects the assertion reports so that they can be counted: one for each of the three
    // refused calls.
    engine::ScopedLogCapture capture;
    other->addChild(child);    // already has a parent
    other->addChild(nullptr);  // nothing to add
    child->addChild(parent);   // a cycle
    EXPECT_EQ(capture.assertionCount(), 3u);
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

TEST_F(NodeOrderTest, RemovedWithoutCleanupCanMoveElsewhereAndKeepsItsSchedules) {
    engine::Scene* scene = runScene();
    Node* first = Node::create();
    Node* second = Node::create();
    scene->addChild(first);
    scene->addChild(second);
    // The handle keeps the child alive between its two parents, when no node owns it.
    RefPtr<Node> child = Node::create();
    first->addChild(child);
    int calls = 0;
    child->schedule([&](float) { ++calls; }, 0, "tick");

    child->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getParent(), nullptr);
    frames(2);
    EXPECT_EQ(calls, 0);  // off-scene nodes are paused

    second->addChild(child);
    EXPECT_TRUE(child->isRunning());
    frames(2);
    // The schedule survived the move without being set again: two frames on the scene give two
    // calls, and the two frames spent outside are not made up.
    EXPECT_EQ(calls, 2);

    child->removeFromParent();  // with cleanup
    EXPECT_FALSE(child->isScheduled("tick"));
    // The frames above drained the pool's reference, and the parent and scheduler have let go as
    // well, so a higher count would point to a leaked hold.
    EXPECT_EQ(child->getReferenceCount(), 1u);  // only our handle
}

TEST_F(NodeOrderTest, RemoveAllChildrenReleasesThemAndLeavesTheScene) {
    engine::Scene* scene = runScene();
    bool destroyed[3] = {false, false, false};
    for (bool& flag : destroyed) {
        auto* node = ProbeNode::create();
        node->destroyed = &flag;
        scene->addChild(node);
    }
    // Leaves the scene as the children's owner, so they are destroyed inside removeAllChildren and
    // not at some later drain.
    engine::AutoreleasePool::getInstance().drain();
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    for (bool flag : destroyed) EXPECT_TRUE(flag);
}

// --- Geometry ---------------------------------------------------------------------------------

struct TransformCase {
    const char* name;
    Vec2 position, anchor;
    // The anchor is a fraction of this size: {0.5, 0.5} of 40 x 20 is the local point (20, 10),
    // which lands on the position.
    Size size;
    // Rotation is in degrees, and positive values turn clockwise.
    float scaleX, scaleY, rotation;
    // The same point in both spaces, so one pair checks the conversion in each direction.
    Vec2 local, world;
    // The axis-aligned box around the transformed content, in the parent's space. These nodes have
    // no parent, so that matches world space.
    Rect boundingBox;
};

class NodeGeometryTest : public DirectorTest, public testing::WithParamInterface<TransformCase> {};

TEST_P(NodeGeometryTest, ConvertsPointsAndBoundsTheContent) {
    const TransformCase& c = GetParam();
    RefPtr<Node> node = Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);

    EXPECT_TRUE(node->convertToWorldSpace(c.local).fuzzyEquals(c.world, 1e-3f))
        << node->convertToWorldSpace(c.local).toString();
    EXPECT_TRUE(node->convertToNodeSpace(c.world).fuzzyEquals(c.local, 1e-3f));
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, c.boundingBox.origin.x, 1e-3f);
    EXPECT_NEAR(box.origin.y, c.boundingBox.origin.y, 1e-3f);
    EXPECT_NEAR(box.size.width, c.boundingBox.size.width, 1e-3f);
    EXPECT_NEAR(box.size.height, c.boundingBox.size.height, 1e-3f);
}

// In "scaled", the corner (40, 20) is (20, 10) away from the anchor; times (2, 3) that is (40,
// 30), and added to (100, 50) it gives (140, 80). In "rotated", (40, 10) lies 20 to the right of
// the anchor, which a clockwise quarter turn makes 20 down: (100, 30). The 40 x 20 box becomes 20
// x 40 around the same centre.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeGeometryTest,
    testing::Values(
        TransformCase{"plain", {10, 20}, {0, 0}, {40, 20}, 1, 1, 0, {5, 5}, {15, 25}, {10, 20, 40, 20}},
        TransformCase{
            "centred", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {20, 10}, {100, 50}, {80, 40, 40, 20}},
        TransformCase{
            "scaled", {100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, {40, 20}, {140, 80}, {60, 20, 80, 60}},
        // Clockwise: the local +x axis points down the screen after 90 degrees.
        TransformCase{
            "rotated", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 90, {40, 10}, {100, 30}, {90, 30, 20, 40}},
        TransformCase{"rotated and scaled",
                      {100, 50},
                      {0.5f, 0.5f},
                      {40, 20},
                      2,
                      2,
                      90,
                      {40, 10},
                      {100, 10},
                      {80, 10, 40, 80}},
        TransformCase{"half turn from the corner",
                      {0, 0},
                      {0, 0},
                      {10, 10},
                      1,
                      1,
                      180,
                      {10, 0},
                      {-10, 0},
                      {-10, -10, 10, 10}}),
    [](const testing::TestParamInfo<TransformCase>& info) {
        // GoogleTest does not allow spaces in parameter names, so they are replaced in a copy and
        // the case keeps its readable text.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(NodeOrderTest, NestedConversionsGoThroughEveryAncestor) {
    RefPtr<Node> root = Node::create();
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setRotation(90);
    root->addChild(parent);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setContentSize(Size(4, 4));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(child);

    // (10, 0) in the parent is 20 points along its x axis, which points down.
    EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2()).fuzzyEquals(Vec2(100, 80), 1e-3f));
    EXPECT_TRUE(child->convertToNodeSpaceAR(Vec2(100, 80)).fuzzyEquals(Vec2(), 1e-3f));
    // The parent's scale makes the 4 x 4 child 8 x 8 in the world, centred on (100, 80). Its
    // height therefore runs from 76 to 84, and the point at 90 misses it.
    EXPECT_TRUE(child->hitTest(Vec2(100, 80)));
    EXPECT_FALSE(child->hitTest(Vec2(100, 90)));
}

// --- Colour and opacity -----------------------------------------------------------------------

using NodeCascadeTest = DirectorTest;

TEST_F(NodeCascadeTest, OpacityCascadesOnlyWhereEnabled) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);
    grandchild->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // cascading is off by default

    parent->setCascadeOpacityEnabled(true);
    // Displayed opacity is the product over 255: 128 * 128 / 255 is about 64. Once the child
    // cascades too, the grandchild gets 64 * 128 / 255, about 32.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);  // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 32);

    parent->setOpacity(255);
    // An opaque parent leaves the child at 128, so the grandchild shows 128 * 128 / 255, about 64.
    // The change passes through two levels.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    Node* late = Node::create();
    parent->setOpacity(0);
    // A child added later takes on the parent's current value at once, and leaving the parent
    // gives it back its own.
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 0);
    late->removeFromParent();
    // No frame has run since it was created, so the pool still holds this node after its parent
    // has let go, and reading it here is valid.
    EXPECT_EQ(late->getDisplayedOpacity(), 255);

    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // Cascading changes what is displayed and leaves the child's own opacity as it was set.
    EXPECT_EQ(child->getOpacity(), 128);
}

TEST_F(NodeCascadeTest, ColourMultipliesPerChannel) {
    RefPtr<Node> parent = Node::create();
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B{255, 128, 0});
    Node* child = Node::create();
    child->setColor(Color3B{128, 255, 255});
    parent->addChild(child);
    // Each channel is multiplied on its own and divided by 255: 255 * 128 gives 128, 128 * 255
    // gives 128, and 0 * 255 gives 0.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 128, 0}));
    EXPECT_EQ(child->getColor(), (Color3B{128, 255, 255}));
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 255, 255}));
}

// --- Lifecycle and callbacks that destroy their caller -----------------------------------------

using NodeLifecycleTest = DirectorTest;

TEST_F(NodeLifecycleTest, EnterAndExitReachTheWholeSubtree) {
    engine::Scene* scene = runScene();
    ProbeNode* parent = ProbeNode::create(&log, "parent");
    parent->addChild(ProbeNode::create(&log, "child"));
    scene->addChild(parent);
    EXPECT_TRUE(parent->getChildByName("child")->isRunning());
    parent->removeFromParent();
    // The parent comes before its child on the way out as well as on the way in; exit does not
    // reverse the order.
    EXPECT_EQ(log, (std::vector<std::string>{"parent.enter", "child.enter", "parent.exit", "child.exit"}));
}

TEST_F(NodeLifecycleTest, PauseStopsUpdatesAndKeyedCallsOfThatNodeOnly) {
    engine::Scene* scene = runScene();
    ProbeNode* parent = ProbeNode::create();
    ProbeNode* child = ProbeNode::create();
    parent->addChild(child);
    scene->addChild(parent);
    parent->scheduleUpdate();
    child->scheduleUpdate();
    int calls = 0;
    parent->schedule([&](float) { ++calls; }, 0, "tick");

    parent->pause();
    frames(3);
    EXPECT_TRUE(parent->updates.empty());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(child->updates.size(), 3u);  // pausing is not recursive

    parent->resume();
    frames(1);
    // A resumed node carries on from the next frame. The three paused frames are not replayed, so
    // there is one update and one keyed call.
    EXPECT_EQ(parent->updates.size(), 1u);
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeLifecycleTest, NodeDestroyedInsideItsOwnUpdate) {
    engine::Scene* scene = runScene();
    bool destroyed = false;
    ProbeNode* node = ProbeNode::create();
    node->destroyed = &destroyed;
    scene->addChild(node);
    ProbeNode* neighbour = ProbeNode::create();
    scene->addChild(neighbour);
    node->scheduleUpdate();
    neighbour->scheduleUpdate();
    // Drops the references from creation, so that the count checked inside the callback is exact.
    engine::AutoreleasePool::getInstance().drain();
    // Captures a plain pointer, because an owning handle stored in the node's own callback would
    // make the node keep itself alive.
    node->onUpdate = [node](float) {
        node->removeFromParent();
        EXPECT_EQ(node->getReferenceCount(), 1u);  // only the scheduler's hold remains
    };
    frames(2);
    EXPECT_TRUE(destroyed);
    // The neighbour was updated in both frames, so destroying the node during the first pass did
    // not cut that pass short.
    EXPECT_EQ(neighbour->updates.size(), 2u);
}

TEST_F(NodeLifecycleTest, NodeDestroyedInsideItsOwnKeyedCall) {
    engine::Scene* scene = runScene();
    bool destroyed = false;
    ProbeNode* node = ProbeNode::create();
    node->destroyed = &destroyed;
    scene->addChild(node);
    int calls = 0;
    node->schedule(
        [node, &calls](float) {
            ++calls;
            // The call unschedules itself while it is running and then uses the captured node
            // again, so the scheduler must keep the closure alive until it returns.
            node->unschedule("die");
            node->removeFromParent();
        },
        0, "die");
    node->schedule([&calls](float) { ++calls; }, 0, "other");
    engine::AutoreleasePool::getInstance().drain();
    frames(3);
    EXPECT_TRUE(destroyed);
    // The single count comes from "die". Removal with cleanup also drops "other" before its first
    // turn in the same frame.
    EXPECT_EQ(calls, 1);  // the node's other call went with it
}

TEST_F(NodeLifecycleTest, RunBeforeNextDrawRunsOnceBetweenUpdateAndDraw) {
    engine::Scene* scene = runScene();
    ProbeNode* node = ProbeNode::create(&log, "node");
    scene->addChild(node);
    node->scheduleUpdate();
    node->onUpdate = [&](float) { log.push_back("update"); };
    log.clear();
    node->runBeforeNextDraw([&] { log.push_back("hook"); });
    frames(2);
    // The hook waits for the update of the first frame and runs just before the draw. The second
    // frame has no hook line, so it is used up after one run.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "hook", "node.draw", "update", "node.draw"}));
}

}  // namespace
