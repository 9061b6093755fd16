/*
 * Checks that effects change a unit, its weapon, its spells or some global value while they run,
 * and that the change goes when they end. The base fixture builds units with health, effects and a
 * team; the derived ones add an aura, a spell caster or an armed hero. A typical test loads an
 * effect from a dictionary, adds it through the unit's EffectsComponent, reads the affected value,
 * removes the effect and reads again. The last tests look at cloning, descriptions and the reports
 * for bad data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Classes/combat/CombatTestSupport.h"
#include "base/Log.h"
#include "combat/CastingComponent.h"
#include "combat/DamageEffect.h"
#include "combat/EffectsComponent.h"
#include "combat/EffectsLoader.h"
#include "combat/GrantSpellEffect.h"
#include "combat/HealEffect.h"
#include "combat/ProjectileSwitchEffect.h"
#include "combat/RewardChanceEffect.h"
#include "combat/RewardSizeEffect.h"
#include "combat/Spell.h"
#include "combat/SpellDamageImprovement.h"
#include "combat/SpellImprovement.h"
#include "combat/TeamAuraEffect.h"
#include "combat/TimeScaleEffect.h"
#include "combat/WeaponImpactEffect.h"
#include "entity/MultiplierModifier.h"
#include "entity/Prefab.h"
#include "entity/SummandModifier.h"
#include "platform/FileUtils.h"
#include "progression/Reward.h"
#include "units/HealthComponent.h"
#include "units/TargetNode.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

// A spell that strikes its target at once for 10: entry 1 of its levels.
VariantMap meteorData() {
    // Spells made from this ask for level 1 and so read entry 1 of Levels, with the cooldown of 6
    // and this damage; entry 0 is a placeholder. The charge(100) calls in the tests cover that
    // cooldown many times over.
    const VariantMap damage{{"Class", "Damage"}, {"Value", 10.0f}};
    return VariantMap{
        {"Name", "Meteor"},
        {"Targeting", VariantMap{{"Type", "Node"}}},
        {"Projectile",
         VariantMap{{"Renderer", VariantMap{{"Type", "Node"}}}, {"InstantProjectile", VariantMap{}}}},
        {"Levels",
         VariantList{VariantMap{}, VariantMap{{"Cooldown", 6.0f}, {"Effects", VariantList{damage}}}}}};
}

// Each caller puts the raw pointer straight into a RefPtr, which keeps the effect alive for as
// long as the test reads it.
Effect* load(const VariantMap& dictionary) {
    return EffectsLoader::getInstance().createEffect(dictionary);
}

// Units with health, effects and a team, in a running scene.
class UnitEffectsTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The search paths belong to a singleton shared by the whole test run, so they are saved
        // here and put back in TearDown(). Tests that give only a SpellName need the game's
        // resources to be found.
        savedPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
    }
    void TearDown() override {
        // The scene is taken down first, while the resource paths are still in place.
        CombatTest::TearDown();
        engine::FileUtils::getInstance().setSearchPaths(savedPaths);
    }
    // Adds the components before the unit joins the scene, so whoever hears of the unit when it
    // enters finds its health and effects ready. The scene owns the unit; the returned pointer is
    // only borrowed.
    engine::Node* addUnit(int team, float maxHealth = 100) {
        engine::Node* unit = engine::Node::create();
        unit->addComponent(NodeLinkComponent::create());
        unit->addComponent(HealthComponent::create(maxHealth));
        unit->addComponent(EffectsComponent::create());
        unit->addComponent(TeamComponent::create(team, true));
        scene->addChild(unit);
        return unit;
    }
    static EffectsComponent* effectsOf(engine::Node* unit) { return findComponent<EffectsComponent>(unit); }
    static HealthComponent* healthOf(engine::Node* unit) { return findComponent<HealthComponent>(unit); }
    // Compares with isSameAs() and not by address, so a clone of the effect counts as carried too.
    static bool carries(engine::Node* unit, const Effect& effect) {
        for (const auto& each : effectsOf(unit)->getPermanentEffects())
            if (each->isSameAs(effect)) return true;
        return false;
    }

    std::vector<std::string> savedPaths;
};

TEST_F(UnitEffectsTest, HealTakesMultiplierPercentAndTheHealersOwnMultiplier) {
    // Expected amounts: 10 x 1.5 = 15; 0.2 x 300 maximum health x 2 = 120; 10 x 2 = 20 through a
    // clone. Health starts at 1 of 300, so the maximum does not cut off any of them.
    const struct {
        const char* name;
        float value;
        bool inPercent;
        float effectMultiplier;
        float healMultiplier;
        bool cloned;
        float healed;
    } cases[] = {
        {"plain times multiplier", 10, false, 1.5f, 1, false, 15},
        {"fraction of MaxHealth", 0.2f, true, 1, 2, false, 120},
        {"clone of a doubled heal", 10, false, 2, 1, true, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* unit = addUnit(TeamComponent::PLAYER_TEAM, 300);
        HealthComponent* health = healthOf(unit);
        health->getAttribute("HealMultiplier")->setBaseValue(c.healMultiplier);
        health->setHealth(1);
        RefPtr<HealEffect> heal = HealEffect::create(c.value, c.inPercent);
        heal->setMultiplier(c.effectMultiplier);
        // Cloned after setMultiplier(), so the third case fails if a clone loses the multiplier.
        RefPtr<Effect> running = c.cloned ? RefPtr<Effect>(heal->clone()) : RefPtr<Effect>(heal.get());
        effectsOf(unit)->addDurationEffect(running.get());
        EXPECT_FLOAT_EQ(health->getHealth(), 1 + c.healed);
        // The description contains the effect's own multiplier but not the unit's HealMultiplier:
        // the second case still reads 0.2, not 0.4.
        EXPECT_FLOAT_EQ(heal->getDescriptionValueForKey("Value").asFloat(), c.value * c.effectMultiplier);
    }
}

TEST_F(UnitEffectsTest, TimeScaleRunsOnTheScaledClockAndTheFirstDeclineRestores) {
    engine::Director& director = engine::Director::getInstance();
    engine::Node* unit = addUnit(TeamComponent::PLAYER_TEAM);
    // The duration of 2 is counted in scaled seconds, so at half speed the effect lasts 4 real
    // seconds.
    RefPtr<Effect> slow = load({{"Class", "TimeScale"}, {"TimeScale", 0.5f}, {"Duration", 2.0f}});
    effectsOf(unit)->addDurationEffect(slow.get());
    EXPECT_FLOAT_EQ(director.getTimeScale(), 0.5f);
    step(3.8f);  // 1.9 scaled seconds
    EXPECT_FLOAT_EQ(director.getTimeScale(), 0.5f);
    // Now 4.2 real seconds have passed, which is 2.1 scaled ones and more than the duration.
    step(0.4f);
    EXPECT_FLOAT_EQ(director.getTimeScale(), 1);

    // Two overlapping: the first to end restores normal speed while the other still runs.
    RefPtr<Effect> shortOne = TimeScaleEffect::create(0.5f);
    shortOne->setDuration(1);
    RefPtr<Effect> longOne = TimeScaleEffect::create(0.25f);
    longOne->setDuration(10);
    // The order matters. The effect started last sets the speed, here 0.5, so 2.2 real seconds are
    // 1.1 scaled ones and the short effect ends. Started the other way round, at 0.25, they would
    // be only 0.55 and it would still run.
    effectsOf(unit)->addDurationEffect(longOne.get());
    effectsOf(unit)->addDurationEffect(shortOne.get());
    step(2.2f);
    EXPECT_TRUE(longOne->isRunning());
    // Neither 0.25 nor 0.5: an ending effect sets normal speed without looking for others that
    // still run.
    EXPECT_FLOAT_EQ(director.getTimeScale(), 1);
}

TEST_F(UnitEffectsTest, TimeScaleThatWouldFreezeTheGameIsReportedAndChangesNothing) {
    engine::Node* unit = addUnit(TeamComponent::PLAYER_TEAM);
    // NaN is listed apart from the others because it compares false with every number, so a check
    // written as scale <= 0 would let it pass.
    for (float scale : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(scale);
        // A value that is neither normal speed nor one of the tested scales, so a wrong reset to 1
        // shows up as well as a wrong change.
        engine::Director::getInstance().setTimeScale(0.75f);
        engine::ScopedLogCapture capture;
        RefPtr<Effect> effect = TimeScaleEffect::create(scale);
        effect->setDuration(1);
        effectsOf(unit)->addDurationEffect(effect.get());
        EXPECT_TRUE(capture.contains("would stop the game"));
        EXPECT_FLOAT_EQ(engine::Director::getInstance().getTimeScale(), 0.75f);
        // Removal must leave the speed alone too. An effect that did not apply its scale has no
        // right to restore 1 over the 0.75 set by someone else.
        effectsOf(unit)->removeDurationEffect(effect.get());
        EXPECT_FLOAT_EQ(engine::Director::getInstance().getTimeScale(), 0.75f);  // nothing to undo
    }
}

// Two units on the enemies' side, one on the player's, and an aura that gives 2 armor. The aura is
// loaded but not started, so each test chooses how to run it.
class TeamAuraTest : public UnitEffectsTest {
protected:
    void SetUp() override {
        UnitEffectsTest::SetUp();
        shaman = addUnit(TeamComponent::ENEMIES_TEAM);
        ally = addUnit(TeamComponent::ENEMIES_TEAM);
        hero = addUnit(TeamComponent::PLAYER_TEAM);
        aura = load({{"Class", "TeamAura"},
                     {"AuraEffect", VariantMap{{"Class", "Modifier"},
                                               {"Component", "Health"},
                                               {"Attribute", "Armor"},
                                               {"Type", "Summand"},
                                               {"Value", 2.0f}}}});
        ASSERT_NE(aura, nullptr);
        // Borrowed from the aura, so it must not be used once the aura is gone. The cast relies on
        // the class named in the dictionary, and the check above stops a null result first.
        inner = static_cast<TeamAuraEffect*>(aura.get())->getInnerEffect();
    }
    float armorOf(engine::Node* unit) { return healthOf(unit)->getAttribute("Armor")->getValue(); }

    engine::Node* shaman = nullptr;
    engine::Node* ally = nullptr;
    engine::Node* hero = nullptr;
    RefPtr<Effect> aura;
    Effect* inner = nullptr;
};

TEST_F(TeamAuraTest, ReachesTheSideAndLaterMembersNeverTheOtherAndDeclineClearsAll) {
    // The aura takes its side from the unit that carries it, here the enemies' team.
    effectsOf(shaman)->addPermanentEffect(aura.get());
    // Made outside the scene: its team announces it before it sits on a unit, then again on entering.
    engine::Node* late = addUnit(TeamComponent::ENEMIES_TEAM);
    for (engine::Node* unit : {shaman, ally, late}) {
        EXPECT_TRUE(carries(unit, *inner));
        // Exactly 2, also for the late unit that is announced twice: a second announcement must
        // not stack a second modifier to make 4.
        EXPECT_FLOAT_EQ(armorOf(unit), 2);
    }
    EXPECT_FALSE(carries(hero, *inner));
    EXPECT_FLOAT_EQ(armorOf(hero), 0);

    // Ending the aura on its carrier has to clear it from every unit it reached, including the one
    // that joined later.
    effectsOf(shaman)->removePermanentEffect(aura.get());
    for (engine::Node* unit : {shaman, ally, late, hero}) {
        EXPECT_FALSE(carries(unit, *inner));
        EXPECT_FLOAT_EQ(armorOf(unit), 0);
    }
    addUnit(TeamComponent::ENEMIES_TEAM);  // nobody is listening any more
    // The aura still knows its team after it has ended.
    EXPECT_EQ(static_cast<TeamAuraEffect*>(aura.get())->getTeamNumber(), TeamComponent::ENEMIES_TEAM);
}

TEST_F(TeamAuraTest, AnAuraDroppedWithoutItsDeclineIsNoLongerCalled) {
    {
        RefPtr<Effect> running(aura->clone());
        // Started directly and not through an EffectsComponent, so no component holds a reference
        // that would keep the aura alive or end it properly.
        running->startWithTarget(shaman);
        aura = nullptr;
        // Releases what the pool still holds of the clone, leaving the RefPtr as its owner, so
        // that the end of the block destroys the aura while it is still running.
        engine::AutoreleasePool::getInstance().drain();
    }  // the running aura goes without its decline
    engine::AutoreleasePool::getInstance().drain();
    engine::Node* late =
        addUnit(TeamComponent::ENEMIES_TEAM);  // under the sanitizer: no call into freed memory
    EXPECT_TRUE(effectsOf(late)->getPermanentEffects().empty());
}

// A wizard who owns a charged Meteor and a monster on the other side. Damage is read from the
// monster's health, which starts at 100 and carries over from cast to cast within a test.
class SpellEffectsTest : public UnitEffectsTest {
protected:
    void SetUp() override {
        UnitEffectsTest::SetUp();
        wizard = addUnit(TeamComponent::PLAYER_TEAM);
        casting = CastingComponent::create();
        wizard->addComponent(casting);
        monster = addUnit(TeamComponent::ENEMIES_TEAM);
        meteor = Spell::create(meteorData(), 1);
        meteor->charge(100);
        casting->addSpell(meteor);
    }
    float monsterHealth() { return healthOf(monster)->getHealth(); }
    // Charges before each cast, because the cast before it used up the charge. The frame
    // afterwards gives the instant projectile time to strike, so callers can read the health at
    // once.
    void castMeteor() {
        meteor->charge(100);
        casting->castSpell(meteor, TargetNode::create(monster));
        step(FRAME);
    }

    engine::Node* wizard = nullptr;
    CastingComponent* casting = nullptr;
    engine::Node* monster = nullptr;
    RefPtr<Spell> meteor;
};

TEST_F(SpellEffectsTest, GrantSpellAddsAndRemovesTheSharedSpell) {
    RefPtr<Spell> granted = Spell::create(meteorData(), 1);
    RefPtr<GrantSpellEffect> grant = GrantSpellEffect::create(granted.get());
    // A clone refers to the very same spell, not to a copy; otherwise the charge of the granted
    // spell would split in two.
    EXPECT_EQ(static_cast<GrantSpellEffect*>(grant->clone())->getSpell(), granted.get());
    effectsOf(wizard)->addPermanentEffect(grant.get());
    EXPECT_TRUE(casting->ownsSpell(granted.get()));
    effectsOf(wizard)->removePermanentEffect(grant.get());
    EXPECT_FALSE(casting->ownsSpell(granted.get()));
    // Both spells come from the same data and share a name, so this fails if the removal goes by
    // name instead of by spell.
    EXPECT_TRUE(casting->ownsSpell(meteor.get()));
}

TEST_F(SpellEffectsTest, ImprovementsOnMeteorComeAndGo) {
    RefPtr<Effect> improvement =
        load({{"Class", "ImprovementSpell"},
              {"SpellName", "Meteor"},
              {"ImprovementEffect", VariantMap{{"Class", "Damage"}, {"Value", 3.0f}}}});
    ASSERT_NE(improvement, nullptr);
    // The name is built from the class of the improvement and that of its inner effect.
    EXPECT_EQ(improvement->getName(), "ImproveSpell+Damage");
    effectsOf(wizard)->addPermanentEffect(improvement.get());
    castMeteor();
    // The improvement lands as a damage effect of its own beside the spell's 10, leaving 87.
    EXPECT_FLOAT_EQ(monsterHealth(), 100 - 10 - 3);
    effectsOf(wizard)->removePermanentEffect(improvement.get());
    castMeteor();
    // The second cast does the plain 10 again, leaving 77.
    EXPECT_FLOAT_EQ(monsterHealth(), 100 - 10 - 3 - 10);

    RefPtr<Effect> stronger = load({{"Class", "DamageImprovementSpell"},
                                    {"SpellName", "Meteor"},
                                    {"Type", "Multiplier"},
                                    {"Value", 0.5f}});
    ASSERT_NE(stronger, nullptr);
    effectsOf(wizard)->addPermanentEffect(stronger.get());
    // Damage improvements are found by the name of the spell they belong to.
    ASSERT_NE(casting->getDamageImprovement("Meteor"), nullptr);
    castMeteor();
    // A Multiplier of 0.5 adds half on top: 10 x (1 + 0.5) = 15, which takes 77 down to 62.
    EXPECT_FLOAT_EQ(monsterHealth(), 100 - 13 - 10 - 15);
    effectsOf(wizard)->removePermanentEffect(stronger.get());
    castMeteor();
    // Back to the plain 10, so 52 remains.
    EXPECT_FLOAT_EQ(monsterHealth(), 100 - 13 - 10 - 15 - 10);
}

TEST_F(UnitEffectsTest, RewardModifiersHoldWhileTheyRun) {
    engine::Node* hero = addUnit(TeamComponent::PLAYER_TEAM);
    RefPtr<Reward> drop =
        Reward::create(VariantMap{{"Currency", "Coins"}, {"Amount", 10}, {"Chance", 40.0f}});
    ASSERT_NE(drop, nullptr);
    // Added to a factor of 1, so the 40 percent chance becomes 40 x 1.5 = 60. That is why the
    // draws 59 and 61 are used: they lie on either side of the new limit, and both are above the
    // old one.
    RefPtr<Effect> chance = load({{"Class", "RewardChance"}, {"Type", "Summand"}, {"Value", 0.5f}});
    RefPtr<Effect> size = load({{"Class", "RewardSize"}, {"Type", "Multiplier"}, {"Value", 1.0f}});
    ASSERT_TRUE(chance && size);
    EXPECT_FALSE(drop->paysAtDraw(59));
    effectsOf(hero)->addPermanentEffect(chance.get());
    effectsOf(hero)->addPermanentEffect(size.get());
    EXPECT_TRUE(drop->paysAtDraw(59));
    EXPECT_FALSE(drop->paysAtDraw(61));
    // A multiplier of 1.0 means one more time the amount, so 1 x (1 + 1) = 2.
    EXPECT_FLOAT_EQ(Reward::getRewardCoinsMultiplier()->getValue(), 2);
    effectsOf(hero)->removePermanentEffect(chance.get());
    effectsOf(hero)->removePermanentEffect(size.get());
    EXPECT_FALSE(drop->paysAtDraw(59));
    // This multiplier is shared by all rewards, so a value left behind would leak into later
    // tests.
    EXPECT_FLOAT_EQ(Reward::getRewardCoinsMultiplier()->getValue(), 1);
}

class WeaponEffectsTest : public UnitEffectsTest {
protected:
    void SetUp() override {
        UnitEffectsTest::SetUp();
        hero = addUnit(TeamComponent::PLAYER_TEAM);
        weapon = WeaponComponent::create();
        hero->addComponent(weapon);
    }
    // Makes a new prefab on each call. The contents are equal, so tests have to tell them apart by
    // address.
    static RefPtr<Prefab> projectile() {
        return RefPtr<Prefab>(Prefab::create(VariantMap{{"Renderer", VariantMap{{"Type", "Node"}}}}));
    }
    engine::Node* hero = nullptr;
    WeaponComponent* weapon = nullptr;
};

TEST_F(WeaponEffectsTest, WeaponImpactAddsItsEntryAndTakesOnlyThatOneAway) {
    RefPtr<Effect> ember =
        load({{"Class", "WeaponImpact"},
              {"EffectInfo", VariantMap{{"Class", "Damage"}, {"Type", "Fire"}, {"Value", 3.0f}}}});
    ASSERT_NE(ember, nullptr);
    EXPECT_EQ(ember->getName(), "Weapon+Damage");
    // The wrapper passes the question on to its inner effect, whose value is 3.
    EXPECT_FLOAT_EQ(ember->getDescriptionValueForKey("Value").asFloat(), 3);
    Effect* fire = static_cast<WeaponImpactEffect*>(ember.get())->getInnerEffect();
    // Puts the same pointer into the list a second time, so the removal has to drop one occurrence
    // and not everything that matches.
    weapon->addExtraEffect(fire);  // the same entry from another source
    effectsOf(hero)->addPermanentEffect(ember.get());
    ASSERT_EQ(weapon->getExtraEffects().size(), 2u);
    effectsOf(hero)->removePermanentEffect(ember.get());
    ASSERT_EQ(weapon->getExtraEffects().size(), 1u);
    EXPECT_EQ(weapon->getExtraEffects()[0].get(), fire);
}

TEST_F(WeaponEffectsTest, ASwitchEndingAfterASecondTookOverLeavesTheSecondsProjectile) {
    RefPtr<Prefab> first = projectile(), second = projectile();
    RefPtr<Effect> firstSwitch = ProjectileSwitchEffect::create(first.get());
    RefPtr<Effect> secondSwitch = ProjectileSwitchEffect::create(second.get());
    // Gives the second switch an identity of its own, so that the two count as different effects
    // on the hero.
    secondSwitch->setIdentity(firstSwitch->getIdentity() + 1);
    effectsOf(hero)->addPermanentEffect(firstSwitch.get());
    EXPECT_EQ(weapon->getCustomProjectile(), first.get());
    effectsOf(hero)->addPermanentEffect(secondSwitch.get());
    // The first switch ends out of order. It may clear the projectile only if its own is still in
    // use, and here the second's is.
    effectsOf(hero)->removePermanentEffect(firstSwitch.get());
    EXPECT_EQ(weapon->getCustomProjectile(), second.get());
    effectsOf(hero)->removePermanentEffect(secondSwitch.get());
    // Null and not the first projectile: a switch does not bring back what was there before it.
    EXPECT_EQ(weapon->getCustomProjectile(), nullptr);
}

TEST_F(UnitEffectsTest, InnerEffectsAreClonedWithTheirWrapperAndSharedByAnAura) {
    const VariantMap damage{{"Class", "Damage"}, {"Value", 5.0f}};
    // The flag tells whether a clone must point to the same inner effect as its original or to a
    // clone of it.
    const struct {
        VariantMap data;
        bool shared;
    } cases[] = {
        {{{"Class", "Wall"}, {"Effect", damage}}, false},
        {{{"Class", "WeaponImpact"}, {"EffectInfo", damage}}, false},
        {{{"Class", "ImprovementSpell"}, {"SpellName", "Meteor"}, {"ImprovementEffect", damage}}, false},
        {{{"Class", "TeamAura"}, {"AuraEffect", damage}}, true},
    };
    // Returns null for a class it does not know, which includes Wall.
    auto innerOf = [](Effect* effect) -> Effect* {
        if (auto* aura = dynamic_cast<TeamAuraEffect*>(effect)) return aura->getInnerEffect();
        if (auto* impact = dynamic_cast<WeaponImpactEffect*>(effect)) return impact->getInnerEffect();
        if (auto* improvement = dynamic_cast<SpellImprovement*>(effect)) return improvement->getInnerEffect();
        return nullptr;
    };
    for (const auto& c : cases) {
        const std::string name = c.data.at("Class").asString();
        SCOPED_TRACE(name);
        RefPtr<Effect> effect = load(c.data);
        ASSERT_NE(effect, nullptr);
        RefPtr<Effect> copy(effect->clone());
        EXPECT_TRUE(copy->isSameAs(*effect));
        // For Wall both sides of the comparison below would be null and thus equal, against the
        // expected false.
        if (name == "Wall") continue;  // its inner effect is its own; it is named after it
        EXPECT_EQ(innerOf(copy.get()) == innerOf(effect.get()), c.shared);
    }
}

TEST_F(UnitEffectsTest, DescriptionsOfTheSpellAndWrapperEffects) {
    // A key with a slash picks one part of the spell or wrapper and then a value in it, as in
    // Damage/Value. A null expectation means that the key must give no value. The cooldown of 16,
    // the impact of 60 and the penetration of 1 come from the game's own Meteor data and not from
    // meteorData(), so a change to that data has to be matched here.
    const struct {
        const char* name;
        VariantMap data;
        const char* key;
        engine::Variant expected;
    } cases[] = {
        {"level of a granted spell",
         {{"Class", "GrantSpell"}, {"SpellName", "Meteor"}, {"Level", 2}},
         "LevelSpell",
         2},
        {"name of a cast spell",
         {{"Class", "CastSpell"}, {"SpellName", "Meteor"}, {"Level", 1}},
         "NameSpell",
         "Meteor"},
        {"cooldown", {{"Class", "AutoCastSpell"}, {"SpellName", "Meteor"}, {"Level", 2}}, "Cooldown", 16.0f},
        {"impact value",
         {{"Class", "CastSpell"}, {"SpellName", "Meteor"}, {"Level", 1}},
         "Damage/Value",
         60.0f},
        {"level override",
         {{"Class", "CastSpell"}, {"SpellName", "Meteor"}, {"Level", 2}},
         "SkyFallProjectile/Penetrate",
         1.0f},
        {"no split: base keys",
         {{"Class", "CastSpell"}, {"SpellName", "Meteor"}, {"Level", 1}},
         "Duration",
         0.0f},
        {"unknown pair",
         {{"Class", "CastSpell"}, {"SpellName", "Meteor"}, {"Level", 1}},
         "Nothing/Value",
         {}},
        {"improvement's inner value",
         {{"Class", "ImprovementSpell"},
          {"SpellName", "Meteor"},
          {"ImprovementEffect", VariantMap{{"Class", "Damage"}, {"Value", 7.0f}}}},
         "Damage/Value",
         7.0f},
        {"improvement without a split",
         {{"Class", "ImprovementSpell"},
          {"SpellName", "Meteor"},
          {"ImprovementEffect", VariantMap{{"Class", "Damage"}, {"Value", 7.0f}}}},
         "Value",
         {}},
        {"damage improvement",
         {{"Class", "DamageImprovementSpell"},
          {"SpellName", "Meteor"},
          {"Type", "Multiplier"},
          {"Value", 0.5f}},
         "Value",
         0.5f},
        {"reward chance", {{"Class", "RewardChance"}, {"Type", "Summand"}, {"Value", 0.25f}}, "Value", 0.25f},
        {"knock-back chance", {{"Class", "KnockBack"}, {"Strength", 20.0f}}, "Chance", 100},
        {"time scale", {{"Class", "TimeScale"}, {"TimeScale", 0.5f}}, "Value", 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Effect> effect = load(c.data);
        ASSERT_NE(effect, nullptr);
        const engine::Variant value = effect->getDescriptionValueForKey(c.key);
        // Null is checked apart from the numbers so that a key without a value is not mistaken for
        // a real 0, which the Duration case expects.
        if (c.expected.isNull()) {
            EXPECT_TRUE(value.isNull());
        } else if (c.expected.isString()) {
            EXPECT_EQ(value.asString(), c.expected.asString());
        } else {
            // Whole-number expectations such as the level 2 or the chance 100 are compared as
            // floats too.
            EXPECT_FLOAT_EQ(value.asFloat(), c.expected.asFloat());
        }
    }
}

TEST_F(UnitEffectsTest, BadEffectDataIsReportedAtLoad) {
    // Each entry leaves out or spoils one thing and names a piece of the message it must cause. A
    // missing Level is read as 0, hence the report about level 0.
    const struct {
        const char* name;
        VariantMap data;
        const char* report;
    } cases[] = {
        {"missing spell file",
         {{"Class", "CastSpell"}, {"SpellName", "NoSuchSpell"}, {"Level", 1}},
         "no Projectile"},
        {"no level", {{"Class", "GrantSpell"}, {"SpellName", "Meteor"}}, "has no level 0"},
        {"no spell name", {{"Class", "AutoCastSpell"}, {"Level", 1}}, "without SpellName"},
        {"wall without its effect", {{"Class", "Wall"}}, "without Effect"},
        {"aura without its effect", {{"Class", "TeamAura"}}, "without AuraEffect"},
        {"summon without a type", {{"Class", "RandomSummon"}}, "without Type"},
        {"wave without entries", {{"Class", "SpawnWave"}}, "without ArrayEnemy"},
        {"counts the wrong way",
         {{"Class", "RandomSummon"}, {"Type", "Spider"}, {"MinCount", 3}, {"MaxCount", 1}},
         "below MinCount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before load(), because the reports are made while the effect is being
        // created.
        engine::ScopedLogCapture capture;
        RefPtr<Effect> effect = load(c.data);
        // Only the report is checked; whether load() gives back an effect or null for such data is
        // left open.
        EXPECT_TRUE(capture.contains(c.report));
    }
}

}  // namespace
