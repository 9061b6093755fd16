/*
 * Builds components from dictionaries and by direct creation, then compares body and node before
 * and after a step. Data flows both ways in these checks: a node's place and angle go into the
 * body when it joins the scene, and a dynamic body's movement comes back to the node in the step.
 * Units change on the way, 200 px to the metre, and a counterclockwise body angle in radians
 * becomes clockwise degrees on the node.
 */
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"
#include "base/Log.h"

using namespace ww;
using namespace ww::testing;
using engine::RefPtr;
using engine::VariantMap;
using engine::Vec2;

using PhysicsComponentSetup = PhysicsWorldTest;

// A spin in the dictionary wins over FixedRotation, since a body with fixed rotation could not
// turn. In one step 0.5 rad/s * 0.05 s = 0.025 rad, which the node shows as about -1.43 degrees.
TEST_F(PhysicsComponentSetup, AngularVelocityTurnsFixedRotationOff) {
    RefPtr<PhysicsComponent> spinning = PhysicsComponent::create();
    spinning->setupWithDictionary({{"Shape", "Box"}, {"FixedRotation", true}, {"AngularVelocity", 0.5f}});
    EXPECT_FALSE(spinning->isFixedRotation());
    EXPECT_FALSE(spinning->getBody()->IsFixedRotation());
    EXPECT_FLOAT_EQ(spinning->getBody()->GetAngularVelocity(), 0.5f);

    engine::Node* node = engine::Node::create();
    node->addComponent(spinning.get());
    scene->addChild(node);
    physics.step(0.05f);
    EXPECT_NEAR(node->getRotation(), -0.5f * 0.05f * 57.29578f, 1e-3) << "clockwise degrees from the spin";

    // A spin as small as 1e-8 counts as none, so the default fixed rotation stays on although the
    // dictionary doesn't name it.
    RefPtr<PhysicsComponent> still = PhysicsComponent::create();
    still->setupWithDictionary({{"Shape", "Box"}, {"AngularVelocity", 1e-8f}});
    EXPECT_TRUE(still->isFixedRotation());
}

TEST_F(PhysicsComponentSetup, DictionaryKeys) {
    struct Case {
        const char* type;
        b2BodyType expected;
    };
    // "Floating" is no known type and falls back to a dynamic body.
    for (const Case& c : {Case{"Static", b2_staticBody}, Case{"Kinematic", b2_kinematicBody},
                          Case{"Dynamic", b2_dynamicBody}, Case{"Floating", b2_dynamicBody}}) {
        RefPtr<PhysicsComponent> component = static_cast<PhysicsComponent*>(
            PhysicsComponent::createFromDictionary({{"Shape", "Box"}, {"Type", c.type}}));
        EXPECT_EQ(component->getBody()->GetType(), c.expected) << c.type;
        EXPECT_EQ(component->isStatic(), c.expected == b2_staticBody) << c.type;
        EXPECT_EQ(component->getName(), "Physics");
    }
    RefPtr<PhysicsComponent> bullet = PhysicsComponent::create();
    bullet->setupWithDictionary({{"Shape", "Box"}, {"IsBullet", true}});
    EXPECT_TRUE(bullet->getBody()->IsBullet());
    EXPECT_TRUE(bullet->isFixedRotation());

    // The capture has to exist before the setup call whose error it counts. The body is still made
    // without a shape, so callers need no null check for this case.
    engine::ScopedLogCapture log;
    RefPtr<PhysicsComponent> unnamed = PhysicsComponent::create();
    unnamed->setupWithDictionary({});
    EXPECT_EQ(log.assertionCount(), 1u) << "a missing Shape is one data error";
    EXPECT_NE(unnamed->getBody(), nullptr);
}

TEST_F(PhysicsComponentSetup, StaticBodyIsPlacedInWorldSpaceAndNeverMoved) {
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 50);
    scene->addChild(parent);
    engine::Node* node = engine::Node::create();
    node->setPosition(10, 10);
    node->setRotation(90);
    PhysicsComponent* wall = PhysicsComponent::create("Box", b2_staticBody, true);
    node->addComponent(wall);
    // The component was added while the node had no parent, so the parent's offset can count only
    // from here on: 100 + 10 = 110 px and 50 + 10 = 60 px, or 0.55 m and 0.3 m.
    parent->addChild(node);
    EXPECT_NEAR(wall->getBody()->GetPosition().x * 200, 110, 1e-3);
    EXPECT_NEAR(wall->getBody()->GetPosition().y * 200, 60, 1e-3);
    EXPECT_NEAR(wall->getBody()->GetAngle(), -1.5707963f, 1e-5);
    physics.step(0.05f);
    // The node keeps its position relative to its parent; writing the body's world position back
    // would give (110, 60).
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.25f)) << "the shape's anchor point";
}

TEST_F(PhysicsComponentSetup, DynamicBodyOwnsItsNodePosition) {
    PhysicsComponent* unit = addBody({100, 100}, {2, 1});
    unit->setLinearVelocity({1, -1});
    // 1 m/s for 0.05 s is 0.05 m, or 10 px on each axis. After the component is disabled, the same
    // step would lead to 120 if it still reached the node.
    physics.step(0.05f);
    EXPECT_NEAR(unit->getOwner()->getPositionX(), 110, 0.01);
    EXPECT_NEAR(unit->getOwner()->getPositionY(), 90, 0.01);
    EXPECT_EQ(unit->getOwner()->getRotation(), 0) << "fixed rotation";
    unit->setEnabled(false);
    physics.step(0.05f);
    EXPECT_NEAR(unit->getOwner()->getPositionX(), 110, 0.01) << "a disabled component moves no node";
}
