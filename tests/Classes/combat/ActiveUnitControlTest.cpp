/*
 * Drives an ActiveUnitControl with finger positions and checks what it makes the hero's movement,
 * weapon and casting components do. SetUp builds the scene, registers the tagged nodes and starts
 * the control last. Most tests then call its movement, attack and aiming handlers directly, while
 * one goes through the event dispatcher. A spell passes from addSpell to castSpell: Position and
 * Node spells wait for an aim, Self and Wall spells are cast at once, and the outcome is read from
 * the projectiles among the scene's children. The time scale and the dispatcher belong to
 * singletons, so the control has to be stopped after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/combat/CombatTestSupport.h"
#include "app/GameEvents.h"
#include "base/Log.h"
#include "battle/BattleField.h"
#include "battle/Wall.h"
#include "battle/WallPart.h"
#include "combat/ActiveUnitControl.h"
#include "combat/CastingComponent.h"
#include "combat/Projectile.h"
#include "combat/Spell.h"
#include "input/EventDispatcher.h"
#include "media/Sprite.h"
#include "physics/PhysicsComponent.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"

using namespace ww;
using engine::VariantList;
using engine::VariantMap;

namespace {

// A spell of that targeting type whose projectile stays a second (a volley with nothing to spawn).
VariantMap spellOf(const char* type) {
    // With no spawns and no launch of its own to make, the volley just stays in the scene, so a
    // test that does not step can count one projectile node per cast.
    const VariantMap projectile{
        {"Renderer", VariantMap{{"Type", "Node"}}},
        {"CloningProjectile", VariantMap{{"Projectile", VariantMap{}}, {"Spawns", VariantList{}}}}};
    return VariantMap{{"Name", std::string("Spell") + type},
                      {"Targeting", VariantMap{{"Type", type}}},
                      {"Projectile", projectile},
                      {"Levels", VariantList{VariantMap{}, VariantMap{{"Cooldown", 5.0f}}}}};
}

// Counts the starts of casts that the control passes on to its scene, which shows whether a
// gesture ended in a cast or merely in a refused aim.
struct SceneRecorder : CastingDelegate {
    void didStartSpellCasting() override { ++started; }
    void didFinishSpellCasting() override {}
    int started = 0;
};

// The battle's geometry: ground 1200 x 600 from the origin in six lines (the last at y 500), the
// wall's box x 180..260, the hero at (70, 185) with a walk, a weapon without magazine and spells.
class ActiveUnitControlTest : public combattest::CombatTest {
protected:
    // The order matters: the base SetUp comes first because the nodes below are added to its
    // scene, and control->start comes last, when the tagged nodes and the hero's three components
    // are in place.
    void SetUp() override {
        CombatTest::SetUp();
        unitstest::addTestSpriteFrame(Spell::DEFAULT_AIM_FRAME);
        field = BattleField::create();
        engine::Node* ground = engine::Node::create();
        ground->setContentSize({1200, 600});
        field->setGround(ground);
        field->addChild(ground);
        scene->addChild(field);
        marks = engine::Node::create();
        scene->addChild(marks);
        wall = Wall::create();
        wall->setContentSize({80, 400});
        wall->setPosition({180, 0});
        scene->addChild(wall);
        TagManager& tags = TagManager::getInstance();
        tags.registerObject(GameTags::BATTLE_FIELD, field);
        tags.registerObject(GameTags::GROUND, ground);
        tags.registerObject(GameTags::WALL, wall);
        tags.registerObject(GameTags::GROUND_EFFECTS, marks);

        hero = combattest::makeSkeleton(combattest::SHOOTER_JSON, "hero");
        hero->setPosition({70, 185});
        movement = MovementComponent::create(100);
        hero->addComponent(movement);
        weapon = WeaponComponent::create();
        hero->addComponent(weapon);
        casting = CastingComponent::create();
        hero->addComponent(casting);
        scene->addChild(hero);
        weapon->setupWithWeaponInfo(combattest::makeItem({}));
        control = ActiveUnitControl::create();
        control->start(&sceneRecorder, hero);
    }
    // Stopping takes the control out of the dispatcher and out of the hero's casting delegates, so
    // it happens while the hero still exists, before the base tears down. Two tests stop the
    // control themselves, so a second stop has to do no harm.
    void TearDown() override {
        control->stop();
        control = nullptr;
        CombatTest::TearDown();
    }
    // The charge of 10 exceeds the cooldown of 5 given in spellOf, so the returned spell can be
    // cast at once.
    Spell* addSpell(const char* type) {
        Spell* spell = Spell::create(spellOf(type), 1);
        spell->charge(10);
        casting->addSpell(spell);
        return spell;
    }
    engine::Node* addMonster(engine::Vec2 position) {
        engine::Node* monster = engine::Node::create();
        monster->setPosition(position);
        monster->addComponent(NodeLinkComponent::create());
        monster->addComponent(HealthComponent::create(100));
        PhysicsComponent* body = PhysicsComponent::create("Box", b2_dynamicBody, true);
        // The 1 is a mask of battle lines with just the first bit set, the line from y 0 to 100,
        // so a monster from here belongs at a y such as 50.
        body->setCollisionFilter({TeamComponent::ENEMIES_TEAM, 1});
        monster->addComponent(body);
        scene->addChild(monster);
        step(FRAME);
        return monster;
    }
    // Looks at direct children of the scene only. The pointers are borrowed from their nodes, so
    // use them before a step can remove those nodes.
    std::vector<Projectile*> projectiles() const {
        std::vector<Projectile*> found;
        for (engine::Node* child : scene->getChildren())
            if (auto* projectile = findComponent<Projectile>(child)) found.push_back(projectile);
        return found;
    }
    float timeScale() const { return engine::Director::getInstance().getTimeScale(); }

    BattleField* field = nullptr;
    engine::Node* marks = nullptr;
    Wall* wall = nullptr;
    engine::SkeletonAnimation* hero = nullptr;
    MovementComponent* movement = nullptr;
    WeaponComponent* weapon = nullptr;
    CastingComponent* casting = nullptr;
    engine::RefPtr<ActiveUnitControl> control;
    SceneRecorder sceneRecorder;
};

// The wall's right edge is 180 + 80 = 260, which leaves 1200 - 260 = 940 for attacks. Aiming
// already starts at the wall's middle, 180 + 40 = 220, and so is 980 wide. The upper limit for the
// hero is the base of the last line, 500, and not the ground's top at 600.
TEST_F(ActiveUnitControlTest, AreasComeFromTheGroundAndWallBoxes) {
    EXPECT_EQ(control->getAttackArea(), engine::Rect(260, 0, 940, 600));
    EXPECT_EQ(control->getAimingArea(), engine::Rect(220, 0, 980, 600));
    EXPECT_FLOAT_EQ(control->getMinY(), -13);
    EXPECT_FLOAT_EQ(control->getMaxY(), 500);
}

TEST_F(ActiveUnitControlTest, FingerLeftOfTheWallMovesTheHeroWithinItsLines) {
    EXPECT_FALSE(control->movementBegan({200, 300}));  // on the wall: not a move
    struct Case {
        float touchY, heroY;
    };
    // Touches that begin at 900 and -100 are clamped to getMaxY and getMinY, and x stays the
    // hero's 70 wherever the finger is.
    for (Case c : {Case{300, 300}, Case{900, 500}, Case{-100, -13}}) {
        SCOPED_TRACE(c.touchY);
        ASSERT_TRUE(control->movementBegan({50, c.touchY}));
        ASSERT_NE(movement->getTarget(), nullptr);
        EXPECT_EQ(movement->getTarget()->getPosition(), engine::Vec2(70, c.heroY));
    }
    control->movementBegan({50, 185});
    Target* before = movement->getTarget();
    control->movementMoved({50, 185 + 13 + 9});  // 9 units away: no new move
    EXPECT_EQ(movement->getTarget(), before);
    // A moved finger counts 13 lower than it is: 208 - 13 = 195, which is 10 away from the hero's
    // 185 and enough for a new target. The 207 above gives 194, only 9 away, and the old target
    // object stays.
    control->movementMoved({50, 185 + 13 + 10});
    EXPECT_EQ(movement->getTarget()->getPosition(), engine::Vec2(70, 195));
}

TEST_F(ActiveUnitControlTest, FingerOnTheFieldShootsWhereItIs) {
    EXPECT_FALSE(control->attackBegan({250, 300}));  // left of the attack area
    ASSERT_TRUE(control->attackBegan({600, 300}));
    EXPECT_TRUE(weapon->isAttacking());
    EXPECT_EQ(weapon->getTarget()->getPosition(), engine::Vec2(600, 300));
    control->attackMoved({700, 200});
    EXPECT_EQ(weapon->getTarget()->getPosition(), engine::Vec2(700, 200));
    control->attackEnded();
    EXPECT_FALSE(weapon->isAttacking());
}

// The other tests call the handlers directly; here the dispatcher proves that start registered the
// control and that stop removed it. A false result means that nobody claimed the touch.
TEST_F(ActiveUnitControlTest, TouchesReachTheHandlersThroughTheDispatcher) {
    engine::EventDispatcher& dispatcher = engine::EventDispatcher::getInstance();
    EXPECT_TRUE(dispatcher.dispatchTouchBegan({600, 300}));
    EXPECT_TRUE(weapon->isAttacking());
    dispatcher.dispatchTouchEnded({600, 300});
    EXPECT_FALSE(weapon->isAttacking());
    control->stop();
    EXPECT_FALSE(dispatcher.dispatchTouchBegan({600, 300}));
}

// The aiming area spans x 220 to 1200 and y 0 to 600. A touch must begin right of 220 to be taken,
// but y 900 is accepted and pulled to 600. Later positions are clamped on both axes, so (1500,
// -50) becomes (1200, 0), and the projectile gets that clamped point and not the raw release
// point.
TEST_F(ActiveUnitControlTest, PositionSpellAimsWithClampsAndRefusalsThenCasts) {
    Spell* spell = addSpell("Position");
    control->castSpell(spell);
    ASSERT_TRUE(control->isAiming());
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FALSE(control->aimingBegan({200, 300}));  // left of the aiming area
    EXPECT_FALSE(control->attackBegan({600, 300}));  // no shooting while aiming
    ASSERT_TRUE(control->aimingBegan({700, 900}));
    EXPECT_EQ(control->getAimSprite()->getParent(), marks);
    EXPECT_EQ(control->getAimSprite()->getPosition(), engine::Vec2(700, 600));  // clamped into the area
    EXPECT_FALSE(control->aimingBegan({800, 300}));                             // one aim at a time
    control->aimingMoved({1500, -50});
    EXPECT_EQ(control->getAimSprite()->getPosition(), engine::Vec2(1200, 0));
    control->aimingEnded({1500, -50});
    EXPECT_EQ(sceneRecorder.started, 1);
    EXPECT_FALSE(control->isAiming());  // the cast finished at once
    ASSERT_EQ(projectiles().size(), 1u);
    EXPECT_EQ(projectiles()[0]->getTarget()->getPosition(), engine::Vec2(1200, 0));
}

TEST_F(ActiveUnitControlTest, NodeSpellSlowsTheGameAndReleasedOverEmptyGroundKeepsAiming) {
    Spell* spell = addSpell("Node");
    control->castSpell(spell);
    EXPECT_FLOAT_EQ(timeScale(), 0.2f);
    ASSERT_TRUE(control->aimingBegan({700, 300}));
    control->aimingEnded({700, 300});
    EXPECT_TRUE(control->isAiming());
    EXPECT_FLOAT_EQ(timeScale(), 0.2f);
    EXPECT_TRUE(projectiles().empty());
    // A release over empty ground must not spend the spell: it stays ready, the slow motion goes
    // on, and the next aimingBegan is accepted.
    EXPECT_TRUE(spell->isReady());

    engine::Node* monster = addMonster({800, 50});
    ASSERT_TRUE(control->aimingBegan({700, 300}));
    // The finger is 5 units off the monster on both axes. The red sprite shows that a unit was
    // found, and its position is the unit's own (800, 50), so the cast targets the node and not
    // the touched point.
    control->aimingMoved({805, 55});
    EXPECT_EQ(control->getAimSprite()->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(control->getAimSprite()->getPosition(), engine::Vec2(800, 50));  // snapped to the unit
    control->aimingEnded({805, 55});
    EXPECT_FLOAT_EQ(timeScale(), 1);
    ASSERT_EQ(projectiles().size(), 1u);
    EXPECT_EQ(projectiles()[0]->getTarget()->getNode(), monster);
}

// The time scale sits in the Director singleton, so an aborted aim that left it at 0.2 would slow
// the rest of the game.
TEST_F(ActiveUnitControlTest, AbortingANodeSpellRestoresTheTimeScale) {
    control->castSpell(addSpell("Node"));
    control->abortCasting();
    EXPECT_FALSE(control->isAiming());
    EXPECT_FLOAT_EQ(timeScale(), 1);
}

// No step runs between the casts, so the Self projectile is still in the scene when the Wall spell
// adds three more, hence 1 + 3. Three parts still make one cast, so the scene hears of two starts
// in all.
TEST_F(ActiveUnitControlTest, SelfAndWallSpellsCastAtOnce) {
    control->castSpell(addSpell("Self"));
    ASSERT_EQ(projectiles().size(), 1u);
    EXPECT_EQ(projectiles()[0]->getTarget()->getNode(), hero);
    for (int i = 0; i < 3; ++i) {
        WallPart* part = WallPart::create();
        part->addComponent(NodeLinkComponent::create());
        part->setPosition({40, 100.0f + 100 * i});
        wall->addChild(part);
        // Adding the part as a child is not the whole job: it is also handed to the wall under
        // PART_MEMBER, the name for its parts.
        wall->onAssignLayoutMember(Wall::PART_MEMBER, part);
    }
    control->castSpell(addSpell("Wall"));
    EXPECT_EQ(projectiles().size(), 1u + 3u);  // one per wall part
    EXPECT_EQ(sceneRecorder.started, 2);
    EXPECT_FALSE(control->isAiming());
}

// Guards against a stopped control still being called by the casting component, which would leave
// a dangling delegate once the control is released.
TEST_F(ActiveUnitControlTest, StoppedControlIsNoLongerTheHerosCastingDelegate) {
    EXPECT_TRUE(casting->contains(control.get()));
    control->stop();
    EXPECT_FALSE(casting->contains(control.get()));
}

}  // namespace
