/*
 * Runs KnockbackAction on a unit with a physics body, where node and body must end in the same
 * place, and on a node without one, which must stay put.
 */
#include <gtest/gtest.h>

#include "Classes/units/MovementTestSupport.h"
#include "base/Log.h"
#include "units/KnockbackAction.h"

using namespace ww;

namespace {

class KnockbackActionTest : public unitstest::PhysicsSceneTest {};

TEST_F(KnockbackActionTest, PushesTheUnitAndItsBodySideways) {
    engine::Node* unit = addUnit({300, 200});
    KnockbackAction* push = KnockbackAction::create(-60, 0.1f);
    EXPECT_EQ(push->getTag(), KnockbackAction::KNOCKBACK_TAG);
    unit->runAction(push);
    step(0.05f);
    // Halfway through the 0.1 s the unit has not yet reached its end at 300 - 60 = 240.
    EXPECT_GT(unit->getPositionX(), 240);
    EXPECT_EQ(unit->getActionByTag(KnockbackAction::KNOCKBACK_TAG), push);  // found to be replaced
    step(0.2f);
    EXPECT_NEAR(unit->getPositionX(), 240, 0.01f);
    EXPECT_NEAR(unit->getPositionY(), 200, 0.01f);
    // The body keeps its own position in physics units, 200 scene units to one, so it is checked
    // apart from the node.
    EXPECT_NEAR(findComponent<PhysicsComponent>(unit)->getBody()->GetPosition().x * 200, 240, 0.01f);
}

TEST_F(KnockbackActionTest, AUnitWithoutPhysicsIsReportedAndStays) {
    engine::Node* unit = engine::Node::create();
    unit->setPosition(300, 200);
    scene->addChild(unit);
    engine::ScopedLogCapture capture;
    unit->runAction(KnockbackAction::create(-60, 0.1f));
    step(0.2f);
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_FLOAT_EQ(unit->getPositionX(), 300);
}

}  // namespace
