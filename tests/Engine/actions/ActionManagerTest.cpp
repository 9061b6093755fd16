/*
 * Checks how ActionManager holds, steps, pauses and drops actions, above all when they are added
 * or removed while update() is running. The first fixture owns a manager and calls update()
 * itself; the second goes through Director, where mainLoop() steps the actions that nodes started
 * with runAction(). The evidence comes from ProbeAction, which records its starts, stops and
 * progress, and from WatchedNode, which sets a flag when it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "base/Log.h"
#include "scene/Director.h"

using namespace engine;
using actiontest::ProbeAction;
using actiontest::WatchedNode;

namespace {

// A manager of our own, stepped by hand.
class ActionManagerTest : public testing::Test {
protected:
    ActionManager manager;
};

TEST_F(ActionManagerTest, RunsAnActionToItsEndThenDropsItAndTheTarget) {
    RefPtr<Node> node = Node::create();
    auto* probe = ProbeAction::create(0.5f);
    // The manager holds one reference to a target while that target has actions. Comparing with
    // this count shows that the reference is given back when the last action ends.
    const unsigned before = node->getReferenceCount();
    manager.addAction(probe, node, false);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(node->getReferenceCount(), before + 1);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 1u);

    manager.update(0.3f);
    manager.update(0.3f);
    EXPECT_EQ(probe->stops, 1);
    // The updates add up to 0.6 s for an action of 0.5 s, so the last progress must be held at
    // exactly 1.
    EXPECT_EQ(probe->progress.back(), 1);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getReferenceCount(), before);
}

TEST_F(ActionManagerTest, StepsTargetsAndActionsInTheOrderTheyCame) {
    std::string order;
    auto call = [&](char c) { return CallFunc::create([&order, c] { order += c; }); };
    Node* first = Node::create();
    Node* second = Node::create();
    // This target is added first, so it is stepped first with both of its actions. That is why
    // 'c', though added last, still runs before 'b'.
    manager.addAction(call('a'), second, false);
    manager.addAction(call('b'), first, false);
    manager.addAction(call('c'), second, false);
    manager.update(0.1f);
    EXPECT_EQ(order, "acb");
}

TEST_F(ActionManagerTest, AnActionAddedDuringAFrameStartsNextFrame) {
    Node* node = Node::create();
    auto* later = ProbeAction::create(1);
    // The new action joins the very target that is being stepped. It is started at once, so starts
    // is already 1 after this frame, but its first step waits for the next update.
    manager.addAction(CallFunc::create([&] { manager.addAction(later, node, false); }), node, false);
    manager.update(0.1f);
    EXPECT_EQ(later->starts, 1);
    EXPECT_TRUE(later->progress.empty());
    manager.update(0.1f);
    EXPECT_EQ(later->progress.size(), 1u);
}

TEST_F(ActionManagerTest, AnActionCanStopItselfFromACallFunc) {
    Node* node = Node::create();
    // Declared on its own so that the callback can capture it by reference; it gets its value only
    // once the sequence holding that callback exists.
    Action* sequence = nullptr;
    sequence =
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { manager.removeAction(sequence); }),
                         MoveBy::create(1, {100, 0}));
    manager.addAction(sequence, node, false);
    manager.update(0.1f);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(sequence->getTarget(), nullptr);  // stopped once its step returned
    // The position is read instead of assumed, because the point is only that the move at the end
    // of the sequence doesn't carry on after the removal.
    const float x = node->getPositionX();
    manager.update(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
}

TEST_F(ActionManagerTest, AnActionCanStopOthersOfItsTarget) {
    Node* node = Node::create();
    auto* earlier = ProbeAction::create(1);
    auto* later = ProbeAction::create(1);
    manager.addAction(earlier, node, false);
    manager.addAction(CallFunc::create([&] {
                          // At this moment the first action has had its step for the frame and the
                          // other hasn't. The first therefore keeps one progress entry and the
                          // other none, while each is stopped exactly once.
                          manager.removeAction(earlier);
                          manager.removeAction(later);
                      }),
                      node, false);
    manager.addAction(later, node, false);
    manager.update(0.1f);
    EXPECT_EQ(earlier->progress.size(), 1u);
    EXPECT_TRUE(later->progress.empty());  // removed before its turn
    EXPECT_EQ(earlier->stops, 1);
    EXPECT_EQ(later->stops, 1);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionManagerTest, ATargetReleasedInsideItsOwnActionLivesUntilTheStepReturns) {
    bool destroyed = false;
    // The reference lives on the heap so that the callback can give it up, by deleting it, in the
    // middle of the step.
    auto* holder = new RefPtr<Node>(WatchedNode::create(&destroyed));
    Node* node = holder->get();
    AutoreleasePool::getInstance().drain();  // only the holder (and soon the manager) keep it
    bool aliveDuringCall = false;
    auto* probe = ProbeAction::create(1);
    manager.addAction(Sequence::create(CallFunc::create([&] {
                                           // This drops the target's actions and the next line
                                           // drops the holder's reference. From there on the node
                                           // lives only because the manager keeps it until the
                                           // running step has returned.
                                           manager.removeAllActionsFromTarget(node);
                                           delete holder;
                                           aliveDuringCall = !destroyed;
                                           node->setPosition(1, 1);  // still safe to touch
                                       }),
                                       DelayTime::create(1)),
                      node, false);
    manager.addAction(probe, node, false);
    manager.update(0.1f);
    EXPECT_TRUE(aliveDuringCall);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(probe->stops, 1);
    // The second action of the same target was removed before its turn, so it is stopped without
    // ever being stepped.
    EXPECT_TRUE(probe->progress.empty());
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, PausedTargetsWait) {
    Node* node = Node::create();
    auto* probe = ProbeAction::create(1);
    manager.addAction(probe, node, true);
    EXPECT_TRUE(manager.isTargetPaused(node));
    manager.update(0.5f);
    EXPECT_TRUE(probe->progress.empty());
    manager.resumeTarget(node);
    manager.update(0.5f);
    manager.pauseTarget(node);
    manager.update(0.5f);
    EXPECT_EQ(probe->progress.size(), 1u);
    // Of the three updates of 0.5 s, the first and last fell in a pause, so only the middle one
    // counts.
    EXPECT_FLOAT_EQ(probe->getElapsed(), 0.5f);
}

TEST_F(ActionManagerTest, FindsAndRemovesByTag) {
    Node* node = Node::create();
    Node* other = Node::create();
    auto tagged = [](int tag) {
        Action* a = DelayTime::create(1);
        a->setTag(tag);
        return a;
    };
    Action* first7 = tagged(7);
    manager.addAction(first7, node, false);
    manager.addAction(tagged(7), node, false);
    manager.addAction(tagged(8), node, false);
    manager.addAction(tagged(7), other, false);
    EXPECT_EQ(manager.getActionByTag(7, node), first7);
    EXPECT_EQ(manager.getActionByTag(9, node), nullptr);

    manager.removeActionByTag(7, node);  // the first one only
    // The node had two actions tagged 7 and one tagged 8. Removing one 7 leaves two actions, and
    // removing the rest leaves just the 8. The 7 on the other node is untouched, which makes two
    // in the whole manager at the end.
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 2u);
    EXPECT_NE(manager.getActionByTag(7, node), first7);
    manager.removeAllActionsByTag(7, node);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 1u);
    EXPECT_NE(manager.getActionByTag(8, node), nullptr);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(other), 1u);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 2u);
}

TEST_F(ActionManagerTest, UsageErrorsAreReportedAndIgnored) {
    Node* node = Node::create();
    Action* delay = DelayTime::create(1);
    ScopedLogCapture log;
    manager.addAction(delay, node, false);
    manager.addAction(delay, node, false);
    manager.addAction(nullptr, node, false);
    manager.addAction(DelayTime::create(1), nullptr, false);
    manager.removeActionByTag(Action::INVALID_TAG, node);
    // The four reports come from adding the same action twice, a null action, a null target and
    // the invalid tag. The first addAction is valid and is the one action left.
    EXPECT_EQ(log.assertionCount(), 4u);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 1u);
    manager.removeAction(nullptr);
    manager.removeAllActionsFromTarget(Node::create());  // no actions: nothing happens
}

TEST_F(ActionManagerTest, RemovingEverythingStopsEveryAction) {
    // The references keep the probes readable after the manager has let go of them.
    std::vector<RefPtr<ProbeAction>> probes;
    for (int i = 0; i < 4; ++i) {
        probes.emplace_back(ProbeAction::create(1));
        manager.addAction(probes.back(), Node::create(), false);
    }
    manager.removeAllActions();
    for (const auto& probe : probes) EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
    manager.update(0.1f);
    for (const auto& probe : probes) EXPECT_TRUE(probe->progress.empty());
}

// Through the director: nodes run their actions on its manager, and cleanup stops them there.
class DirectorActionsTest : public testing::Test {
protected:
    void SetUp() override { director().reset(); }
    void TearDown() override {
        director().reset();
        // Draining after the reset lets autoreleased objects die inside the test that made them.
        AutoreleasePool::getInstance().drain();
    }
    static Director& director() { return Director::getInstance(); }
    Scene* runScene() {
        Scene* scene = Scene::create();
        director().runWithScene(scene);
        return scene;
    }
};

TEST_F(DirectorActionsTest, RemoveSelfInsideASequenceDestroysTheNodeSafely) {
    Scene* scene = runScene();
    bool destroyed = false;
    Node* node = WatchedNode::create(&destroyed);
    scene->addChild(node);
    Node* child = Node::create();
    node->addChild(child);
    // An endless action on the child would stay in the manager for good if removing the parent
    // didn't clean up its children as well.
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    bool calledAfterRemoval = false;
    node->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), RemoveSelf::create(),
                                     CallFunc::create([&] { calledAfterRemoval = true; }),
                                     MoveBy::create(1, {})));
    // This frame gets halfway through the 0.1 s move. The next one runs 0.05 s past its end, so
    // the removal and the callback both happen within that same step.
    director().mainLoop(0.05f);
    EXPECT_FALSE(destroyed);
    director().mainLoop(0.1f);  // the step that removes it; the pool drains at the end of the frame
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(calledAfterRemoval);  // the rest of that step still ran on the kept node
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 0u);  // the child's too
    director().mainLoop(0.1f);
}

TEST_F(DirectorActionsTest, ANodeOutsideTheRunningSceneWaitsUntilItEnters) {
    Scene* scene = runScene();
    Node* node = Node::create();
    // The node has no parent, so the manager's reference to its target is what keeps it alive
    // across the first frame.
    node->runAction(MoveBy::create(1, {10, 0}));
    director().mainLoop(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    director().mainLoop(0.5f);
    // Only the half second after entering the scene counts, giving half of 10; the earlier frame
    // must not be caught up.
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(DirectorActionsTest, TheTimeScaleReachesActions) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, {100, 0}));
    director().setTimeScale(0.5f);
    director().mainLoop(0.5f);
    // A frame of 0.5 s at half speed is 0.25 s for the action, a quarter of the 100 px.
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);
}

}  // namespace
