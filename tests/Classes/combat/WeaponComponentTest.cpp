/*
 * Checks a weapon on a shooter: its ammunition and refill, the attack cycle, the slowdown while
 * attacking, the aim and what its projectiles carry. A test equips an item, sets a target and
 * calls attack(); from then on animation events drive the weapon, the firing event spending a
 * round and the end of the loop deciding whether it goes on, rests or reloads. Such tests step the
 * scene in time, while the refill tests call update() themselves to control the exact time step. A
 * listener records the ammunition reports and finished cycles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/combat/CombatTestSupport.h"
#include "base/Log.h"
#include "combat/DamageEffect.h"
#include "combat/Projectile.h"
#include "combat/ProjectileSpawner.h"
#include "support/TestNames.h"
#include "units/MovementComponent.h"
#include "units/TargetPosition.h"

using namespace ww;
using combattest::makeItem;

namespace {

// A shooter at (100, 100) with a weapon, a walk of speed 100 and the player's team.
class WeaponTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        unit = combattest::makeSkeleton(combattest::SHOOTER_JSON, "shooter");
        unit->setPosition({100, 100});
        weapon = WeaponComponent::create();
        unit->addComponent(weapon);
        movement = MovementComponent::create(100);
        unit->addComponent(movement);
        unit->addComponent(TeamComponent::create(TeamComponent::PLAYER_TEAM, false));
        scene->addChild(unit);
        heldUnit = unit;
        weapon->addListener(&heard);
        step(FRAME);
    }
    void TearDown() override {
        // Must come before the scene is taken down, while the weapon certainly exists: heldUnit
        // keeps the unit and its weapon alive even if the test removed it from the scene.
        weapon->removeListener(&heard);
        CombatTest::TearDown();
    }
    // Equips a crossbow: `maxAmmo` rounds refilled in `reload` seconds, at `speed` attacks a second.
    WeaponItem* equip(int maxAmmo, float reload, float speed = 1) {
        // The item is returned because the ammunition lives in it, and tests set or read the count
        // there. A newly equipped item starts with a full magazine.
        WeaponItem* item = makeItem({{"Animation", "Crossbow"},
                                     {"MaxAmmo", maxAmmo},
                                     {"ReloadTime", reload},
                                     {"AttackSpeed", speed},
                                     {"Range", 500.0f}});
        weapon->setupWithWeaponInfo(item);
        return item;
    }
    // Level with the muzzle at (130, 160) and 470 away, inside the range of 500 that equip()
    // gives.
    void aimRight() { weapon->setTarget(TargetPosition::create({600, 160})); }
    float speed() const { return movement->getSpeedAttribute(); }
    AnimationComponent* animation() const { return findComponent<AnimationComponent>(unit); }

    engine::SkeletonAnimation* unit = nullptr;
    engine::RefPtr<engine::Node> heldUnit;  // the unit leaves the scene in some tests
    WeaponComponent* weapon = nullptr;
    MovementComponent* movement = nullptr;
    combattest::RecordingWeaponListener heard;
};

// The fill is a fraction of the magazine. The expected rate is in rounds per bullet reload time,
// which the test below makes exactly one second.
struct RefillCase {
    const char* description;
    float fill;
    bool attacking;
    float roundsPerBulletTime;
};

class WeaponRefillTest : public WeaponTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(WeaponRefillTest, RateFollowsTheFillAndIsFasterWhenNotAttacking) {
    const RefillCase& c = GetParam();
    WeaponItem* item = equip(10, 10);  // one round a second at the full rate
    // 10 seconds for 10 rounds.
    ASSERT_FLOAT_EQ(weapon->getBulletReloadTime(), 1);
    if (c.attacking) {
        aimRight();
        weapon->attack();
        ASSERT_TRUE(weapon->isAttacking());
    }
    // Set after attack(), so that the attack starts from a full magazine and only the refill sees
    // the low fill.
    item->setAmmoCount(c.fill * 10);
    weapon->update(0.1f);
    // Rounds gained divided by the time step. With fill 0.10 and idle, 1 round grows by 0.1 x 0.13
    // x 1.8 = 0.0234, a rate of 0.234. The step is short enough to stay at the same rate
    // throughout.
    EXPECT_NEAR((item->getAmmoCount() - c.fill * 10) / 0.1f, c.roundsPerBulletTime, 1e-3);
}

// The refill is slow for a nearly empty magazine and speeds up with the fill; not attacking
// multiplies each rate by 1.8. Test names may contain only letters, digits and underscores, so the
// descriptions are converted.
INSTANTIATE_TEST_SUITE_P(Weapon, WeaponRefillTest,
                         ::testing::Values(RefillCase{"fill 0.10 attacking", 0.10f, true, 0.13f},
                                           RefillCase{"fill 0.10 idle", 0.10f, false, 0.13f * 1.8f},
                                           RefillCase{"fill 0.20 attacking", 0.20f, true, 0.3f},
                                           RefillCase{"fill 0.20 idle", 0.20f, false, 0.3f * 1.8f},
                                           RefillCase{"fill 0.30 attacking", 0.30f, true, 1.0f},
                                           RefillCase{"fill 0.30 idle", 0.30f, false, 1.8f}),
                         [](const auto& info) { return testsupport::testNameOf(info.param.description); });

TEST_F(WeaponTest, WholeRoundsReportThroughAmmoChangedAndFractionsInBetween) {
    WeaponItem* item = equip(10, 10);
    item->setAmmoCount(4.9f);
    // Forgets the reports that equipping has already caused.
    heard.ammo.clear();
    // Idle at this fill, the weapon gains 1.8 rounds a second, so each step adds 0.09: from 4.9 to
    // 4.99 and then to 5.08.
    weapon->update(0.05f);  // 4.99: still 4 rounds, the fill before the step
    weapon->update(0.05f);  // past 5: a whole round more, the new fill
    ASSERT_EQ(heard.ammo.size(), 2u);
    EXPECT_EQ(heard.ammo[0].count, 4);
    EXPECT_NEAR(heard.ammo[0].fraction, 0.49f, 1e-5);
    EXPECT_EQ(heard.ammo[1].count, 5);
    // Here the fill after the step is reported, about 0.508.
    EXPECT_NEAR(heard.ammo[1].fraction, item->getAmmoCount() / 10, 1e-5);
}

TEST_F(WeaponTest, WithoutMagazineTheWeaponNeverRunsDryNorRefills) {
    // A MaxAmmo of 0 stands for a weapon without a magazine.
    WeaponItem* item = equip(0, 5);
    ASSERT_FALSE(heard.ammo.empty());
    // Listeners get -1 in place of a fill, since no fraction of an absent magazine exists.
    EXPECT_FLOAT_EQ(heard.ammo.back().fraction, -1);
    aimRight();
    weapon->attack();
    step(3);
    EXPECT_TRUE(weapon->isAttacking());
    EXPECT_FALSE(weapon->isReloading());
    EXPECT_TRUE(weapon->hasAmmo());
    EXPECT_EQ(item->getAmmoCount(), 0);  // no 0 / 0 either
    EXPECT_FALSE(std::isnan(weapon->getBulletReloadTime()));
}

TEST_F(WeaponTest, MagazineWithoutReloadTimeFillsAtOnceAndStopsThere) {
    // Both a negative time and zero mean an instant refill. Zero would also spoil the result if it
    // were used as a divisor.
    for (float reload : {-1.0f, 0.0f}) {
        SCOPED_TRACE(reload);
        WeaponItem* item = equip(3, reload);
        item->setAmmoCount(0);
        weapon->update(FRAME);
        EXPECT_FLOAT_EQ(item->getAmmoCount(), 3);
        weapon->update(FRAME);
        // A second update on a full magazine must not push the count past 3.
        EXPECT_FLOAT_EQ(item->getAmmoCount(), 3);
        EXPECT_TRUE(std::isfinite(item->getAmmoCount()));
    }
}

TEST_F(WeaponTest, EveryFiringEventShootsOneRoundAndAnEmptyMagazineReloads) {
    // A round takes 500 seconds here, so the refill stays within the tolerance of 0.01 used below.
    WeaponItem* item = equip(2, 1000);  // next to no refill during the test
    aimRight();
    weapon->attack();
    // One attack a second: the 0.8 s animation plays at 0.8, its firing event comes at 0.5 s.
    step(0.6f);
    EXPECT_NEAR(item->getAmmoCount(), 1, 0.01);
    step(1.0f);  // second cycle's shot
    EXPECT_NEAR(item->getAmmoCount(), 0, 0.01);
    // Now at 2.1 seconds. The second loop ended at 2.0 with the magazine empty, and that moment
    // starts the reload, not the last shot at 1.5.
    step(0.5f);  // its loop completes without ammunition
    EXPECT_TRUE(weapon->isReloading());
    EXPECT_EQ(heard.cycles, 2);
    EXPECT_FLOAT_EQ(speed(), 100);  // reloading walks at full speed
}

TEST_F(WeaponTest, PendingAttackResumesWhenTheReloadReachesOneRound) {
    WeaponItem* item = equip(1, 2);
    aimRight();
    weapon->attack();
    step(1.1f);  // the one round is shot, the loop completes: reloading
    ASSERT_TRUE(weapon->isReloading());
    // A request made without a round is remembered, not refused: it is pending until the reload
    // allows it.
    weapon->attack();  // asked for while empty
    EXPECT_TRUE(weapon->isAttackPending());
    EXPECT_FALSE(weapon->isAttacking());
    // 1 round at 0.13 x 1.8 of a round per 2 s bullet time, then faster: well within 8 s.
    for (int i = 0; i < 480 && !weapon->isAttacking(); ++i) step(FRAME);
    EXPECT_TRUE(weapon->isAttacking());
    EXPECT_FALSE(weapon->isAttackPending());
    // The loop above stops at the first frame of the new attack, before its firing event, so the
    // round is still there.
    EXPECT_GE(item->getAmmoCount(), 0.99f);
}

TEST_F(WeaponTest, StopAttackLetsTheCycleShootThenGoesIdleAtFullSpeed) {
    WeaponItem* item = equip(5, 1000);
    aimRight();
    weapon->attack();
    step(0.1f);
    // Attacking takes a fifth off the walking speed of 100.
    EXPECT_FLOAT_EQ(speed(), 80);  // the slowdown while attacking
    weapon->stopAttack();
    // The weapon stops counting as attacking at once, although the cycle already begun plays on.
    EXPECT_FALSE(weapon->isAttacking());
    // At 0.6 seconds, just after the firing event at 0.5.
    step(0.5f);  // the firing event still shoots
    EXPECT_NEAR(item->getAmmoCount(), 4, 0.01);
    // At 1.1 seconds, after the end of the cycle. Only this end brings back the idle state, the
    // full speed and the holding animation.
    step(0.5f);  // the cycle completes
    EXPECT_EQ(weapon->getState(), WeaponOwnerState::Idle);
    EXPECT_FLOAT_EQ(speed(), 100);
    EXPECT_EQ(animation()->getCurrentAnimation(AnimationComponent::WEAPON_TRACK), "Hold_Weapon");
    step(1);
    EXPECT_NEAR(item->getAmmoCount(), 4, 0.05);  // no further shots
}

TEST_F(WeaponTest, SlowdownGoesWithEveryWayOut) {
    // Each way ends an attack without stopAttack(). A slowdown left behind would stay on the unit
    // and add up with the next attack.
    const std::vector<std::pair<const char*, std::function<void()>>> waysOut = {
        {"new item", [&] { equip(5, 100); }},
        {"unequip", [&] { weapon->unequipCurrentWeapon(); }},
        {"animation replaced",
         [&] {
             // Another animation takes over the weapon's track. The frame that follows lets the
             // weapon learn of it before the speed is read.
             animation()->runAnimation("Stand", true, AnimationComponent::WEAPON_TRACK);
             step(FRAME);
         }},
        {"leaving the scene", [&] { unit->removeFromParent(); }},
    };
    for (const auto& [name, wayOut] : waysOut) {
        SCOPED_TRACE(name);
        // Brings the unit back after a case that took it out of the scene. Only the last entry
        // does so now, but this lets the entries stand in any order.
        if (!unit->getParent()) scene->addChild(unit);
        equip(5, 100);
        aimRight();
        weapon->attack();
        step(FRAME);
        // Makes sure that the slowdown was really there, otherwise the check after the way out
        // would prove nothing.
        ASSERT_FLOAT_EQ(speed(), 80);
        wayOut();
        EXPECT_FLOAT_EQ(speed(), 100);
    }
}

TEST_F(WeaponTest, AttackAnimationRunsAtAttackSpeedTimesItsLength) {
    // Without a magazine, so the attack cannot run into a reload.
    equip(0, 0, 2);
    EXPECT_FLOAT_EQ(weapon->getAttackTimeScale(), 1.6f);  // 0.8 s x 2 attacks a second
    aimRight();
    weapon->attack();
    step(FRAME);
    // Reads the scale from the running animation itself, not only from the weapon's calculation
    // above.
    EXPECT_FLOAT_EQ(
        animation()->getSkeleton()->getState().getCurrent(AnimationComponent::WEAPON_TRACK)->getTimeScale(),
        1.6f);
}

TEST_F(WeaponTest, ShotsAtAPointAreForcedIntoTheConeAtTheSameDistance) {
    equip(0, 0);
    const engine::Vec2 muzzle = weapon->getMuzzlePosition();
    // The muzzle lies at (30, 60) from the unit's position; the angles below are measured from
    // here.
    ASSERT_EQ(muzzle, engine::Vec2(130, 160));
    const float distance = 200;
    const float thirty = 30 * 0.017453292f;
    // 30 degrees up and 200 away, well outside the 10 degree cone used below.
    weapon->setTarget(
        TargetPosition::create(muzzle + engine::Vec2(std::cos(thirty), std::sin(thirty)) * distance));

    struct Case {
        float maxAngleDegrees, deviation, lowDegrees, highDegrees;
    };
    // A negative limit acts like a positive one. With a deviation of 5, a shot may go up to 5
    // degrees beyond the limit, so 10 to 15 is accepted.
    for (Case c : {Case{10, 0, 10, 10}, Case{-10, 0, 10, 10}, Case{10, 5, 10, 15}}) {
        SCOPED_TRACE(c.maxAngleDegrees + c.deviation);
        // The maximum angle is kept in radians, while the deviation on the next line is in
        // degrees.
        weapon->getAttribute(WeaponComponent::MAX_ANGLE_KEY)->setBaseValue(c.maxAngleDegrees * 0.017453292f);
        weapon->getAttribute("Deviation")->setBaseValue(c.deviation);
        // The deviation can differ from shot to shot, so one shot would prove little about the
        // bounds.
        for (int shot = 0; shot < 20; ++shot) {
            const engine::Vec2 aim = weapon->getConstrainedTargetPosition() - muzzle;
            const float degrees = std::atan2(aim.y, aim.x) / 0.017453292f;
            EXPECT_NEAR(aim.length(), distance, 1e-3);
            EXPECT_GE(degrees, c.lowDegrees - 1e-3);
            EXPECT_LE(degrees, c.highDegrees + 1e-3);
        }
    }
}

TEST_F(WeaponTest, NamesFallBackWhenTheSkeletonLacksTheWeaponsAnimations) {
    equip(0, 0);
    // The item's Animation value is appended to the common name when the skeleton has such an
    // animation.
    EXPECT_EQ(weapon->getAttackAnimationName(), "Attack_Crossbow");
    EXPECT_EQ(weapon->getReloadAnimationName(), "Reload");

    engine::SkeletonAnimation* bare = combattest::makeSkeleton(combattest::BARE_JSON, "bare");
    WeaponComponent* other = WeaponComponent::create();
    bare->addComponent(other);
    scene->addChild(bare);
    other->setupWithWeaponInfo(makeItem({{"Animation", "Crossbow"}}));
    // The same item on a skeleton without these animations falls back to the common attack and the
    // default reload.
    EXPECT_EQ(other->getAttackAnimationName(), "Attack");
    EXPECT_EQ(other->getReloadAnimationName(), "Reload_Default");
}

TEST_F(WeaponTest, EquippingWithoutAnimationComponentIsReported) {
    engine::Node* plain = engine::Node::create();
    WeaponComponent* other = WeaponComponent::create();
    plain->addComponent(other);
    engine::ScopedLogCapture capture;
    other->setupWithWeaponInfo(makeItem({}));
    EXPECT_EQ(capture.assertionCount(), 1u);
    // The item is refused as a whole and not kept half set up, so the attack() below finds no
    // weapon.
    EXPECT_EQ(other->getWeaponItem(), nullptr);
    other->attack();  // without an item: nothing
    EXPECT_FALSE(other->isAttacking());
}

TEST_F(WeaponTest, AmmunitionBelongsToTheItemAcrossASwitch) {
    WeaponItem* crossbow = equip(6, 100);
    // Changes the count in the item itself, which must survive the time it is not equipped.
    crossbow->setAmmoCount(2);
    WeaponItem* staff = makeItem({{"MaxAmmo", 4}, {"ReloadTime", 100.0f}});
    weapon->setupWithWeaponInfo(staff);
    EXPECT_EQ(heard.ammo.back().count, 4);
    weapon->setupWithWeaponInfo(crossbow);
    // Equipping the crossbow again does not refill it, and the report shows its own 2 of 6 rounds
    // rather than the staff's 4.
    EXPECT_EQ(heard.ammo.back().count, 2);
    EXPECT_NEAR(heard.ammo.back().fraction, 2.0f / 6, 1e-6);
}

TEST_F(WeaponTest, ProjectilesCarryTheItemsEffectsThenTheExtraOnes) {
    // A projectile kept in the scene to look at: a spawner whose spawns never come.
    WeaponItem* item = makeItem(
        {{"Damage", 7.0f},
         {"Range", 100.0f},
         {"Projectile",
          engine::VariantMap{{"Renderer", engine::VariantMap{{"Type", "Node"}}},
                             {"CloningProjectile", engine::VariantMap{{"Projectile", engine::VariantMap{}},
                                                                      {"Spawns", engine::VariantList{}}}}}}});
    weapon->setupWithWeaponInfo(item);
    DamageEffect* extra = DamageEffect::create(3, DamageType::Fire);
    weapon->addExtraEffect(extra);
    weapon->setTarget(TargetPosition::create({400, 100}));
    // Fires straight away, without waiting for an animation event.
    weapon->handleAttack();
    Projectile* shot = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* projectile = findComponent<Projectile>(child)) shot = projectile;
    ASSERT_NE(shot, nullptr);
    const auto& effects = shot->getWarHead()->getEffects();
    ASSERT_EQ(effects.size(), 2u);
    // Both effects are the original objects and not clones, which is why addresses are compared.
    // The item's own damage comes before the extra effect.
    EXPECT_EQ(effects[0].get(), item->getImpacts()[0].get());
    EXPECT_EQ(effects[1].get(), extra);
    EXPECT_EQ(shot->getTeamNumber(), TeamComponent::PLAYER_TEAM);
    // The cast holds because the CloningProjectile entry above makes the projectile a spawner.
    auto* spawner = static_cast<ProjectileSpawner*>(shot);
    // The range of 100 with a fifth added, so the projectile can fly somewhat farther than the
    // weapon's range.
    EXPECT_FLOAT_EQ(spawner->getForwardedValues().at("MaxDistance"), 120);
    EXPECT_FLOAT_EQ(spawner->getForwardedValues().at("HorizontalOnly"), 1);
}

}  // namespace
