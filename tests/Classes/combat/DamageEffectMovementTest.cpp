/*
 * Lands one damage effect on a walking unit and follows its current speed, which drops at once and
 * has climbed back four seconds later.
 */
#include <gtest/gtest.h>

#include "Classes/units/MovementTestSupport.h"
#include "combat/DamageEffect.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"

using namespace ww;

namespace {

class DamageSlowdownTest : public unitstest::PhysicsSceneTest {
protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        unit = addUnit({300, 200});
        unit->addComponent(HealthComponent::create(100));
        movement = MovementComponent::create();
        unit->addComponent(movement);
        movement->setupWithDictionary({{"Speed", 100}});
    }
    void hit(float damage) {
        // The RefPtr keeps the effect alive between start and stop, which are called here by hand.
        engine::RefPtr<DamageEffect> effect = DamageEffect::create(damage, DamageType::Physical);
        effect->startWithTarget(unit);
        effect->stop();
    }
    engine::SkeletonAnimation* unit = nullptr;
    MovementComponent* movement = nullptr;
};

TEST_F(DamageSlowdownTest, AHitHalvesTheWalkingSpeedWhichEasesBack) {
    movement->moveInDirection({-1, 0});
    hit(10);
    // 37.5 is half of the 75 reached again below, not half of the Speed of 100.
    EXPECT_FLOAT_EQ(movement->getCurrentSpeed(), 37.5f);
    EXPECT_TRUE(movement->isMoving());
    step(4);
    EXPECT_NEAR(movement->getCurrentSpeed(), 75, 0.1f);
}

}  // namespace
