#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/physics/PhysicsTestWorld.h"
#include "Classes/units/UnitsTestSupport.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsSystem.h"
#include "units/AnimationComponent.h"
#include "units/LinesGeometry.h"

namespace unitstest {

// A running scene at 60 fps whose frames also step the physics world (200 px/m, the test shapes
// of the physics tests: "Box" is 40 x 40).
class PhysicsSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        physics().stopSimulation();
        physics().destroyBodies();
        physics().setPtmRatio(200);
        ww::GB2ShapeCache::getInstance().reset();
        ww::GB2ShapeCache::getInstance().addShapesWithDictionary(ww::testing::testShapeFile());
        physics().startSimulation();
    }
    void TearDown() override {
        physics().stopSimulation();
        physics().destroyBodies();
        ww::GB2ShapeCache::getInstance().reset();
        SceneTest::TearDown();
    }
    static ww::PhysicsSystem& physics() { return ww::PhysicsSystem::getInstance(); }

    // A skeleton unit in the scene with an animation component and a dynamic "Box" body.
    engine::SkeletonAnimation* addUnit(engine::Vec2 position,
                                       engine::SkeletonData* data = unitSkeletonData()) {
        engine::SkeletonAnimation* unit = engine::SkeletonAnimation::create(data);
        unit->addComponent(ww::NodeLinkComponent::create());
        unit->addComponent(ww::AnimationComponent::create());
        unit->addComponent(ww::PhysicsComponent::create("Box", b2_dynamicBody, true));
        unit->setPosition(position);
        scene->addChild(unit);
        return unit;
    }
};

// Six lines of 100 px from y = 0, registered under "BattleField" as the battlefield would be.
class LinesStandIn : public engine::Node, public ww::LinesGeometry {
public:
    static LinesStandIn* create() { return engine::makeAutoreleased<LinesStandIn>(); }
    int getLinesCount() const override { return 6; }
    float getLineHeight() const override { return 100; }
    float getLineYPosition(int line) const override { return 100.0f * static_cast<float>(line); }
    int getLineNumber(float y) const override { return static_cast<int>(std::floor(y / 100)); }
};

}  // namespace unitstest
