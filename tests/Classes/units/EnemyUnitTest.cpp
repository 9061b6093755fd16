#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/units/BrainTestSupport.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "units/AnimationComponent.h"
#include "units/TargetNode.h"

using namespace ww;
using braintest::BrainTest;
using engine::Node;
using engine::VariantMap;
using engine::Vec2;

namespace {

class EnemyUnitTest : public BrainTest {
protected:
    Node* partOnLineOf(Node* unit) const {
        return wall->getPartAtLine(field->getLineNumber(unit->getPositionY()));
    }
    static Node* weaponTargetNode(Node* unit) {
        Target* target = weaponOf(unit)->getTarget();
        return target ? target->getNode() : nullptr;
    }
    // A body of its own that touches nothing yet: a partner for touch notices.
    Node* addEnemyOfTheMonsters(Vec2 position) {
        Node* node = Node::create();
        node->setContentSize({40, 40});
        node->setPosition(position);
        node->addComponent(HealthComponent::create(50));
        node->addComponent(TeamComponent::create(TeamComponent::PLAYER_TEAM, true));
        node->addComponent(PhysicsComponent::create("Zombie", b2_staticBody, true));
        objects->addChild(node);
        return node;
    }
    static PhysicsComponent* bodyOf(Node* node) { return findComponent<PhysicsComponent>(node); }
};

// A ranged unit far from the wall walks to a spot 0.76 to 0.855 of its range right of the wall's
// front (or MinRange when larger), whatever the seed; within 1.1 x range it attacks at once.
TEST_F(EnemyUnitTest, RangedUnitStopsWithinItsRangeOrAttacksAtOnce) {
    struct Case {
        const char* name;
        float minRange;
        float low, high;
    };
    const Case cases[] = {{"range 200", 0, 152, 171}, {"MinRange 250 wins", 250, 250, 250}};
    for (const Case& c : cases) {
        for (long seed = 0; seed < 200; ++seed) {
            seedRandom(seed);
            Node* unit = nullptr;
            addMonster({{900, yOnLine(2)}, {}, 200, c.minRange}, &unit);
            const Vec2 goal = walkGoal(unit);
            const float distance = goal.x - wallFront(unit->getPositionY());
            ASSERT_GE(distance, c.low - 0.01f) << c.name << " seed " << seed;
            ASSERT_LE(distance, c.high + 0.01f) << c.name << " seed " << seed;
            EXPECT_EQ(weaponTargetNode(unit), nullptr);
            unit->removeFromParent();
        }
    }
    Node* near = nullptr;
    const float y = yOnLine(3);
    addMonster({{wallFront(y) + 219, y}, {}, 200}, &near);
    EXPECT_EQ(weaponTargetNode(near), partOnLineOf(near));
    EXPECT_FALSE(movementOf(near)->isMoving());
}

// A contact fighter walks left; touching the wall part (two fixtures, two touch notices) it
// attacks it until the last fixture stops touching, not the first.
TEST_F(EnemyUnitTest, ContactFighterAttacksWhatItTouchesCountedPerPartner) {
    Node* unit = nullptr;
    EnemyUnit* brain = addMonster({{700, yOnLine(1)}, {}, 0}, &unit);
    EXPECT_TRUE(movementOf(unit)->isMoving());
    EXPECT_EQ(movementOf(unit)->getTarget(), nullptr);
    EXPECT_EQ(movementOf(unit)->getDirection(), Vec2(-1, 0));

    Node* part = partOnLineOf(unit);
    PhysicsComponent* partBody = bodyOf(part);
    ASSERT_NE(partBody, nullptr);
    brain->onEnterCollision(bodyOf(unit), partBody);
    brain->onEnterCollision(bodyOf(unit), partBody);  // the second fixture
    EXPECT_EQ(weaponTargetNode(unit), part);
    EXPECT_FALSE(movementOf(unit)->isMoving());
    brain->onLeaveCollision(bodyOf(unit), partBody);
    EXPECT_EQ(brain->getTouchedNodes(), std::vector<Node*>{part});
    brain->onLeaveCollision(bodyOf(unit), partBody);
    EXPECT_TRUE(brain->getTouchedNodes().empty());
    // The next cycle without a touch sends it walking again.
    brain->onAttackCompleted(weaponOf(unit), false);
    EXPECT_TRUE(movementOf(unit)->isMoving());
}

TEST_F(EnemyUnitTest, AttacksTheFirstTouchedThenTheNextOnceItDies) {
    Node* unit = nullptr;
    EnemyUnit* brain = addMonster({{700, yOnLine(1)}, {}, 0}, &unit);
    Node* first = addEnemyOfTheMonsters({650, yOnLine(1)});
    Node* second = addEnemyOfTheMonsters({660, yOnLine(1)});
    brain->onEnterCollision(bodyOf(unit), bodyOf(first));
    brain->onEnterCollision(bodyOf(unit), bodyOf(second));
    EXPECT_EQ(weaponTargetNode(unit), first);
    findComponent<HealthComponent>(first)->setHealth(0);
    brain->resolveState();
    EXPECT_EQ(weaponTargetNode(unit), second);
    EXPECT_EQ(brain->getTouchedNodes(), std::vector<Node*>{second});
}

// Bodies without health (projectiles, decorations) are not touched targets.
TEST_F(EnemyUnitTest, TouchesOfBodiesWithoutHealthAreIgnored) {
    Node* unit = nullptr;
    EnemyUnit* brain = addMonster({{700, yOnLine(1)}, {}, 0}, &unit);
    Node* rock = Node::create();
    rock->addComponent(PhysicsComponent::create("Zombie", b2_staticBody, true));
    objects->addChild(rock);
    brain->onEnterCollision(bodyOf(unit), bodyOf(rock));
    EXPECT_TRUE(brain->getTouchedNodes().empty());
    EXPECT_TRUE(movementOf(unit)->isMoving());
}

// A completed walk with an empty path (a ranged unit at its firing spot) used to erase from an
// empty list; a completed walk that was not to the first point must not drop it either.
TEST_F(EnemyUnitTest, CompletedWalkDropsThePathPointOnlyWhenItWalkedThere) {
    Node* unit = nullptr;
    EnemyUnit* brain = addMonster({{900, yOnLine(2)}, {}, 200}, &unit);
    ASSERT_TRUE(brain->getPath().empty());
    brain->onFinishMovement(true);  // walked to its firing spot: nothing to drop
    EXPECT_TRUE(brain->getPath().empty());

    const Vec2 point(600, unit->getPositionY());
    brain->setPath({point});
    brain->resolveState();  // walks to the point
    EXPECT_NEAR(walkGoal(unit).x, 600, 0.01f);
    brain->onFinishMovement(true);
    EXPECT_TRUE(brain->getPath().empty());
}

// Physics leaves a unit's height a fraction off its path point: within half a pixel a teleporter
// walks along its line; further off it teleports.
TEST_F(EnemyUnitTest, PathPointsWithinHalfAPixelAreWalkedOthersTeleported) {
    struct Case {
        float dy;
        bool walks;
    };
    for (const Case& c : {Case{0.3f, true}, Case{-0.45f, true}, Case{0.0f, true}, Case{40.0f, false}}) {
        Node* unit = nullptr;
        EnemyUnit* brain =
            addMonster({{900, yOnLine(2)}, {{"Behavior", "STAND_AND_CAST"}}, -1, 0, true}, &unit);
        brain->setPath({Vec2(700, unit->getPositionY() + c.dy)});
        brain->resolveState();
        if (c.walks) {
            EXPECT_NEAR(walkGoal(unit).x, 700, 0.01f) << c.dy;
            EXPECT_NEAR(unit->getPositionX(), 900, 0.01f) << c.dy;
        } else {
            EXPECT_NEAR(unit->getPositionX(), 700, 0.01f) << c.dy;  // teleported, path point used
        }
        unit->removeFromParent();
    }
}

// Teleporting casters wait two whole wall-clock seconds between teleports: notices inside that
// time schedule one re-check, not one each; a clock set back counts as time enough.
TEST_F(EnemyUnitTest, TeleporterRechecksOnceAndAClockSetBackDoesNotStopIt) {
    engine::ManualClock clock(1'000'000);
    engine::ScopedClock installed(clock);
    Node* unit = nullptr;
    EnemyUnit* brain =
        addMonster({{900, yOnLine(2)}, {{"Behavior", "TELEPORT_AND_CAST"}}, -1, 0, true}, &unit);
    brain->setPath({});
    brain->resolveState();  // teleports now (the last teleport was long ago)
    const Vec2 first = unit->getPosition();
    EXPECT_NE(first, Vec2(900, yOnLine(2)));
    EXPECT_GT(first.x, wall->getBoundingBox().getMaxX() + EnemyUnit::TELEPORT_WALL_MARGIN);

    clock.advance(1);
    for (int i = 0; i < 5; ++i) brain->resolveState();
    EXPECT_LT(unit->getPosition().distance(first), 0.5f);
    EXPECT_EQ(unit->getNumberOfRunningActions(), 1u);
    seconds(1.4f);  // the re-check after 1 + 0.3 s: still inside the two seconds on the clock
    EXPECT_LT(unit->getPosition().distance(first), 0.5f);

    clock.setNow(999'000);  // set back: the gap is negative and counts as elapsed
    brain->resolveState();
    EXPECT_GT(unit->getPosition().distance(first), 1);
}

// Death takes health away but keeps the controller: nothing is decided any more.
TEST_F(EnemyUnitTest, NothingIsDecidedOnceHealthIsGone) {
    Node* unit = nullptr;
    EnemyUnit* brain = addMonster({{900, yOnLine(2)}, {}, 0}, &unit);
    movementOf(unit)->stopMovement(false);
    findComponent<HealthComponent>(unit)->setHealth(0);
    unit->removeComponent(MovementComponent::COMPONENT_NAME);
    brain->setPath({Vec2(500, unit->getPositionY())});
    brain->resolveState();
    EXPECT_EQ(brain->getPath().size(), 1u);
    unit->removeComponent(HealthComponent::COMPONENT_NAME);
    brain->resolveState();  // no health at all: the same
    EXPECT_EQ(weaponTargetNode(unit), nullptr);
}

// A removed brain leaves the body's collision listening, the walk and the weapon.
TEST_F(EnemyUnitTest, RemovedBrainLeavesEveryListening) {
    Node* unit = nullptr;
    engine::RefPtr<EnemyUnit> brain(addMonster({{900, yOnLine(2)}, {}, 0}, &unit));
    ASSERT_EQ(bodyOf(unit)->getCollisionListener(), brain.get());
    unit->removeComponent(UnitController::COMPONENT_NAME);
    EXPECT_EQ(bodyOf(unit)->getCollisionListener(), nullptr);
    for (MovementListener* listener : movementOf(unit)->getListeners()) EXPECT_NE(listener, brain.get());
    for (WeaponListener* listener : weaponOf(unit)->getListeners()) EXPECT_NE(listener, brain.get());
    movementOf(unit)->stopMovement(true);  // no call into the removed brain
}

// Small creatures never stay on the first line: with "SwitchLines" the plan leaves it, without
// it the creature is moved at once; with no room at all (right by the wall) it is moved too.
TEST_F(EnemyUnitTest, SmallCreatureNeverStaysOnTheFirstLine) {
    struct Case {
        const char* name;
        float x;
        bool switchLines;
    };
    const Case cases[] = {
        {"switching", 900, true}, {"not switching", 900, false}, {"by the wall", 300, true}};
    for (const Case& c : cases) {
        for (long seed = 0; seed < 30; ++seed) {
            seedRandom(seed);
            Node* unit = nullptr;
            VariantMap brainData{{"SwitchLines", c.switchLines}};
            EnemyUnit* brain = addMonster({{c.x, yOnLine(0)}, brainData, 0, 0, false, 40}, &unit);
            const float finalY = brain->getPath().empty() ? unit->getPositionY() : brain->getPath().back().y;
            EXPECT_GE(field->getLineNumber(finalY), 1) << c.name << " seed " << seed;
            unit->removeFromParent();
        }
    }
}

// With too few lines to choose from (one line, or two for a small creature that must leave the
// first) planning ends at once and the unit stays where it is; with two the only other line is
// the one picked.
TEST_F(EnemyUnitTest, TooFewLinesEndThePlanningAtOnce) {
    for (int lines : {1, 2}) {
        field->setLinesCount(lines);
        for (bool switchLines : {true, false}) {
            Node* unit = nullptr;
            VariantMap brainData{{"SwitchLines", switchLines}, {"LineSwitchChance", 1.0f}};
            EnemyUnit* brain =
                addMonster({{900, yOnLine(0)}, brainData, 0, 0, false, lines == 1 ? 40.0f : 120.0f}, &unit);
            if (lines == 1) {
                EXPECT_TRUE(brain->getPath().empty());
                EXPECT_EQ(field->getLineNumber(unit->getPositionY()), 0);
            } else if (switchLines) {
                ASSERT_GE(brain->getPath().size(), 2u);  // to the only other line first
                EXPECT_EQ(field->getLineNumber(brain->getPath()[1].y), 1);
            }
            unit->removeFromParent();
        }
    }
}

TEST_F(EnemyUnitTest, UnknownBehaviorIsReportedAndGoesForTheWall) {
    engine::ScopedLogCapture capture;
    EnemyUnit* brain = EnemyUnit::create();
    brain->setupWithDictionary({{"Behavior", "DANCE"}});
    EXPECT_EQ(brain->getBehavior(), EnemyUnitBehavior::GO_AND_ATTACK);
    EXPECT_TRUE(capture.contains("stringToBehavior"));
}

// Invalid content: going for the wall without a weapon, teleporting without a teleport.
TEST_F(EnemyUnitTest, MissingWeaponOrTeleportIsReported) {
    struct Case {
        const char* behavior;
        const char* message;
    };
    for (const Case& c : {Case{"GO_AND_ATTACK", "resolveAttackOrMoveToTarget"},
                          Case{"TELEPORT_AND_CAST", "resolveRandomTeleport"}}) {
        engine::ScopedLogCapture capture;
        Node* unit = nullptr;
        EnemyUnit* brain = addMonster({{900, yOnLine(2)}, {{"Behavior", c.behavior}}}, &unit);
        brain->setPath({});
        brain->resolveState();
        EXPECT_TRUE(capture.contains(c.message)) << c.behavior;
        unit->removeFromParent();
    }
}

TEST_F(EnemyUnitTest, EnemiesNearestByBodiesOrPositionsAndRandomNoneWithoutEnemies) {
    Node* unit = nullptr;
    EnemyUnit* brain = addMonster({{700, yOnLine(2)}, {}, 0}, &unit);
    EXPECT_EQ(brain->findRandomEnemy(), nullptr);
    EXPECT_EQ(brain->findNearestEnemy(true), nullptr);
    Node* far = addEnemyOfTheMonsters({300, yOnLine(2)});
    Node* near = addEnemyOfTheMonsters({600, yOnLine(2)});
    EXPECT_EQ(brain->findNearestEnemy(true), near);
    EXPECT_EQ(brain->findNearestEnemy(false), near);
    near->removeFromParent();
    EXPECT_EQ(brain->findRandomEnemy(), far);
}

// Stopping the battle disables the brain first: the stop's own notice decides nothing.
TEST_F(EnemyUnitTest, StopBattleDisablesThenStops) {
    Node* unit = nullptr;
    EnemyUnit* brain = addMonster({{700, yOnLine(1)}, {}, 0}, &unit);
    ASSERT_TRUE(movementOf(unit)->isMoving());
    brain->stopBattle();
    EXPECT_FALSE(brain->isEnabled());
    EXPECT_FALSE(movementOf(unit)->isMoving());
    brain->onEnterCollision(bodyOf(unit), bodyOf(partOnLineOf(unit)));
    EXPECT_EQ(weaponTargetNode(unit), nullptr);
}

// A skeleton monster with a one-second "Appear".
const char* const APPEARING_JSON = R"({
  "skeleton": {"width": 60, "height": 120},
  "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {"default": {"body": {"body": {"y": 60, "width": 60, "height": 120}}}},
  "animations": {
    "Appear": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}},
    "Stand": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}}
  }
})";

