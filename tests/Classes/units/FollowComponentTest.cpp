/*
 * Checks that a node with a FollowComponent keeps its offset from the unit it follows and leaves
 * the scene after it, and that following a unit without a NodeLinkComponent is reported but still
 * works.
 */
#include <gtest/gtest.h>

#include "Classes/units/UnitsTestSupport.h"
#include "base/Log.h"
#include "units/FollowComponent.h"

using namespace ww;

namespace {

class FollowComponentTest : public unitstest::SceneTest {};

TEST_F(FollowComponentTest, SticksToTheNodeAndLeavesWithIt) {
    engine::Node* unit = engine::Node::create();
    unit->addComponent(NodeLinkComponent::create());
    unit->setPosition(100, 200);
    scene->addChild(unit);
    // This reference keeps the bar, and with it the follow component, alive after the bar has left
    // the scene, so both can still be asked.
    engine::RefPtr<engine::Node> bar = engine::Node::create();
    FollowComponent* follow = FollowComponent::create(unit);
    follow->setOffset({0, 60});
    bar->addComponent(follow);
    scene->addChild(bar);

    unit->setPosition(150, 180);
    step(FRAME);
    EXPECT_EQ(bar->getPosition(), engine::Vec2(150, 240));
    unit->removeFromParent();  // the unit is destroyed
    step(FRAME);
    EXPECT_EQ(bar->getParent(), nullptr);
    EXPECT_EQ(follow->getFollowedNode(), nullptr);
}

TEST_F(FollowComponentTest, ANodeWithoutALinkIsReportedAndGivenOne) {
    engine::Node* unit = engine::Node::create();
    engine::ScopedLogCapture capture;
    FollowComponent* follow = FollowComponent::create(unit);
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_EQ(follow->getFollowedNode(), unit);
}

}  // namespace
