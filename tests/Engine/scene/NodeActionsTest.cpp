/*
 * Runs move, delay and callback actions on nodes and checks how they follow the node's place in
 * the scene. An action advances only while its node is running, by the frame time multiplied by
 * the director's time scale. Leaving the scene without cleanup suspends it, while cleanup discards
 * it. Positions are compared with a small tolerance because the movement is summed in floating
 * point.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "actions/Actions.h"

namespace {

using engine::MoveBy;
using engine::Node;
using engine::RefPtr;
using engine::Vec2;
using scenetest::ProbeNode;

using NodeActionsTest = scenetest::DirectorTest;

TEST_F(NodeActionsTest, ActionsWaitForTheSceneAndPauseWhenTheNodeLeaves) {
    engine::Scene* scene = runScene();
    RefPtr<Node> node = Node::create();
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    frames(2, 0.25f);
    EXPECT_EQ(node->getPositionX(), 0);  // not running yet
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene->addChild(node);
    // Two steps of 0.25 s cover half of the one-second move: 50 of 100. The half second spent
    // off-scene did not count.
    frames(2, 0.25f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3f);

    node->removeFromParentAndCleanup(false);
    frames(1, 0.25f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3f);
    scene->addChild(node);
    // The remaining 0.5 s completes the move, and a finished action no longer counts as running.
    frames(2, 0.25f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeActionsTest, CleanupStopsTheActionsByTagToo) {
    engine::Scene* scene = runScene();
    RefPtr<Node> node = Node::create();
    scene->addChild(node);
    engine::Action* tagged = node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    tagged->setTag(5);
    node->runAction(MoveBy::create(1.0f, Vec2(0, 100)));
    EXPECT_EQ(node->getActionByTag(5), tagged);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeActionsTest, TimeScaleMultipliesActions) {
    engine::Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    director().setTimeScale(0.5f);
    // 0.5 s at scale 0.5 advances the action by 0.25 s, a quarter of 100.
    frames(1, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);
}

TEST_F(NodeActionsTest, NodeRemovedAndDestroyedInsideItsOwnAction) {
    engine::Scene* scene = runScene();
    bool destroyed = false;
    ProbeNode* node = ProbeNode::create();
    node->destroyed = &destroyed;
    scene->addChild(node);
    // The callback removes the node from within its own sequence, with a move still to come that
    // must not touch the dead node.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                             engine::CallFunc::create([node] { node->removeFromParent(); }),
                                             MoveBy::create(1.0f, Vec2(10, 0))));
    Node* sibling = Node::create();
    scene->addChild(sibling);
    sibling->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    engine::AutoreleasePool::getInstance().drain();
    frames(3, 0.1f);
    EXPECT_TRUE(destroyed);
    // Three steps of 0.1 s give 30, so the sibling missed no step when the other node's actions
    // went away.
    EXPECT_NEAR(sibling->getPositionX(), 30, 1e-3f);
}

}  // namespace
