/*
 * Checks the two kinds of target: a fixed point, and a node followed through a link component. A
 * node target reports the box centre in world coordinates while the node lives, and its last known
 * position afterwards.
 */
#include <gtest/gtest.h>

#include "Classes/units/UnitsTestSupport.h"
#include "base/Log.h"
#include "units/TargetNode.h"
#include "units/TargetPosition.h"

using namespace ww;
using engine::Vec2;

TEST(TargetPosition, IsAFixedValidPointWithoutNode) {
    engine::RefPtr<Target> target = TargetPosition::create({12, 34});
    EXPECT_EQ(target->getPosition(), Vec2(12, 34));
    EXPECT_TRUE(target->isValid());
    EXPECT_EQ(target->getNode(), nullptr);
    EXPECT_EQ(target->getSize(), engine::Size());
}

TEST(TargetNode, FollowsTheUnitAndKeepsItsLastPositionOnceGone) {
    engine::RefPtr<engine::Node> parent = engine::Node::create();
    parent->setPosition(100, 0);
    engine::Node* unit = engine::Node::create();
    unit->setContentSize({20, 40});
    unit->setPosition(10, 10);
    // The unit brings its own link here; the list test below covers a node that has none.
    unit->addComponent(NodeLinkComponent::create());
    parent->addChild(unit);

    engine::RefPtr<Target> target = TargetNode::create(unit);
    EXPECT_EQ(target->getSize(), engine::Size(20, 40));
    // Parent offset, own position and half the size add up: 100 + 10 + 20 / 2 = 120 and 0 + 10 +
    // 40 / 2 = 30.
    EXPECT_EQ(target->getPosition(), Vec2(120, 30));  // box centre in the world
    unit->setPosition(50, 10);
    EXPECT_EQ(target->getPosition(), Vec2(160, 30));

    unit->removeFromParent();
    engine::AutoreleasePool::getInstance().drain();  // destroyed: the target held only the link
    EXPECT_FALSE(target->isValid());
    EXPECT_EQ(target->getNode(), nullptr);
    EXPECT_EQ(target->getPosition(), Vec2(160, 30));
}

TEST(TargetNode, ListSkipsNullNodesAndANodeWithoutLinkGetsOne) {
    engine::RefPtr<engine::Node> plain = engine::Node::create();
    // Must be in place before the call, since the null entry is reported through one logged
    // assertion.
    engine::ScopedLogCapture capture;
    auto targets = TargetNode::create(std::vector<engine::Node*>{plain.get(), nullptr});
    EXPECT_EQ(capture.assertionCount(), 1u);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0]->getNode(), plain.get());
    EXPECT_NE(plain->getComponent(NodeLinkComponent::COMPONENT_NAME), nullptr);
}
