/*
 * Checks explosions, zones, mines, barrels, grenades, auras and drains with small prefabs built in
 * code, so the expected numbers follow from the keys given here. The usual path is prefabOf, then
 * make, which instantiates the node, gives it a team and effects and adds it to the scene, then
 * launch with a target and a sender. Results are read from the monsters' health, the recorded
 * shakes and whether the projectile's node still has a parent. Explosions act within launch, while
 * the others need steps or collision calls. Nodes that may leave the scene are held by RefPtr
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "Classes/combat/CombatTestSupport.h"
#include "app/GameEvents.h"
#include "base/Log.h"
#include "battle/BattleField.h"
#include "combat/AnimationProjectile.h"
#include "combat/AuraProjectile.h"
#include "combat/BarrelProjectile.h"
#include "combat/DamageEffect.h"
#include "combat/EffectsComponent.h"
#include "combat/ExplosionProjectile.h"
#include "combat/GrenadeProjectile.h"
#include "combat/GroundAreaProjectile.h"
#include "combat/KnockBackEffect.h"
#include "combat/LifeDrainProjectile.h"
#include "combat/MineProjectile.h"
#include "combat/SelfExplosionProjectile.h"
#include "combat/StaticAreaProjectile.h"
#include "entity/InfoComponent.h"
#include "entity/MultiplierModifier.h"
#include "entity/Prefab.h"
#include "entity/SummandModifier.h"
#include "physics/PhysicsComponent.h"
#include "support/TestNames.h"
#include "units/DeathComponent.h"
#include "units/HealthComponent.h"
#include "units/KnockbackAction.h"
#include "units/MovementComponent.h"
#include "units/PerspectiveHandlerComponent.h"
#include "units/TargetNode.h"
#include "units/TargetPosition.h"

using namespace ww;
using engine::VariantMap;

namespace {

constexpr float HEALTH = 100;
// A tenth of HEALTH, so a unit survives the few hits a test gives it and keeps its HealthComponent
// for healthOf.
constexpr float HIT = 10;
// Lies to the right of the sender at x 100, which decides what counts as beyond the blast in the
// fling test.
const engine::Vec2 CENTRE{400, 250};

// Damping is the share of the strength lost at the full radius: 0 hits equally hard everywhere,
// 0.5 falls to half at the edge.
VariantMap explosionKeys(float radius, float damping) {
    return VariantMap{{"Radius", radius}, {"Damping", damping}};
}

// A projectile prefab of `type` with its keys; `physics` gives it a 40 x 40 box.
Prefab* prefabOf(const char* type, VariantMap keys, bool physics = false, VariantMap extra = {}) {
    VariantMap entry{{"Renderer", VariantMap{{"Type", "Node"}}}, {type, std::move(keys)}};
    if (physics) entry["Physics"] = VariantMap{{"Shape", "Box"}};
    // Merged last, so an entry in extra replaces a renderer, projectile or box already set under
    // the same key.
    for (auto& [key, value] : extra) entry[key] = value;
    return Prefab::create(entry);
}

// Monsters on a battlefield of six 100 px lines from y = 0; projectiles of the player's team.
class AreaProjectileTest : public combattest::CombatTest {
protected:
    // The sender carries an EffectsComponent because blasts and auras read their splash radius and
    // aura extension from its attributes. The shake handler captures this fixture, so TearDown has
    // to reset it before the fixture is destroyed.
    void SetUp() override {
        CombatTest::SetUp();
        field = BattleField::create();
        engine::Node* ground = engine::Node::create();
        ground->setContentSize({1200, 600});
        field->setGround(ground);
        field->addChild(ground);
        scene->addChild(field);
        TagManager::getInstance().registerObject(GameTags::BATTLE_FIELD, field);
        sender = engine::Node::create();
        sender->addComponent(NodeLinkComponent::create());
        sender->addComponent(EffectsComponent::create());
        sender->setPosition({100, 50});
        scene->addChild(sender);
        // A second hold besides the scene's, so the sender outlives its removal from the scene.
        heldSender = sender;
        ExplosionProjectile::setShakeHandler([this](float amplitude, float rotation, float duration) {
            shakes.push_back({amplitude, rotation, duration});
        });
    }
    void TearDown() override {
        ExplosionProjectile::resetShakeHandler();
        CombatTest::TearDown();
    }

    // The default mask 0x3f sets six bits, one for each line of the field, so line filtering does
    // not interfere unless a test asks for it. The node is also kept in monsters, which lets a
    // test read its health after it left the scene.
    engine::Node* addMonster(engine::Vec2 position, int team = TeamComponent::ENEMIES_TEAM,
                             std::uint32_t lines = 0x3f) {
        engine::Node* monster = engine::Node::create();
        monster->setPosition(position);
        monster->addComponent(NodeLinkComponent::create());
        monster->addComponent(HealthComponent::create(HEALTH));
        monster->addComponent(EffectsComponent::create());
        monster->addComponent(TeamComponent::create(team, false));
        PhysicsComponent* body = PhysicsComponent::create("Box", b2_dynamicBody, true);
        body->setCollisionFilter({team, lines});
        monster->addComponent(body);
        scene->addChild(monster);
        monsters.emplace_back(monster);
        return monster;
    }
    // Works on living units only: dying removes the HealthComponent, as the self-explosion test
    // shows, and there would be nothing to ask.
    static float healthOf(engine::Node* monster) {
        return findComponent<HealthComponent>(monster)->getHealth();
    }
    static PhysicsComponent* bodyOf(engine::Node* node) { return findComponent<PhysicsComponent>(node); }

    // The team goes on the node before the scene gets it. A damage of 0 attaches no effect, for
    // tests that bring their own or expect none. The scene owns the result, and a prefab of
    // another class than T gives null.
    template <class T>
    T* make(Prefab* prefab, float damage = HIT, int team = TeamComponent::PLAYER_TEAM) {
        engine::Node* node = prefab->instantiate();
        node->addComponent(TeamComponent::create(team, false));
        auto* projectile = findComponent<Projectile>(node);
        if (damage > 0)
            projectile->addEffects(
                {engine::RefPtr<Effect>(DamageEffect::create(damage, DamageType::Physical))});
        scene->addChild(node);
        return dynamic_cast<T*>(projectile);
    }
    // The damage is dealt inside launch, so callers compare healths straight afterwards without a
    // step.
    ExplosionProjectile* explode(VariantMap keys, engine::Vec2 at = CENTRE) {
        auto* blast = make<ExplosionProjectile>(prefabOf("ExplosionProjectile", std::move(keys)));
        blast->launch(TargetPosition::create(at), sender);
        return blast;
    }

    BattleField* field = nullptr;
    engine::Node* sender = nullptr;
    engine::RefPtr<engine::Node> heldSender;
    std::vector<engine::RefPtr<engine::Node>> monsters;
    std::vector<std::tuple<float, float, float>> shakes;
};

// A plain skeleton whose "start" lasts 0.5 s and that has no "explode".
inline const char* const DRAIN_JSON_FOR_BLASTS = R"({
  "skeleton": {"width": 20, "height": 20},
  "bones": [{"name": "root"}],
  "animations": {"start": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 0}]}}}}
})";

// --- explosions ---

struct FalloffCase {
    const char* description;
    engine::Vec2 offset;  // of a 40 x 40 body from the centre
    float multiplier;
};

class ExplosionFalloffTest : public AreaProjectileTest, public ::testing::WithParamInterface<FalloffCase> {};

// The multiplier is 1 - damping * d / R, with d / R held at 1 at most. At offset 47 the near edge
// is 20 + 2 closer, so d = 25 and 1 - 0.5 * 25 / 50 = 0.75. At 72, d = 50 gives 0.5. In the corner
// case d is about 70, beyond the radius, but the body still reaches into the blast's square box
// and gets the minimum of 0.5.
TEST_P(ExplosionFalloffTest, DamageFallsOffWithTheBodysDistance) {
    engine::Node* monster = addMonster(CENTRE + GetParam().offset);
    explode(explosionKeys(50, 0.5f));
    EXPECT_NEAR(healthOf(monster), HEALTH - HIT * GetParam().multiplier, 0.15f);
}

// Distances are to the body's shape (the box's near edge and its 2 px skin; 0 inside it).
INSTANTIATE_TEST_SUITE_P(Explosion, ExplosionFalloffTest,
                         ::testing::Values(FalloffCase{"inside", {0, 0}, 1},
                                           FalloffCase{"at 25", {47, 0}, 0.75f},
                                           FalloffCase{"at 50", {72, 0}, 0.5f},
                                           FalloffCase{"at 70 across the corner", {69.5f, 69.5f}, 0.5f}),
                         [](const auto& info) { return testsupport::testNameOf(info.param.description); });

// The ally stands in the very centre and is spared for its team alone. The other unit's near edge
// is 120 - 22 = 98 away, past the box's half width of 50.
TEST_F(AreaProjectileTest, ExplosionSparesItsOwnTeamAndUnitsOutsideItsBox) {
    engine::Node* ally = addMonster(CENTRE, TeamComponent::PLAYER_TEAM);
    engine::Node* far = addMonster(CENTRE + engine::Vec2(120, 0));
    explode(explosionKeys(50, 0.5f));
    EXPECT_FLOAT_EQ(healthOf(ally), HEALTH);
    EXPECT_FLOAT_EQ(healthOf(far), HEALTH);
}

// The modifier adds half to the radius: 50 * 1.5 = 75. At offset 80 the near edge is about 58
// away, so an unwidened blast of 50 would miss the unit. Without the skin d is 60 and the
// multiplier 1 - 0.5 * 60 / 75 = 0.6; the skin makes it 0.613, which is 0.13 health off and within
// the tolerance.
TEST_F(AreaProjectileTest, SplashRadiusWidensTheBoxAndTheFalloff) {
    findComponent<EffectsComponent>(sender)
        ->getOrCreateAttribute(ExplosionProjectile::SPLASH_RADIUS)
        ->addModifier(MultiplierModifier::create(0.5f));
    engine::Node* reached = addMonster(CENTRE + engine::Vec2(80, 0));   // d 60 of R 75
    engine::Node* outside = addMonster(CENTRE + engine::Vec2(130, 0));  // well beyond 75
    explode(explosionKeys(50, 0.5f));
    EXPECT_NEAR(healthOf(reached), HEALTH - HIT * 0.6f, 0.15f);
    EXPECT_FLOAT_EQ(healthOf(outside), HEALTH);
}

TEST_F(AreaProjectileTest, HalfMultiplierAppliesChanceEffectsAboutHalfTheTimeAtHalfValue) {
    int applied = 0;
    float lost = 0;
    for (int i = 0; i < 2000; ++i) {
        engine::Node* monster = addMonster(CENTRE + engine::Vec2(69.5f, 69.5f));  // d 70: m 0.5
        // The blast is made without damage, so the chance effect added below is its only effect
        // and the sole cause of lost health.
        auto* blast = make<ExplosionProjectile>(prefabOf("ExplosionProjectile", explosionKeys(50, 0.5f)), 0);
        DamageEffect* damage = DamageEffect::create(HIT, DamageType::Physical);
        // With a chance of 1 the effect would apply every time at full strength, so each miss
        // comes from the multiplier of 0.5 alone.
        damage->setChance(1);
        blast->addEffects({engine::RefPtr<Effect>(damage)});
        blast->launch(TargetPosition::create(CENTRE), sender);
        if (healthOf(monster) < HEALTH) {
            ++applied;
            lost = HEALTH - healthOf(monster);
        }
        monster->removeFromParent();
    }
    // With a probability of 0.5, 2000 trials have a mean of 1000 and a standard deviation of about
    // 22, so a margin of 80 is some 3.6 deviations and seldom fails by chance. When the effect
    // does apply, its value is halved too: 10 * 0.5 = 5.
    EXPECT_NEAR(applied, 1000, 80);
    EXPECT_NEAR(lost, HIT * 0.5f, 0.15f);
}

// The keys lack a Radius, so both the distance and the radius are 0 and a plain d / R would be 0 /
// 0. The blast still has to deal the full 10, and the missing size is logged exactly once.
TEST_F(AreaProjectileTest, ZeroSizedExplosionIsReportedAndHitsWhatItLiesInAtFullStrength) {
    engine::Node* monster = addMonster(CENTRE);
    engine::ScopedLogCapture capture;
    explode(VariantMap{{"Damping", 0.5f}});
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_FLOAT_EQ(healthOf(monster), HEALTH - HIT);  // no NaN multiplier
}

TEST_F(AreaProjectileTest, ShakeStrengthShakesAndOnlyStrongBlastsFlingMarkedUnitsBeyondThem) {
    struct Case {
        float strength;
        bool flings;
    };
    for (const Case& c : {Case{0.05f, false}, Case{0.3f, true}}) {
        SCOPED_TRACE(c.strength);
        shakes.clear();
        engine::Node* right = addMonster(CENTRE + engine::Vec2(45, 0));
        engine::Node* left = addMonster(CENTRE - engine::Vec2(45, 0));
        // Both units carry the mark, so if the left one stays it is because of its side and not a
        // missing key. The sender is at x 100, so the right unit is beyond the blast and the left
        // one in front of it.
        for (engine::Node* unit : {right, left}) {
            InfoComponent* info = InfoComponent::create();
            info->addValue(true, ExplosionProjectile::FLIGHT_ON_EXPLOSION);
            unit->addComponent(info);
        }
        VariantMap keys = explosionKeys(50, 0.5f);
        keys["ShakeStrength"] = c.strength;
        explode(keys);
        ASSERT_EQ(shakes.size(), 1u);
        // For a strength of 0.3 the handler gets an amplitude of 14.5, a rotation of 1.05 and a
        // duration of 0.36. The weak 0.05 shakes as well, with 10.75, 0.675 and 0.31, but flings
        // nobody.
        EXPECT_NEAR(std::get<0>(shakes[0]), 15 * c.strength + 10, 1e-4);
        EXPECT_NEAR(std::get<1>(shakes[0]), 1.5f * c.strength + 0.6f, 1e-4);
        EXPECT_NEAR(std::get<2>(shakes[0]), 0.2f * c.strength + 0.3f, 1e-4);
        auto* fling = dynamic_cast<KnockbackAction*>(right->getActionByTag(KnockbackAction::KNOCKBACK_TAG));
        EXPECT_EQ(fling != nullptr, c.flings);
        if (fling) {
            // For 0.3 the base is 75 * 0.65 * 0.75, about 36.6. The distance is random between 0.8
            // and 1.2 of that, roughly 29.2 to 43.9, so only the bounds are tested.
            const float base = 75 * (0.5f * c.strength + 0.5f) * 0.75f;
            EXPECT_GE(fling->getDistance(), 0.8f * base - 0.1f);
            EXPECT_LE(fling->getDistance(), 1.2f * base + 0.1f);
        }
        EXPECT_EQ(left->getActionByTag(KnockbackAction::KNOCKBACK_TAG), nullptr);
        right->removeFromParent();
        left->removeFromParent();
    }
}

// The target at the origin is far away, so the damage to the victim shows that the blast goes off
// at its sender. The victim is 30 away, within the radius of 50, and with no damping takes the
// full 10. The bomber's death picks the blast's own animation and takes away its HealthComponent.
TEST_F(AreaProjectileTest, SelfExplosionBlastsAtItsSenderWhichDies) {
    engine::Node* bomber = addMonster({600, 50});
    bomber->addComponent(DeathComponent::create());
    engine::Node* victim = addMonster({630, 50}, TeamComponent::PLAYER_TEAM);
    auto* blast = make<SelfExplosionProjectile>(prefabOf("SelfExplosionProjectile", explosionKeys(50, 0)),
                                                HIT, TeamComponent::ENEMIES_TEAM);
    blast->launch(TargetPosition::create({0, 0}), bomber);
    EXPECT_FLOAT_EQ(healthOf(victim), HEALTH - HIT);
    EXPECT_EQ(findComponent<DeathComponent>(bomber)->getDeathAnimationName(),
              SelfExplosionProjectile::DEATH_ANIMATION);
    EXPECT_EQ(bomber->getComponent(HealthComponent::COMPONENT_NAME), nullptr);  // died
}

TEST_F(AreaProjectileTest, SelfExplosionWithoutASenderGoes) {
    auto* blast = make<SelfExplosionProjectile>(prefabOf("SelfExplosionProjectile", explosionKeys(50, 0)));
    // Held before the launch, since that removes the node and could destroy it before the check.
    engine::RefPtr<engine::Node> node(blast->getOwner());
    blast->launch(TargetPosition::create({300, 50}), nullptr);
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(AreaProjectileTest, BlastLeftOnTheGroundMovesIntoTheCommonMarksAndFades) {
    engine::Node* marks = engine::Node::create();
    marks->setPosition({50, 20});
    scene->addChild(marks);
    TagManager::getInstance().registerObject(GameTags::COMMON_GROUND_EFFECTS, marks);
    engine::Node* node = combattest::makeSkeleton(DRAIN_JSON_FOR_BLASTS, "blast");
    // Put together by hand instead of through make, because the blast needs a skeleton node to
    // play its animation on. The component joins the node before its keys are read.
    auto* blast = ExplosionProjectile::create();
    node->addComponent(blast);
    VariantMap keys = explosionKeys(50, 0);
    keys["Animation"] = "start";
    keys["LeaveOnGround"] = true;
    blast->setupWithDictionary(keys);
    scene->addChild(node);
    engine::RefPtr<engine::Node> held(node);
    blast->launch(TargetPosition::create({300, 100}), sender);
    // The animation lasts 0.5 s: at 0.3 s the blast is still in the scene, at 0.6 s it has moved
    // to the marks. These stand at (50, 20), so (300, 100) becomes (250, 80) in their space and
    // the blast does not jump on screen.
    step(0.3f);
    EXPECT_EQ(node->getParent(), scene.get());
    step(0.3f);
    ASSERT_EQ(node->getParent(), marks);
    EXPECT_EQ(node->getPosition(), (engine::Vec2{250, 80}));  // the same world point
    EXPECT_GT(node->getNumberOfRunningActions(), 0u);         // fading out
}

// The skeleton has just "start", so no end of "explode" could ever come to remove the node. The
// blast must therefore go within launch, with one logged assertion, instead of staying in the
// scene for good.
TEST_F(AreaProjectileTest, BlastWhoseSkeletonLacksTheAnimationIsReportedAndGoes) {
    engine::Node* node = combattest::makeSkeleton(DRAIN_JSON_FOR_BLASTS, "blast");
    auto* blast = ExplosionProjectile::create();
    node->addComponent(blast);
    VariantMap keys = explosionKeys(50, 0);
    keys["Animation"] = "explode";
    blast->setupWithDictionary(keys);
    scene->addChild(node);
    engine::RefPtr<engine::Node> held(node);
    engine::ScopedLogCapture capture;
    blast->launch(TargetPosition::create({300, 100}), sender);
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_EQ(node->getParent(), nullptr);
}

// A strength of 20 pushes by 50, or 2.5 per unit. A running knock-back of 80 is farther and stays,
// while one of 30 gives way. Units with no health left and units on a static body, as wall parts
// have, are not moved at all.
TEST_F(AreaProjectileTest, KnockBackEffectPushesOnlyLivingMovableUnitsNotAlreadyFlyingFarther) {
    struct Case {
        const char* description;
        float strength;
        float runningDistance;  // 0: none running
        bool dead;
        bool wallPart;
        float expected;  // 0: not moved by this effect
    };
    const Case cases[] = {
        {"strength 20 moves by 50", 20, 0, false, false, 50},
        {"a farther knock-back stays", 20, 80, false, false, 80},
        {"a shorter one is replaced", 20, 30, false, false, 50},
        {"a dead unit stays", 20, 0, true, false, 0},
        {"a wall part stays", 20, 0, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        engine::Node* unit = addMonster({600, 50});
        if (c.wallPart) {
            // The body is exchanged for a static one, which is what makes this unit a wall part in
            // the eyes of the effect.
            unit->removeComponent(unit->getComponent(PhysicsComponent::COMPONENT_NAME));
            unit->addComponent(PhysicsComponent::create("Box", b2_staticBody, true));
        }
        if (c.runningDistance > 0) unit->runAction(KnockbackAction::create(c.runningDistance, 1));
        if (c.dead) findComponent<HealthComponent>(unit)->setHealth(0);
        engine::RefPtr<Effect> effect(KnockBackEffect::create(c.strength));
        // Given straight to the unit's EffectsComponent, so no projectile, team or distance takes
        // part in the result.
        findComponent<EffectsComponent>(unit)->addDurationEffect(effect.get());
        auto* running = dynamic_cast<KnockbackAction*>(unit->getActionByTag(KnockbackAction::KNOCKBACK_TAG));
        if (c.expected > 0) {
            ASSERT_NE(running, nullptr);
            EXPECT_FLOAT_EQ(running->getDistance(), c.expected);
        } else {
            EXPECT_EQ(running, nullptr);
        }
        unit->removeFromParent();
    }
}

// --- zones ---

class ZoneTest : public AreaProjectileTest {
protected:
    // The zone's 40 x 40 box stands at y 50 and covers y 30 to 70, so it lies in the first line
    // alone and has the lines mask 0x01.
    StaticAreaProjectile* zone(float duration = 6) {
        auto* area = make<StaticAreaProjectile>(
            prefabOf("StaticAreaProjectile", VariantMap{{"Duration", duration}}, true));
        area->launch(TargetPosition::create({400, 50}), sender);
        return area;
    }
};

TEST_F(ZoneTest, UnitOfTwoTouchingFixturesStaysAffectedUntilTheLastLeaves) {
    StaticAreaProjectile* area = zone();
    // Far from the zone at x 400, so the physics reports no contacts of its own and the counts
    // come from the direct calls alone.
    engine::Node* unit = addMonster({1000, 50});
    // Two enters stand for two fixtures of one body. The zone has to count them, because with a
    // plain set the first leave would already drop a unit that still touches it.
    area->onEnterCollision(nullptr, bodyOf(unit));
    area->onEnterCollision(nullptr, bodyOf(unit));
    area->onLeaveCollision(nullptr, bodyOf(unit));
    EXPECT_TRUE(area->isAffecting(unit));
    area->onLeaveCollision(nullptr, bodyOf(unit));
    EXPECT_FALSE(area->isAffecting(unit));
    EXPECT_EQ(area->getTouchingCount(), 0u);
}

TEST_F(ZoneTest, LeavingItsLinesDropsTheEffectsWithinACheckAndComingBackRestoresThem) {
    StaticAreaProjectile* area = zone();
    EXPECT_EQ(area->getLinesMask(), 0x01u);
    engine::Node* unit = addMonster({1000, 50});
    area->onEnterCollision(nullptr, bodyOf(unit));
    ASSERT_TRUE(area->isAffecting(unit));
    // The contact itself goes on, and just the unit's line changes to the second one. No collision
    // call reports that, so the zone finds out at its periodic check; the extra frame makes sure
    // the interval has passed.
    bodyOf(unit)->setLinesMask(0x02);
    step(StaticAreaProjectile::CHECK_INTERVAL + FRAME);
    EXPECT_FALSE(area->isAffecting(unit));
    bodyOf(unit)->setLinesMask(0x01);
    step(StaticAreaProjectile::CHECK_INTERVAL + FRAME);
    EXPECT_TRUE(area->isAffecting(unit));
}

TEST_F(ZoneTest, UnitDyingInsideLeavesBothListsAndTheZoneEndsCleanly) {
    StaticAreaProjectile* area = zone(0.5f);
    engine::RefPtr<engine::Node> node(area->getOwner());
    engine::Node* unit = addMonster({400, 50});
    // Here the unit stands inside the zone, and two frames let the physics report the contact.
    step(2 * FRAME);
    ASSERT_EQ(area->getTouchingCount(), 1u);
    unit->removeFromParent();
    // Drops the test's own reference as well, so the zone must cope with a unit that may be
    // destroyed without a leave call. The unit pointer must not be used from here on.
    monsters.clear();
    step(StaticAreaProjectile::CHECK_INTERVAL + FRAME);
    EXPECT_EQ(area->getTouchingCount(), 0u);
    EXPECT_EQ(area->getAffectedCount(), 0u);
    step(0.5f);
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(ZoneTest, LinesAreClampedToTheField) {
    struct Case {
        float minY, maxY;
        std::uint32_t mask;
    };
    for (const Case& c :
         {Case{-80, 50, 0x01}, Case{450, 900, 0x30}, Case{-200, -100, 0x01}, Case{150, 250, 0x06}}) {
        SCOPED_TRACE(c.minY);
        EXPECT_EQ(StaticAreaProjectile::linesMaskOf(c.minY, c.maxY), c.mask);
    }
}

TEST_F(ZoneTest, MineReleasesOneHitObjectForTwoUnitsAndNoneForAnArrow) {
    engine::Node* ground = field->getGround();
    TagManager::getInstance().registerObject(GameTags::GROUND, ground);
    Prefab* blast = prefabOf("ExplosionProjectile", explosionKeys(100, 0));
    // The blast's keys carry no damage of their own, so the 10 that each unit loses comes from the
    // effects the mine hands on to its hit object.
    VariantMap keys{{"HitObject", blast->getComponentsInfo()}};
    auto* mine = make<MineProjectile>(prefabOf("MineProjectile", keys, true));
    mine->launch(TargetPosition::create({400, 50}), sender);
    // The arrow has a body but no health, team or link component, so it must not set the mine off.
    engine::Node* arrow = engine::Node::create();
    arrow->addComponent(PhysicsComponent::create("Box", b2_dynamicBody, true));
    scene->addChild(arrow);
    mine->onEnterCollision(nullptr, bodyOf(arrow));
    EXPECT_FALSE(mine->isTriggered());
    engine::Node* first = addMonster({400, 50});
    engine::Node* second = addMonster({420, 50});
    mine->onEnterCollision(nullptr, bodyOf(first));
    // The second contact comes in the same frame as the first. If it released another blast, both
    // units would be down to 80 instead of 90.
    mine->onEnterCollision(nullptr, bodyOf(second));
    EXPECT_FLOAT_EQ(healthOf(first), HEALTH - HIT);  // one blast, not two
    EXPECT_FLOAT_EQ(healthOf(second), HEALTH - HIT);
}

// The wall covers x 200 to 300, so its middle is 250. A sender left of it gets the zone's left
// edge pushed out to 250, and a sender on the right gets the right edge pulled back to 200
// although it aims at 600. The box is 40 wide, so the centres end up near 270 and 180.
TEST_F(ZoneTest, GroundZonesStayOnTheFarSideOfTheWall) {
    TagManager::getInstance().registerObject(GameTags::GROUND, field->getGround());
    engine::Node* wall = engine::Node::create();
    wall->setPosition({200, 0});
    wall->setContentSize({100, 600});
    scene->addChild(wall);
    TagManager::getInstance().registerObject(GameTags::WALL, wall);
    struct Case {
        const char* description;
        float senderX, aimX;
        bool keepsRightOf;  // else keeps left of
        float edge;
    };
    const Case cases[] = {
        {"hero's zone right of the wall's middle", 100, 200, true, 250},
        {"monster's zone left of the wall's edge", 1000, 600, false, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        sender->setPosition({c.senderX, 50});
        auto* area =
            make<GroundAreaProjectile>(prefabOf("GroundAreaProjectile", VariantMap{{"Duration", 1}}, true));
        area->launch(TargetPosition::create({c.aimX, 50}), sender);
        const engine::Rect box = bodyOf(area->getOwner())->getBoundingBox();
        if (c.keepsRightOf)
            EXPECT_NEAR(box.getMinX(), c.edge, 1);
        else
            EXPECT_NEAR(box.getMaxX(), c.edge, 1);
        EXPECT_GE(box.getMinY(), 0);
        // Removed after each case, so the next zone is measured in a scene without the previous
        // one.
        area->getOwner()->removeFromParent();
    }
}

// The sender's side of the wall decides where a ground zone may lie, so without a sender there is
// no valid place and the zone removes itself.
TEST_F(ZoneTest, GroundZoneWithoutASenderGoes) {
    auto* area = make<GroundAreaProjectile>(prefabOf("GroundAreaProjectile", VariantMap{}, true));
    engine::RefPtr<engine::Node> node(area->getOwner());
    area->launch(TargetPosition::create({400, 50}), nullptr);
    EXPECT_EQ(node->getParent(), nullptr);
}

// --- barrels ---

class BarrelTest : public AreaProjectileTest {
protected:
    // The barrel carries no damage, as these tests look only at when it explodes. The scene gets
    // its size before the launch, because the roll is expected to end END_MARGIN short of x 1200.
    // The node is held in a member, so the barrel can still be asked after it has left the scene.
    BarrelProjectile* roll() {
        Prefab* blast = prefabOf("ExplosionProjectile", explosionKeys(50, 0));
        VariantMap extra{{"Movement", VariantMap{{"Speed", 800}}}, {"PerspectiveHandler", VariantMap{}}};
        auto* barrel = make<BarrelProjectile>(
            prefabOf("BarrelProjectile", VariantMap{{"HitObject", blast->getComponentsInfo()}}, true, extra),
            0);
        scene->setContentSize({1200, 600});
        barrel->launch(TargetPosition::create({600, 50}), sender);
        node = barrel->getOwner();
        return barrel;
    }
    engine::RefPtr<engine::Node> node;
};

TEST_F(BarrelTest, UntouchedBarrelExplodesAtTheEndOfItsRoll) {
    BarrelProjectile* barrel = roll();
    engine::Vec2 last;
    // The limit of 300 frames ends the loop even if the barrel never goes. The position is taken
    // before each step, since the last step removes the node; at 60 frames a second and a speed of
    // 800 that is at most 13.3 px behind, within the margin of 15.
    for (int i = 0; i < 300 && node->getParent(); ++i) {
        last = node->getPosition();
        step(FRAME);
    }
    EXPECT_TRUE(barrel->hasExploded());
    EXPECT_NEAR(last.x, 1200 - BarrelProjectile::END_MARGIN, 15);
}

TEST_F(BarrelTest, TouchExplodesItOneSecondLaterOnce) {
    BarrelProjectile* barrel = roll();
    // Outside the scene's width, so the direct call below is the only touch.
    engine::Node* unit = addMonster({2000, 50});
    barrel->onEnterCollision(nullptr, bodyOf(unit));
    // The fuse is one second: at 0.9 s the barrel is whole, at 1.05 s it has exploded.
    step(0.9f);
    EXPECT_FALSE(barrel->hasExploded());
    step(0.15f);
    EXPECT_TRUE(barrel->hasExploded());
    EXPECT_EQ(node->getParent(), nullptr);
    barrel->onFinishMovement(true);  // a late roll end changes nothing
}

// A stopped movement is not the end of the roll, so it must not set off the blast the way a
// finished one does.
TEST_F(BarrelTest, StoppedRollDoesNotExplode) {
    BarrelProjectile* barrel = roll();
    findComponent<MovementComponent>(node.get())->stopMovement(true);
    EXPECT_FALSE(barrel->hasExploded());
}

// --- grenades ---

TEST_F(AreaProjectileTest, GrenadeBouncesAtTheTableHeights) {
    // The flight's progress runs from 0 to 1 in three bounces that meet at 0.7 and 0.9, each lower
    // than the one before. A thousand samples per bounce come close enough to its top for the
    // tolerance of one percent.
    struct Case {
        float from, to, peak;
    };
    for (const Case& c : {Case{0, 0.7f, 100}, Case{0.7f, 0.9f, 30}, Case{0.9f, 1, 8}}) {
        float peak = 0;
        for (int i = 0; i < 1000; ++i)
            peak = std::max(peak, GrenadeProjectile::heightAt(c.from + (c.to - c.from) * i / 1000));
        EXPECT_NEAR(peak, c.peak, c.peak * 0.01f);
    }
    EXPECT_FLOAT_EQ(GrenadeProjectile::heightAt(1), 0);
}

TEST_F(AreaProjectileTest, GrenadeOver700LandsAfterASecondAndExplodesAt1_7) {
    Prefab* blast = prefabOf("ExplosionProjectile", explosionKeys(50, 0));
    auto* grenade = make<GrenadeProjectile>(
        prefabOf("GrenadeProjectile", VariantMap{{"HitObject", blast->getComponentsInfo()}}));
    engine::RefPtr<engine::Node> node(grenade->getOwner());
    engine::Node* unit = addMonster({800, 50});
    grenade->launch(TargetPosition::create({800, 50}), sender);  // from (100, 50)
    EXPECT_FLOAT_EQ(grenade->getFlightTime(), 1);
    // The way from x 100 to 800 is 700 px and takes 1 s. The steps add up to 0.98 s, still flying,
    // 1.03 s, landed, 1.63 s, not yet exploded, and 1.73 s, past the explosion at 1.7 s.
    step(0.98f);
    EXPECT_TRUE(grenade->isFlying());
    step(0.05f);
    EXPECT_FALSE(grenade->isFlying());
    EXPECT_NEAR(node->getPosition().x, 800, 0.5f);
    step(0.6f);
    EXPECT_FLOAT_EQ(healthOf(unit), HEALTH);
    step(0.1f);
    EXPECT_FLOAT_EQ(healthOf(unit), HEALTH - HIT);
}

// The distance is 0 and so is the flight time, so dividing by it for the progress would give NaN
// as the height. The y check catches that, as a NaN position would not fail by itself.
TEST_F(AreaProjectileTest, GrenadeAtItsOwnMuzzleLandsAtOnce) {
    Prefab* blast = prefabOf("ExplosionProjectile", explosionKeys(50, 0));
    auto* grenade = make<GrenadeProjectile>(
        prefabOf("GrenadeProjectile", VariantMap{{"HitObject", blast->getComponentsInfo()}}));
    grenade->launch(TargetPosition::create({100, 50}), sender);
    EXPECT_FALSE(grenade->isFlying());
    EXPECT_FALSE(std::isnan(grenade->getOwner()->getPosition().y));
}

// --- auras ---

TEST_F(AreaProjectileTest, AuraFadesInHoldsAndGoesWithEffectsOnItsOwnCopies) {
    struct Case {
        float extend;  // 0: the sender has no AuraExtend
        float duration;
    };
    // The order of the cases matters: the modifier stays on the sender, so the case without an
    // extension has to run first. The extension is added to the duration, 10 + 5 = 15.
    for (const Case& c : {Case{0, 10}, Case{5, 15}}) {
        SCOPED_TRACE(c.duration);
        if (c.extend > 0)
            findComponent<EffectsComponent>(sender)
                ->getOrCreateAttribute(AuraProjectile::AURA_EXTEND)
                ->addModifier(SummandModifier::create(c.extend));
        engine::Node* unit = addMonster({600, 50});
        auto* aura = make<AuraProjectile>(prefabOf("AuraProjectile", VariantMap{{"Duration", 10}}), 0);
        DamageEffect* prototype = DamageEffect::create(1, DamageType::Physical);
        prototype->setDuration(2);
        aura->addEffects({engine::RefPtr<Effect>(prototype)});
        engine::RefPtr<engine::Node> node(aura->getOwner());
        aura->launch(TargetNode::create(unit), sender);
        // The prototype keeps its 2 s while the effect on the unit lasts as long as the aura,
        // which shows that the aura changes a copy and not the effect it was given.
        EXPECT_FLOAT_EQ(prototype->getDuration(), 2);
        const auto& running = findComponent<EffectsComponent>(unit)->getDurationEffects();
        ASSERT_EQ(running.size(), 1u);
        EXPECT_FLOAT_EQ(running[0]->getDuration(), c.duration);
        // Fading in and out take a tenth of the duration each. For 10 s the checks fall just after
        // 1 s, just before 9 s and just after 10 s; the frames added and taken away keep them
        // clear of the exact turning points.
        step(0.1f * c.duration + 2 * FRAME);
        EXPECT_EQ(node->getOpacity(), 255);
        step(0.8f * c.duration - 4 * FRAME);
        EXPECT_EQ(node->getOpacity(), 255);
        step(0.1f * c.duration + 4 * FRAME);
        EXPECT_EQ(node->getParent(), nullptr);
        unit->removeFromParent();
    }
}

// An aura follows a node, and a bare position has none, so the launch logs the error and removes
// the projectile at once.
TEST_F(AreaProjectileTest, AuraAtABarePositionIsReportedAndGoes) {
    auto* aura = make<AuraProjectile>(prefabOf("AuraProjectile", VariantMap{}));
    engine::RefPtr<engine::Node> node(aura->getOwner());
    engine::ScopedLogCapture capture;
    aura->launch(TargetPosition::create({300, 50}), sender);
    EXPECT_TRUE(capture.contains("Aura projectile can only be attached to node"));
    EXPECT_EQ(node->getParent(), nullptr);
}

// --- drains and animation projectiles ---

inline const char* const DRAIN_JSON = R"({
  "skeleton": {"width": 20, "height": 20},
  "bones": [{"name": "root"}],
  "events": {"Fire": {}},
  "animations": {
    "start": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 0}]}}},
    "fly": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 0}]}}},
    "release": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.6, "angle": 0}]}},
                "events": [{"time": 0.2, "name": "Fire"}, {"time": 0.4, "name": "Fire"}]}
  }
})";

TEST_F(AreaProjectileTest, DrainHitsWhenItsStartCompletesAndHomesInASecond) {
    engine::Node* unit = addMonster({600, 50});
    engine::Node* node = combattest::makeSkeleton(DRAIN_JSON, "drain");
    auto* drain = LifeDrainProjectile::create();
    node->addComponent(drain);
    drain->setupWithDictionary(VariantMap{{"StartAnimation", "start"}, {"FlightAnimation", "fly"}});
    drain->addEffects({engine::RefPtr<Effect>(DamageEffect::create(HIT, DamageType::Physical))});
    engine::RefPtr<engine::Node> held(node);
    scene->addChild(node);
    drain->launch(TargetNode::create(unit), sender);
    // The start animation lasts 0.5 s, so the unit is unhurt at 0.4 s and hit at 0.6 s. The flight
    // home takes another second, so after 1.6 s in all the drain has arrived and is gone.
    step(0.4f);
    EXPECT_FLOAT_EQ(healthOf(unit), HEALTH);
    step(0.2f);
    EXPECT_FLOAT_EQ(healthOf(unit), HEALTH - HIT);
    // Measured soon after the hit, while the drain is still near the unit, so the later check is
    // relative to the distance it had to fly.
    const float away = node->getPosition().x - sender->getPosition().x;
    step(0.9f);  // most of the curve flown, fading
    EXPECT_LT(node->getPosition().x - sender->getPosition().x, 0.2f * away);
    EXPECT_LT(node->getOpacity(), 255);
    step(0.1f);
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(AreaProjectileTest, AnimationProjectileReleasesAtEachEvent) {
    engine::Node* unit = addMonster({600, 50});
    Prefab* blast = prefabOf("ExplosionProjectile", explosionKeys(50, 0));
    engine::Node* node = combattest::makeSkeleton(DRAIN_JSON, "rune");
    auto* rune = AnimationProjectile::create();
    node->addComponent(rune);
    rune->setupWithDictionary(
        VariantMap{{"Animation", "release"}, {"SpawnObject", blast->getComponentsInfo()}});
    rune->addEffects({engine::RefPtr<Effect>(DamageEffect::create(HIT, DamageType::Physical))});
    engine::RefPtr<engine::Node> held(node);
    scene->addChild(node);
    rune->launch(TargetPosition::create({600, 50}), sender);
    // The release animation fires at 0.2 s and 0.4 s and ends at 0.6 s, so 0.8 s covers it whole.
    // Each event spawns a blast with the rune's own effects, and two undamped hits of 10 leave the
    // unit at 80.
    step(0.8f);
    EXPECT_FLOAT_EQ(healthOf(unit), HEALTH - 2 * HIT);
    EXPECT_EQ(node->getParent(), nullptr);
}

}  // namespace
