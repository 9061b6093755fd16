/*
 * Checks how a target tracker turns a skeleton's head and shoulders towards the weapon's target
 * during an attack. The fixture puts a weapon with a limited angle and a tracker on a skeleton
 * whose animations keep the root level. Tests set a target, start the attack and step the scene,
 * then read the aim angle and the bones' world rotations. Removing the tracker and adding it to an
 * unsuitable owner are covered too.
 */
#include <gtest/gtest.h>

#include "Classes/combat/CombatTestSupport.h"
#include "base/Log.h"
#include "combat/WeaponComponent.h"
#include "entity/Attribute.h"
#include "units/TargetPosition.h"
#include "units/TargetTrackerComponent.h"

using namespace ww;

namespace {

// An aiming body: head and shoulders on the root, an attack loop without shots.
const char* const AIMER_JSON = R"({
  "skeleton": {"width": 40, "height": 100},
  "bones": [{"name": "root"}, {"name": "Head", "parent": "root", "y": 90},
            {"name": "LeftShoulder", "parent": "root", "x": -10, "y": 70},
            {"name": "RightShoulder", "parent": "root", "x": 10, "y": 70}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {"default": {"body": {"body": {"y": 50, "width": 40, "height": 100}}}},
  "animations": {
    "Attack": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 0}]}}},
    "Stand": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}}
  }
})";

class TargetTrackerTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        unit = combattest::makeSkeleton(AIMER_JSON, "aimer");
        unit->setPosition({100, 100});
        weapon = WeaponComponent::create();
        unit->addComponent(weapon);
        weapon->setupWithWeaponInfo(combattest::makeItem({}));
        // In radians, while the angles checked below are in degrees.
        weapon->getAttribute(WeaponComponent::MAX_ANGLE_KEY)->setBaseValue(0.5f);
        tracker = TargetTrackerComponent::create();
        unit->addComponent(tracker);
        scene->addChild(unit);
    }
    // The bone must exist in AIMER_JSON, as the lookup result is used unchecked. Both animations
    // hold the root at angle 0, so the world rotation shows what the tracker added.
    float rotationOf(const char* bone) { return unit->findBone(bone)->getWorldRotation(); }

    engine::SkeletonAnimation* unit = nullptr;
    WeaponComponent* weapon = nullptr;
    TargetTrackerComponent* tracker = nullptr;
};

// A target 45 degrees up is held to "MaxAngle" 0.5 rad (28.65 degrees) and smoothed to 40 % of
// it in one update: head half of that, left shoulder twice, right shoulder once.
TEST_F(TargetTrackerTest, AimIsHeldSmoothedAndSharedOutOverTheBones) {
    // Equal x and y offsets from the aim origin, not from the unit's position, make the wanted
    // angle exactly 45 degrees.
    const engine::Vec2 origin = unit->getPosition() + TargetTrackerComponent::AIM_ORIGIN;
    weapon->setTarget(TargetPosition::create(origin + engine::Vec2(100, 100)));
    weapon->attack();
    // Stops the test here if no attack began, because the angles below depend on one.
    ASSERT_TRUE(weapon->isAttacking());
    step(FRAME);
    // 28.648 degrees times 0.4 gives 11.459; the bones then take 5.73, 22.92 and 11.46 from it.
    EXPECT_NEAR(tracker->getAimAngle(), 11.459f, 0.01f);
    EXPECT_NEAR(rotationOf("Head"), 5.73f, 0.01f);
    EXPECT_NEAR(rotationOf("LeftShoulder"), 22.92f, 0.01f);
    EXPECT_NEAR(rotationOf("RightShoulder"), 11.46f, 0.01f);

    weapon->stopAttack();
    weapon->setTarget(nullptr);
    // Smoothing covers just part of the way per update, so the return to level needs many frames.
    for (int i = 0; i < 60; ++i) step(FRAME);
    EXPECT_NEAR(tracker->getAimAngle(), 0, 0.01f);  // back to level without an attack
}

TEST_F(TargetTrackerTest, RemovalClearsTheSkeletonHook) {
    // Lets the tracker take part in one update before it is removed.
    step(FRAME);
    unit->removeComponent(TargetTrackerComponent::COMPONENT_NAME);
    weapon->setTarget(TargetPosition::create({400, 400}));
    weapon->attack();
    step(FRAME);  // would reach the removed tracker if the hook stayed
    EXPECT_NEAR(rotationOf("Head"), 0, 0.001f);
}

TEST_F(TargetTrackerTest, OwnerWithoutSkeletonOrWeaponIsReported) {
    // Both reports come while the component is being added: neither node enters the scene or is
    // stepped.
    engine::ScopedLogCapture capture;
    engine::Node* plain = engine::Node::create();
    plain->addComponent(TargetTrackerComponent::create());
    engine::SkeletonAnimation* unarmed = combattest::makeSkeleton(AIMER_JSON, "unarmed");
    unarmed->addComponent(TargetTrackerComponent::create());
    EXPECT_TRUE(capture.contains("skeletal-animation node"));
    EXPECT_TRUE(capture.contains("weapon component"));
}

}  // namespace
