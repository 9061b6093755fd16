/*
 * Flies a node at a TargetNode with BezierMoveAction and checks where it ends up when the goal
 * moves during the flight or leaves the scene. Each test starts the action, advances time with
 * step, changes the goal halfway and then reads the flying node's position in its own parent's
 * space.
 */
#include <gtest/gtest.h>

#include "Classes/units/UnitsTestSupport.h"
#include "units/BezierMoveAction.h"
#include "units/TargetNode.h"

using namespace ww;
using engine::Vec2;

namespace {

class BezierMoveActionTest : public unitstest::SceneTest {};

TEST_F(BezierMoveActionTest, EndsOnTheTargetEvenWhenItMoves) {
    engine::Node* layer = engine::Node::create();
    layer->setPosition(50, 20);  // the flight is in the layer's space, the target in the world's
    scene->addChild(layer);
    engine::Node* shell = engine::Node::create();
    shell->setPosition(0, 0);
    layer->addChild(shell);
    engine::Node* goal = engine::Node::create();
    goal->addComponent(NodeLinkComponent::create());
    goal->setPosition(400, 100);
    scene->addChild(goal);

    shell->runAction(BezierMoveAction::create(1, TargetNode::create(goal), {100, 300}, {300, 300}, true));
    step(0.5f);
    EXPECT_GT(shell->getPositionY(), 150);  // up the arc
    goal->setPosition(500, 60);
    // 0.5 + 0.6 = 1.1 seconds is past the duration of 1, so the action must have finished and left
    // the node.
    step(0.6f);
    EXPECT_EQ(shell->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(shell->getPositionX(), 500 - 50, 0.01f);
    EXPECT_NEAR(shell->getPositionY(), 60 - 20, 0.01f);
    EXPECT_GT(shell->getRotation(), 0);  // heading down at the end (clockwise degrees)
}

TEST_F(BezierMoveActionTest, HoldsStillWhileTheTargetIsGone) {
    engine::Node* shell = engine::Node::create();
    scene->addChild(shell);
    engine::RefPtr<engine::Node> goal = engine::Node::create();
    goal->addComponent(NodeLinkComponent::create());
    scene->addChild(goal);
    goal->setPosition(200, 0);
    shell->runAction(BezierMoveAction::create(1, TargetNode::create(goal), {0, 100}, {200, 100}, false));
    step(0.3f);
    const Vec2 reached = shell->getPosition();
    // The RefPtr keeps the goal alive, so it is out of the scene but not destroyed.
    goal->removeFromParent();
    step(0.3f);
    EXPECT_EQ(shell->getPosition(), reached);
}

}  // namespace
