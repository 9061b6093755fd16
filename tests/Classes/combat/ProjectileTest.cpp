/*
 * Flies the projectile types through a running physics scene and checks whom they hurt, which
 * lines they can reach and when they leave. A test builds a prefab from dictionaries, usually has
 * make instantiate it with a team and one damage effect, launches it at a target and steps time;
 * the monsters' health then tells what was hit. The line mask can be read as soon as launch
 * returns. Projectiles take their own node out of the scene when done, so tests that look at the
 * node afterwards hold it in a RefPtr.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/combat/CombatTestSupport.h"
#include "app/GameEvents.h"
#include "base/Log.h"
#include "battle/BattleField.h"
#include "combat/BulletProjectile.h"
#include "combat/CloningProjectile.h"
#include "combat/DamageEffect.h"
#include "combat/InstantProjectile.h"
#include "combat/SkyFallProjectile.h"
#include "combat/StraightLineProjectile.h"
#include "entity/InfoComponent.h"
#include "entity/Prefab.h"
#include "physics/PhysicsComponent.h"
#include "support/TestNames.h"
#include "units/HealthComponent.h"
#include "units/TargetNode.h"
#include "units/TargetPosition.h"

using namespace ww;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

constexpr float HEALTH = 100;
constexpr float HIT = 10;

// A bullet prefab: a 40 x 40 box flying at `speed` with the projectile keys given.
Prefab* bulletPrefab(const char* type, VariantMap keys, float speed = 600) {
    // The type doubles as the dictionary key that selects the projectile class, with keys as its
    // settings.
    return Prefab::create(VariantMap{{"Renderer", VariantMap{{"Type", "Node"}}},
                                     {"Physics", VariantMap{{"Shape", "Box"}}},
                                     {"Movement", VariantMap{{"Speed", speed}}},
                                     {type, std::move(keys)}});
}

// Monsters, bullets and a battlefield of six 100 px lines from y = 0, in a running scene.
class ProjectileTest : public combattest::CombatTest {
protected:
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
        sender->setPosition({100, 50});
        scene->addChild(sender);
        // Second reference beside the scene's, so the sender outlives removal from the scene until
        // a test drops this too.
        heldSender = sender;
    }

    // An enemy with health on line 0 at `position`.
    engine::Node* addMonster(engine::Vec2 position, std::uint32_t lines = 1) {
        engine::Node* monster = engine::Node::create();
        monster->setPosition(position);
        monster->addComponent(NodeLinkComponent::create());
        monster->addComponent(HealthComponent::create(HEALTH));
        PhysicsComponent* body = PhysicsComponent::create("Box", b2_dynamicBody, true);
        body->setCollisionFilter({TeamComponent::ENEMIES_TEAM, lines});
        monster->addComponent(body);
        scene->addChild(monster);
        // Held so that health can still be read after a monster has left the scene.
        monsters.emplace_back(monster);
        return monster;
    }
    float healthOf(engine::Node* monster) const {
        return findComponent<HealthComponent>(monster)->getHealth();
    }
    int hurtMonsters() const {
        int hurt = 0;
        for (const auto& monster : monsters) hurt += healthOf(monster.get()) < HEALTH;
        return hurt;
    }

    // A projectile of the player's team carrying one hit of HIT damage, in the scene, not launched.
    template <class T = Projectile>
    T* make(Prefab* prefab) {
        engine::Node* node = prefab->instantiate();
        node->addComponent(TeamComponent::create(TeamComponent::PLAYER_TEAM, false));
        auto* projectile = findComponent<Projectile>(node);
        projectile->addEffects({engine::RefPtr<Effect>(DamageEffect::create(HIT, DamageType::Physical))});
        scene->addChild(node);
        // A prefab whose projectile is not a T gives nullptr here.
        return dynamic_cast<T*>(projectile);
    }
    int projectilesInScene() const {
        int count = 0;
        for (engine::Node* child : scene->getChildren()) count += findComponent<Projectile>(child) != nullptr;
        return count;
    }

    BattleField* field = nullptr;
    engine::Node* sender = nullptr;
    engine::RefPtr<engine::Node> heldSender;
    std::vector<engine::RefPtr<engine::Node>> monsters;
};

// One bullet against three monsters on the same spot; hurt is how many should lose health.
struct HitsCase {
    const char* description;
    VariantMap keys;
    int hurt;
};

class ProjectileHitsTest : public ProjectileTest, public ::testing::WithParamInterface<HitsCase> {};

TEST_P(ProjectileHitsTest, OverlappingMonstersInOneStep) {
    // The monsters are 300 px from the sender, 0.5 s at 600 px/s, and are touched in the same
    // step, which is where a hit limit could be overrun. Without keys the limit is two; Penetrate
    // overrides MaxHits, so all three are hurt.
    for (int i = 0; i < 3; ++i) addMonster({400, 50});
    auto* bullet = make(bulletPrefab("StraightLineProjectile", GetParam().keys));
    bullet->launch(TargetPosition::create({800, 50}), sender);
    step(1);
    EXPECT_EQ(hurtMonsters(), GetParam().hurt);
    for (const auto& monster : monsters)
        if (healthOf(monster.get()) < HEALTH)
            EXPECT_FLOAT_EQ(healthOf(monster.get()), HEALTH - HIT);  // once each
}

INSTANTIATE_TEST_SUITE_P(Projectile, ProjectileHitsTest,
                         ::testing::Values(HitsCase{"two hits", {}, 2},
                                           HitsCase{"one hit", {{"MaxHits", 1}}, 1},
                                           HitsCase{"penetrating", {{"Penetrate", true}, {"MaxHits", 1}}, 3}),
                         [](const auto& info) { return testsupport::testNameOf(info.param.description); });

TEST_F(ProjectileTest, NonPenetratingBulletFadesAndGoesAfterItsHits) {
    addMonster({400, 50});
    auto* bullet = make(bulletPrefab("StraightLineProjectile", {}));
    engine::RefPtr<engine::Node> node(bullet->getOwner());
    bullet->launch(TargetPosition::create({800, 50}), sender);
    // The monster is reached within 0.5 s and the target at 800 would take over 1.1 s, so a node
    // gone by 0.7 s was ended by the hit.
    step(0.7f);
    EXPECT_EQ(hurtMonsters(), 1);
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(ProjectileTest, AimedBulletPassesOtherMonstersToItsTarget) {
    engine::Node* near = addMonster({300, 50});
    engine::Node* middle = addMonster({450, 50});
    engine::Node* aimedAt = addMonster({600, 50});
    // Without Aimed the bullet would end at the first monster, as the test above shows. The target
    // is 500 px away, about 0.83 s of flight.
    auto* bullet = make(bulletPrefab("StraightLineProjectile", {{"Aimed", true}}));
    bullet->launch(TargetNode::create(aimedAt), sender);
    step(1.5f);
    EXPECT_FLOAT_EQ(healthOf(near), HEALTH);
    EXPECT_FLOAT_EQ(healthOf(middle), HEALTH);
    EXPECT_FLOAT_EQ(healthOf(aimedAt), HEALTH - HIT);
}

TEST_F(ProjectileTest, LinesMaskFromAttackAllTheSenderOrTheTargetLine) {
    struct Case {
        const char* description;
        bool attackAll;
        bool senderBody;
        float targetY;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {"attack all", true, true, 250, 0x3f},       // all six lines, whatever the sender's body
        {"sender's lines", false, true, 250, 0x10},  // the sender's own mask
        {"target line and neighbours", false, false, 250, 0x0e},
        {"bottom line has no lower neighbour", false, false, 50, 0x03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        engine::Node* shooter = engine::Node::create();
        shooter->setPosition({100, 50});
        scene->addChild(shooter);
        if (c.attackAll) {
            InfoComponent* info = InfoComponent::create();
            info->addValue(true, BulletProjectile::ATTACK_ALL);
            shooter->addComponent(info);
        }
        if (c.senderBody) {
            PhysicsComponent* body = PhysicsComponent::create("Box", b2_dynamicBody, true);
            body->setCollisionFilter({TeamComponent::PLAYER_TEAM, 0x10});
            shooter->addComponent(body);
        }
        auto* bullet = make<BulletProjectile>(bulletPrefab("StraightLineProjectile", {}));
        bullet->launch(TargetPosition::create({800, c.targetY}), shooter);
        EXPECT_EQ(bullet->getLinesMask(), c.mask);
        bullet->getOwner()->removeFromParent();
        shooter->removeFromParent();
    }
}

TEST_F(ProjectileTest, AttackAllBulletHitsUnitsOnEveryLine) {
    InfoComponent* info = InfoComponent::create();
    info->addValue(true, BulletProjectile::ATTACK_ALL);
    sender->addComponent(info);
    engine::Node* far = addMonster({400, 50}, 1u << 5);
    auto* bullet = make(bulletPrefab("StraightLineProjectile", {}));
    bullet->launch(TargetPosition::create({800, 50}), sender);
    step(1);
    EXPECT_FLOAT_EQ(healthOf(far), HEALTH - HIT);
}

TEST_F(ProjectileTest, HorizontalOnlyFliesStraightSidewaysWhateverTheTargetHeight) {
    // One target to the right and one to the left of the sender at x = 100, both 350 px higher. In
    // 0.3 s the bullet covers about 180 px, and y must stay at 50.
    for (float targetX : {800.0f, -300.0f}) {
        SCOPED_TRACE(targetX);
        auto* bullet = make(bulletPrefab("StraightLineProjectile", {{"HorizontalOnly", true}}));
        engine::RefPtr<engine::Node> node(bullet->getOwner());
        bullet->launch(TargetPosition::create({targetX, 400}), sender);
        step(0.3f);
        EXPECT_NEAR(node->getPosition().y, 50, 0.01);
        EXPECT_GT(std::abs(node->getPosition().x - 100), 50);
        EXPECT_EQ(node->getPosition().x > 100, targetX > 100);
        node->removeFromParent();
    }
}

TEST_F(ProjectileTest, SkyFallStartsUpTheAngleAndLeavesAMarkFor130Seconds) {
    engine::Node* marks = engine::Node::create();
    scene->addChild(marks);
    TagManager::getInstance().registerObject(GameTags::COMMON_GROUND_EFFECTS, marks);
    const VariantMap mark{{"Renderer", VariantMap{{"Type", "Node"}}}};
    auto* meteor = make<SkyFallProjectile>(bulletPrefab(
        "SkyFallProjectile", {{"Angle", 60.0f}, {"Penetrate", true}, {"GroundHit", mark}}, 2000));
    engine::RefPtr<engine::Node> node(meteor->getOwner());
    engine::Node* monster = addMonster({500, 250}, 1u << 2);
    const engine::Vec2 target(500, 250);
    meteor->launch(TargetPosition::create(target), sender);
    // By now launch has moved the meteor 768 px back along its 60 degree path: cos 60 is 0.5, so
    // it starts 384 px to the right of the target and above it. At 2000 px/s it lands after about
    // 0.38 s.
    const engine::Vec2 start = meteor->getWorldPosition();
    EXPECT_NEAR(start.distance(target), 768, 0.01);
    EXPECT_NEAR(start.x - target.x, 768 * 0.5f, 0.01);
    EXPECT_GT(start.y, target.y);
    step(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FLOAT_EQ(healthOf(monster), HEALTH - HIT);
    ASSERT_EQ(marks->getChildrenCount(), 1u);
    // 130 s since launch is about 129.6 s since landing, so the mark is still there; 1.5 s more
    // takes it past 130.
    step(129);
    EXPECT_EQ(marks->getChildrenCount(), 1u);
    step(1.5f);
    EXPECT_EQ(marks->getChildrenCount(), 0u);
}

TEST_F(ProjectileTest, CloningLaunchesEachEntryAfterItsDelayAndGoesASecondAfterTheLast) {
    // At 1 px/s with 1000 px to go, no bolt ends during the test, so the count can just grow.
    const VariantMap slowBolt{{"Renderer", VariantMap{{"Type", "Node"}}},
                              {"Physics", VariantMap{{"Shape", "Box"}}},
                              {"Movement", VariantMap{{"Speed", 1.0f}}},
                              {"StraightLineProjectile", VariantMap{{"MaxDistance", 1000.0f}}}};
    VariantList spawns;
    for (float delay : {0.0f, 0.5f, 1.2f})
        spawns.push_back(VariantMap{{"Delay", delay}, {"Angle", delay * 10}});
    auto* volley = make<CloningProjectile>(Prefab::create(
        VariantMap{{"Renderer", VariantMap{{"Type", "Node"}}},
                   {"CloningProjectile", VariantMap{{"Projectile", slowBolt}, {"Spawns", spawns}}}}));
    engine::RefPtr<engine::Node> node(volley->getOwner());
    volley->launch(TargetPosition::create({600, 50}), sender);
    // The entry with delay 0 is not launched inside launch but in the first step, so it is not
    // counted here.
    const int before = projectilesInScene();  // the volley itself
    // The steps add up to 0.1, 0.6 and 1.3 s, shortly after the delays of 0, 0.5 and 1.2 s. The
    // volley then goes at 1.2 + 1 = 2.2 s, between the two checks below.
    const std::pair<float, int> timeline[] = {{0.1f, 1}, {0.5f, 2}, {0.7f, 3}};
    for (const auto& [seconds, launched] : timeline) {
        step(seconds);
        EXPECT_EQ(projectilesInScene() - before, launched);
    }
    step(0.8f);  // 2.1 s
    EXPECT_NE(node->getParent(), nullptr);
    step(0.2f);  // 2.3 s
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(ProjectileTest, BoomerangHitsAgainOnItsWayBack) {
    engine::Node* monster = addMonster({300, 50});
    auto* axe = make(bulletPrefab("StraightLineProjectile",
                                  {{"Penetrate", true}, {"Boomerang", true}, {"MaxDistance", 400.0f}}));
    engine::RefPtr<engine::Node> node(axe->getOwner());
    axe->launch(TargetPosition::create({800, 50}), sender);
    // After 360 px the axe has passed the monster 200 px away and has not yet turned at 400 px. A
    // monster already hit can be hit again on the way back, which brings the second loss.
    step(0.6f);
    EXPECT_FLOAT_EQ(healthOf(monster), HEALTH - HIT);
    step(2);
    EXPECT_FLOAT_EQ(healthOf(monster), HEALTH - 2 * HIT);
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(ProjectileTest, DeadSendersLeaveBulletsCloningAndHitObjectsWorking) {
    engine::Node* monster = addMonster({400, 50});
    // A bullet whose sender dies in flight, with a hit object that is itself a projectile.
    const VariantMap blast{{"Renderer", VariantMap{{"Type", "Node"}}}, {"InstantProjectile", VariantMap{}}};
    engine::RefPtr<Projectile> bullet(make(bulletPrefab("StraightLineProjectile", {{"HitObject", blast}})));
    bullet->launch(TargetPosition::create({800, 50}), sender);
    // A volley launched by the same sender.
    VariantList spawns{VariantMap{{"Delay", 0.3f}}};
    auto* volley = make(Prefab::create(VariantMap{
        {"Renderer", VariantMap{{"Type", "Node"}}},
        {"CloningProjectile",
         VariantMap{{"Projectile", bulletPrefab("StraightLineProjectile", {})->getComponentsInfo()},
                    {"Spawns", spawns}}}}));
    volley->launch(TargetPosition::create({400, 50}), sender);
    // The scene's reference and heldSender are both dropped, and the raw pointer is cleared since
    // it would dangle. The volley's entry is due 0.3 s in, after the sender is gone.
    sender->removeFromParent();
    heldSender = nullptr;  // gone for good
    sender = nullptr;
    step(1.5f);
    EXPECT_EQ(bullet->getSender(), nullptr);
    // No exact value: the bullet, its blast and the volley's clone may each hit this monster.
    EXPECT_LT(healthOf(monster), HEALTH);

    // Launched without any sender: starts where the launcher put it.
    auto* orphan = make<BulletProjectile>(bulletPrefab("StraightLineProjectile", {}));
    orphan->getOwner()->setPosition({50, 250});
    orphan->launch(TargetPosition::create({800, 250}), nullptr);
    EXPECT_EQ(orphan->getWorldPosition(), engine::Vec2(50, 250));
    EXPECT_EQ(orphan->getLinesMask(), 0x0eu);
}

TEST_F(ProjectileTest, ZeroSpeedIsReportedOnceAndTheNodeGoes) {
    auto* bullet = make(bulletPrefab("StraightLineProjectile", {}, 0));
    engine::RefPtr<engine::Node> node(bullet->getOwner());
    {
        engine::ScopedLogCapture capture;
        bullet->launch(TargetPosition::create({800, 50}), sender);
        // Many frames pass in 0.5 s, so a single assertion shows that the report is not repeated
        // per frame.
        step(0.5f);
        EXPECT_EQ(capture.assertionCount(), 1u);
    }
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(ProjectileTest, RayWithoutMovementHitsWithoutTouchingASpeed) {
    // Just 30 px from the sender, so a ray can reach it without moving; the prefab has no Movement
    // entry.
    engine::Node* monster = addMonster({130, 50});
    auto* ray = make(Prefab::create(VariantMap{{"Renderer", VariantMap{{"Type", "Node"}}},
                                               {"Physics", VariantMap{{"Shape", "Box"}}},
                                               {"RayProjectile", VariantMap{{"MaxHits", 1}}}}));
    engine::RefPtr<engine::Node> node(ray->getOwner());
    ray->launch(TargetPosition::create({800, 50}), sender);
    EXPECT_EQ(node->getLocalZOrder(), 1000);
    step(0.2f);
    EXPECT_FLOAT_EQ(healthOf(monster), HEALTH - HIT);
}

TEST_F(ProjectileTest, InstantProjectileHitsItsUnitOrNothingAndGoes) {
    engine::Node* monster = addMonster({400, 50});
    const Prefab* instant = Prefab::create(
        VariantMap{{"Renderer", VariantMap{{"Type", "Node"}}}, {"InstantProjectile", VariantMap{}}});
    // The first shot aims at the very point where the monster stands and must still do nothing:
    // without a unit as target there is no one to hit. Both nodes are gone when launch returns,
    // before a step.
    for (Target* target :
         std::initializer_list<Target*>{TargetPosition::create({400, 50}), TargetNode::create(monster)}) {
        auto* shot = make(const_cast<Prefab*>(instant));
        engine::RefPtr<engine::Node> node(shot->getOwner());
        shot->launch(target, sender);
        EXPECT_EQ(node->getParent(), nullptr);
    }
    EXPECT_FLOAT_EQ(healthOf(monster), HEALTH - HIT);  // only the shot at the unit
}

TEST_F(ProjectileTest, SpawnerForwardsWhatItLacksInNameOrder) {
    auto* volley = make<CloningProjectile>(Prefab::create(VariantMap{
        {"Renderer", VariantMap{{"Type", "Node"}}},
        {"CloningProjectile",
         VariantMap{{"Projectile", bulletPrefab("StraightLineProjectile", {})->getComponentsInfo()},
                    {"Spawns", VariantList{}}}}}));
    // The volley has no such attributes itself; true means the value is kept for the projectiles
    // it creates.
    EXPECT_TRUE(volley->setValueForAttribute("Penetrate", 1));
    EXPECT_TRUE(volley->setValueForAttribute("MaxDistance", 50));
    EXPECT_TRUE(volley->setValueForAttribute("MaxDistance", 70));  // the later value wins
    // Builds a spawn without launching it, so the forwarded values can be read directly.
    engine::RefPtr<Projectile> spawned(volley->instantiateSpawnProjectile());
    ASSERT_NE(spawned, nullptr);
    EXPECT_FLOAT_EQ(spawned->getAttribute("MaxDistance")->getBaseValue(), 70);
    EXPECT_FLOAT_EQ(spawned->getAttribute("Penetrate")->getBaseValue(), 1);
}

}  // namespace