// The first decision waits for "Appear"; an appear cut short (replaced, cleared) counts as done.
TEST_F(EnemyUnitTest, FirstDecisionWaitsForTheAppearWhichMayEndEarly) {
    for (bool cutShort : {false, true}) {
        auto* unit = engine::SkeletonAnimation::create(
            engine::SkeletonData::createFromJson(APPEARING_JSON, nullptr, 1, "appearing"));
        unit->setPosition({700, yOnLine(1)});
        unit->addComponent(NodeLinkComponent::create());
        unit->addComponent(AnimationComponent::create());
        unit->addComponent(HealthComponent::create(100));
        unit->addComponent(TeamComponent::create(TeamComponent::ENEMIES_TEAM, true));
        unit->addComponent(MovementComponent::create(100));
        unit->addComponent(PhysicsComponent::create("Zombie", b2_dynamicBody, true));
        unit->addComponent(WeaponComponent::create());
        unit->addComponent(EnemyUnit::create());
        objects->addChild(unit);
        EXPECT_FALSE(movementOf(unit)->isMoving()) << cutShort;
        if (cutShort)
            findComponent<AnimationComponent>(unit)->stopAnimations(AnimationComponent::APPEAR_TRACK);
        else
            seconds(1.1f);
        EXPECT_TRUE(movementOf(unit)->isMoving()) << cutShort;
        EXPECT_EQ(findComponent<AnimationComponent>(unit)->getAnimationListener("Appear"), nullptr)
            << cutShort;
        unit->removeFromParent();
    }
}

}  // namespace
