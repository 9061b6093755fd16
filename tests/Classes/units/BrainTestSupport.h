#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Classes/battle/BattleTestSupport.h"
#include "app/GameRegistry.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "base/Variant.h"
#include "battle/BattleField.h"
#include "battle/Wall.h"
#include "battle/WallPart.h"
#include "combat/WeaponComponent.h"
#include "entity/Attribute.h"
#include "entity/NodeLinkComponent.h"
#include "entity/TagComponent.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsSystem.h"
#include "units/EnemyUnit.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"
#include "units/PerspectiveHandlerComponent.h"
#include "units/TeamComponent.h"
#include "units/TeleportComponent.h"

namespace braintest {

// The shipped battlefield "Cave" and wall, tagged as the battle scene tags them, with an objects
// node of the design size that monsters are added to. Frames do not step physics unless asked.
class BrainTest : public battletest::SceneFixture {
protected:
    static constexpr float WALL_X = 220;

    void SetUp() override {
        SceneFixture::SetUp();
        ww::TagManager::getInstance().clear();
        ww::TeamComponent::reset();
        ww::seedRandom(1);
        ww::GameRegistry::registerComponents();
        ww::GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");
        physics().startSimulation();
        field = ww::BattleField::loadField("Cave");
        ASSERT_NE(field, nullptr);
        field->setAnchorPoint({0, 0});
        field->setPosition({0, 0});
        scene->addChild(field);
        tag(field.get(), ww::BattleField::BATTLE_FIELD_TAG);
        objects = engine::Node::create();
        objects->setContentSize({engine::Director::DESIGN_WIDTH, engine::Director::DESIGN_HEIGHT});
        scene->addChild(objects);
        wall = ww::Wall::createWallFromLayout();
        ASSERT_NE(wall, nullptr);
        wall->setAnchorPoint({0.5f, 0});
        wall->setPosition({WALL_X, field->getGroundBox().getMinY()});
        objects->addChild(wall);
        tag(wall.get(), ww::Wall::TAG);
    }
    void TearDown() override {
        wall = nullptr;
        field = nullptr;
        SceneFixture::TearDown();
        physics().stopSimulation();
        physics().destroyBodies();
        ww::TeamComponent::reset();
        ww::TagManager::getInstance().clear();
    }
    static ww::PhysicsSystem& physics() { return ww::PhysicsSystem::getInstance(); }
    static void tag(engine::Node* node, const char* name) {
        node->addComponent(ww::TagComponent::create(name));
    }

    // The y of a height inside a line.
    float yOnLine(int line, float share = 0.5f) const {
        return field->getLineYPosition(line) + share * field->getLineHeight();
    }
    // The wall's front where a unit at height y meets it.
    float wallFront(float y) const {
        return field->getConvertedPosition({wall->getBoundingBox().getMinX(), y}).x;
    }

    struct MonsterSpec {
        engine::Vec2 position;
        engine::VariantMap brain;  // the EnemyUnit's dictionary
        float range = -1;          // weapon "Range"; negative: no weapon
        float minRange = 0;
        bool teleport = false;
        float height = 120;  // below 90 it is a small creature
    };

    // A monster of team 2 with health, a 100 px/s walk, a "Zombie" body, perspective and the
    // brain (added last, so it sees every sibling when it enters).
    ww::EnemyUnit* addMonster(const MonsterSpec& spec, engine::Node** nodeOut = nullptr) {
        engine::Node* unit = engine::Node::create();
        unit->setContentSize({60, spec.height});
        unit->setAnchorPoint({0.5f, 0});
        unit->setPosition(spec.position);
        unit->addComponent(ww::NodeLinkComponent::create());
        unit->addComponent(ww::HealthComponent::create(100));
        unit->addComponent(ww::TeamComponent::create(ww::TeamComponent::ENEMIES_TEAM, true));
        ww::MovementComponent* movement = ww::MovementComponent::create(100);
        unit->addComponent(movement);
        unit->addComponent(ww::PhysicsComponent::create("Zombie", b2_dynamicBody, true));
        unit->addComponent(ww::PerspectiveHandlerComponent::create(true));
        if (spec.range >= 0) {
            ww::WeaponComponent* weapon = ww::WeaponComponent::create();
            unit->addComponent(weapon);
            weapon->getAttribute("Range")->setBaseValue(spec.range);
            weapon->setMinRange(spec.minRange);
        }
        if (spec.teleport) unit->addComponent(ww::TeleportComponent::create());
        ww::EnemyUnit* brain = ww::EnemyUnit::create();
        brain->setupWithDictionary(spec.brain);
        unit->addComponent(brain);
        objects->addChild(unit);
        if (nodeOut) *nodeOut = unit;
        return brain;
    }
    static ww::MovementComponent* movementOf(engine::Node* unit) {
        return ww::findComponent<ww::MovementComponent>(unit);
    }
    static ww::WeaponComponent* weaponOf(engine::Node* unit) {
        return ww::findComponent<ww::WeaponComponent>(unit);
    }
    // Where the unit is walking to, in its parent's space.
    engine::Vec2 walkGoal(engine::Node* unit) const {
        ww::Target* target = movementOf(unit)->getTarget();
        return target ? objects->convertToNodeSpace(target->getPosition()) : engine::Vec2(-1, -1);
    }

    engine::RefPtr<ww::BattleField> field;
    engine::RefPtr<ww::Wall> wall;
    engine::Node* objects = nullptr;
};

}  // namespace braintest
