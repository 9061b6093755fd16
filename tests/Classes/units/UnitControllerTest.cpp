/*
 * Checks the controller that passes commands and questions on to a unit's other components. One
 * test calls it on a unit that has none of them, the other decides which units count as small
 * creatures.
 */
#include <gtest/gtest.h>

#include "Classes/units/UnitsTestSupport.h"
#include "combat/Spell.h"
#include "entity/InfoComponent.h"
#include "units/TargetPosition.h"
#include "units/UnitController.h"

using namespace ww;

namespace {

using UnitControllerTest = unitstest::SceneTest;

// A unit whose living components are gone (a corpse) or were never there: every call is safe
// and answers none, false or -1.
TEST_F(UnitControllerTest, EveryCallIsSafeWithoutTheComponentsItDrives) {
    engine::Node* unit = engine::Node::create();
    UnitController* controller = UnitController::create();
    unit->addComponent(controller);
    scene->addChild(unit);
    controller->moveInDirection({-1, 0});
    controller->moveToPosition({10, 10});
    controller->stopMovement();
    controller->attackTarget(TargetPosition::create({1, 1}));
    controller->stopAttack();
    controller->setCollisionListener(nullptr);
    controller->castSpell(nullptr, nullptr);
    controller->switchWeapon();
    controller->addHealthListener(nullptr);
    controller->addMovementListener(nullptr);
    controller->addWeaponListener(nullptr);
    EXPECT_FALSE(controller->hasTarget());
    EXPECT_EQ(controller->getCurrentWeapon(), nullptr);
    EXPECT_FALSE(controller->hitTest({0, 0}));
    EXPECT_EQ(controller->getTeamNumber(), -1);
    EXPECT_FALSE(controller->canCastSpell(nullptr));
    EXPECT_TRUE(controller->getAllSpells().empty());
    EXPECT_FALSE(controller->isCasting());
    EXPECT_FALSE(controller->equipWeapon(nullptr));
    EXPECT_FALSE(controller->hasSecondaryWeapon());
    EXPECT_EQ(controller->getLinePosition(), -1);
    EXPECT_EQ(controller->findNearestEnemy(true), nullptr);
    EXPECT_EQ(controller->findRandomEnemy(), nullptr);
    // Comes last because it leaves the controller disabled, and the calls above are meant to run
    // before that.
    controller->stopBattle();
    EXPECT_FALSE(controller->isEnabled());
}

// Lower than 90 px, or marked small in its info: a small creature.
TEST_F(UnitControllerTest, SmallCreaturesByHeightOrInfo) {
    struct Case {
        float height;
        bool markedSmall;
        bool small;
    };
    // The limit is strict: a height of 89 is small and 90 is not. The third case is 120 high, so
    // the mark in its info must win over the height.
    for (const Case& c : {Case{89, false, true}, Case{90, false, false}, Case{120, true, true}}) {
        engine::Node* unit = engine::Node::create();
        // The height comes from the content size; the width is the same in all cases and plays no
        // part.
        unit->setContentSize({40, c.height});
        if (c.markedSmall) {
            InfoComponent* info = InfoComponent::create();
            unit->addComponent(info);
            // Cases without the mark get no info component at all, so the controller must also
            // cope with its absence.
            info->addValue(true, UnitController::IS_SMALL_KEY);
        }
        UnitController* controller = UnitController::create();
        unit->addComponent(controller);
        EXPECT_EQ(controller->isSmallCreature(), c.small) << c.height;
    }
}

}  // namespace
