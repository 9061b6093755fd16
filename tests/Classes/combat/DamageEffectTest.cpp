/*
 * Pins down how much health a damage effect takes and what else a hit sets off: critical markers,
 * lifesteal, dodges and outright kills. The arithmetic is covered by a table whose rows become
 * separate tests, while random outcomes are counted over 4000 hits and held to a tolerance. A hit
 * goes through the target's EffectsComponent, which applies it at once, and is measured on the
 * target's HealthComponent. Attacker statistics are attributes in the attacker's own
 * EffectsComponent and are set before the hit.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/units/UnitsTestSupport.h"
#include "app/GameEvents.h"
#include "app/TagManager.h"
#include "app/ValueCache.h"
#include "combat/DamageEffect.h"
#include "combat/EffectsComponent.h"
#include "combat/PercentageDamageEffect.h"
#include "entity/SummandModifier.h"
#include "units/BloodComponent.h"
#include "units/HealthComponent.h"

using namespace ww;
using engine::Node;
using engine::VariantList;

namespace {

// One hit and the health it should cost. The defaults describe 10 physical damage on a bare unit
// with no attacker, so a row names just what differs. Armor comes off as points, resistance as a
// percentage.
struct DamageCase {
    const char* name;
    float expected;
    float value = 10;
    DamageType type = DamageType::Physical;
    float armor = 0, resistance = 0;
    VariantList unitTypes = {};
    // Opens the attacker side: ownerSummands are applied when this is true, and armorIgnore has no
    // effect without it. NoOwnerNoPenetration sets armorIgnore to 1 and still expects 10 - 4 = 6.
    bool owner = false;
    std::vector<std::pair<const char*, float>> ownerSummands = {};
    float armorIgnore = 0, resistanceIgnore = 0;
    bool marker = false;
    // A clone of an effect at this multiplier, hit at hitMultiplier (0: the effect itself at 1).
    float prototypeMultiplier = 0, hitMultiplier = 1;
};

const DamageCase DAMAGE_CASES[] = {
    {.name = "PhysicalLosesArmorDownToOne", .expected = 1, .value = 3, .armor = 5},
    {.name = "MagicalIgnoresArmor", .expected = 3, .value = 3, .type = DamageType::Magical, .armor = 5},
    {.name = "ArmorThenResistance", .expected = 3, .armor = 4, .resistance = 50},
    {.name = "ResistanceAbove100ActsAs100", .expected = 1, .resistance = 150},
    {.name = "GeneralAndTypeBonusesAdd",
     .expected = 17,
     .type = DamageType::Fire,
     .owner = true,
     .ownerSummands = {{"Damage", 2}, {"DamageFire", 5}}},
    {.name = "FirstMatchingUnitTypeBonus",
     .expected = 11,
     .unitTypes = VariantList{"Undead", "Boss"},
     .owner = true,
     .ownerSummands = {{"DamageUndead", 1}, {"DamageBoss", 5}}},
    {.name = "CriticalDoubles",
     .expected = 20,
     .owner = true,
     .ownerSummands = {{"CriticalChance", 1}},
     .marker = true},
    {.name = "CriticalMultiplierModified",
     .expected = 30,
     .owner = true,
     .ownerSummands = {{"CriticalChance", 1}, {"CriticalMultiplier", 1}},
     .marker = true},
    {.name = "ArmorIgnoreCancelsArmor", .expected = 5, .armor = 10, .owner = true, .armorIgnore = 0.5f},
    {.name = "ArmorIgnoreAddsToMagical",
     .expected = 15,
     .type = DamageType::Magical,
     .armor = 10,
     .owner = true,
     .armorIgnore = 0.5f},
    {.name = "ResistanceIgnoreHeldToResistance",
     .expected = 10,
     .type = DamageType::Magical,
     .resistance = 50,
     .owner = true,
     .resistanceIgnore = 0.9f},
    {.name = "ResistanceIgnoreAt99",
     .expected = 10,
     .type = DamageType::Magical,
     .resistance = 99,
     .owner = true,
     .resistanceIgnore = 1},
    {.name = "ResistanceIgnoreNeverDividesByLessThanOneHundredth",
     .expected = 1,
     .type = DamageType::Magical,
     .resistance = 100,
     .owner = true,
     .resistanceIgnore = 1},
    {.name = "NoOwnerNoPenetration", .expected = 6, .armor = 4, .armorIgnore = 1},
    {.name = "CloneTakesValueTimesMultiplierAndHitsAtItsOwn",
     .expected = 30,
     .type = DamageType::Magical,
     .prototypeMultiplier = 2,
     .hitMultiplier = 1.5f},
};

class DamageTest : public unitstest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        field = Node::create();
        scene->addChild(field);
        target = makeUnit();
        // A critical strike builds its marker from this prefab; a plain Node renderer is enough to
        // be counted.
        ValueCache::getInstance().addValueMap(DamageEffect::CRITICAL_DAMAGE_PREFAB,
                                              {{"Renderer", engine::VariantMap{{"Type", "Node"}}}});
    }
    void TearDown() override {
        ValueCache::getInstance().removeCachedValue(DamageEffect::CRITICAL_DAMAGE_PREFAB);
        SceneTest::TearDown();
    }
    Node* makeUnit(float armor = 0, float resistance = 0, VariantList unitTypes = {}) {
        Node* unit = Node::create();
        unit->setContentSize({40, 100});
        unit->addComponent(NodeLinkComponent::create());
        unit->addComponent(EffectsComponent::create());
        HealthComponent* health = HealthComponent::create();
        unit->addComponent(health);
        health->setupWithDictionary(
            {{"MaxHealth", 100}, {"Armor", armor}, {"Resistance", resistance}, {"UnitTypes", unitTypes}});
        field->addChild(unit);
        return unit;
    }
    static HealthComponent* health(Node* unit) { return findComponent<HealthComponent>(unit); }
    static EffectsComponent* effects(Node* unit) { return findComponent<EffectsComponent>(unit); }
    static void giveStatistic(Node* unit, const char* name, float summand) {
        effects(unit)->getOrCreateAttribute(name)->addModifier(SummandModifier::create(summand));
    }
    // What one hit costs the target.
    float hit(DamageEffect* effect, Node* on) {
        const float before = health(on)->getHealth();
        // The effect is applied inside this call, so health can be compared without stepping the
        // scene.
        effects(on)->addDurationEffect(effect);
        return before - health(on)->getHealth();
    }

    Node* field = nullptr;
    Node* target = nullptr;
};

class DamageCaseTest : public DamageTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamageCaseTest, DealsTheExpectedDamage) {
    const DamageCase& c = GetParam();
    Node* unit = makeUnit(c.armor, c.resistance, c.unitTypes);
    DamageEffect* effect = DamageEffect::create(c.value, c.type);
    effect->setArmorIgnore(c.armorIgnore);
    effect->setResistanceIgnore(c.resistanceIgnore);
    if (c.owner) {
        Node* attacker = makeUnit();
        for (const auto& [name, summand] : c.ownerSummands) giveStatistic(attacker, name, summand);
        effect->setOwner(attacker);
    }
    if (c.prototypeMultiplier > 0) {
        // Cloning folds the multiplier into the value and starts the copy at 1: 10 at multiplier 2
        // becomes 20, and hitting at 1.5 gives 30.
        effect->setMultiplier(c.prototypeMultiplier);
        effect = static_cast<DamageEffect*>(effect->clone());
        EXPECT_FLOAT_EQ(effect->getMultiplier(), 1);
        effect->setMultiplier(c.hitMultiplier);
    }
    // Counted after target and attacker have joined field, so the difference is what the hit
    // itself adds.
    const std::size_t children = field->getChildrenCount();
    EXPECT_NEAR(hit(effect, unit), c.expected, 1e-3f);
    EXPECT_EQ(field->getChildrenCount() - children, c.marker ? 1u : 0u) << "critical marker";
    if (c.marker) {
        Attribute* multiplier = effects(effect->getOwner())->getAttribute("CriticalMultiplier");
        ASSERT_NE(multiplier, nullptr) << "made on the attacker at the first critical strike";
        // The base stays at the constant even where a row had already made the attribute: its
        // summand of 1 is added on top, 2 + 1 = 3, giving 30.
        EXPECT_FLOAT_EQ(multiplier->getBaseValue(), DamageEffect::CRITICAL_MULTIPLIER);
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, DamageCaseTest, testing::ValuesIn(DAMAGE_CASES),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                             // GoogleTest needs these names unique and made of letters, digits and
                             // underscores, which limits what a row's name may be.
                             return std::string(info.param.name);
                         });

TEST_F(DamageTest, LifestealHealsTheAttackerThroughItsHealMultiplier) {
    Node* unit = makeUnit(5);
    Node* attacker = makeUnit();
    health(attacker)->setHealth(50);
    health(attacker)->setValueForAttribute("HealMultiplier", 2);
    DamageEffect* effect = DamageEffect::create(10, DamageType::Physical);
    effect->setLifestealPercent(0.2f);
    effect->setOwner(attacker);
    // Armor leaves 10 - 5 = 5. Lifesteal takes 20% of the damage dealt, 1, and the heal multiplier
    // doubles it, so 50 becomes 52.
    EXPECT_FLOAT_EQ(hit(effect, unit), 5);
    EXPECT_FLOAT_EQ(health(attacker)->getHealth(), 52);
}

TEST_F(DamageTest, PercentageDamageAsksForNoMoreThanWhatIsLeft) {
    health(target)->setHealth(30);
    // Half of the maximum of 100 is 50, more than the 30 left, so the request is cut to 30 and
    // health stops at 0.
    effects(target)->addDurationEffect(PercentageDamageEffect::create(0.5f));
    EXPECT_NEAR(health(target)->getHealth(), 0, 1e-4f);
}

TEST_F(DamageTest, DodgeIgnoresAQuarterOfHitsWithoutTintOrBlood) {
    unitstest::addTestSpriteFrame(BloodComponent::DEFAULT_TRAIL);
    Node* ground = Node::create();
    scene->addChild(ground);
    TagManager::getInstance().registerObject(GameTags::GROUND_EFFECTS, ground);
    BloodComponent* blood = BloodComponent::create();
    target->addComponent(blood);
    blood->setupWithDictionary({});
    health(target)->setupWithDictionary({{"MaxHealth", 100}});  // links the blood
    health(target)->setValueForAttribute("IgnoreDamageChance", 0.25f);

    int ignored = 0;
    for (int i = 0; i < 4000; ++i) {
        health(target)->setHealth(100);
        // A flash still running from an earlier hit would be counted against a dodged one.
        target->stopAllActions();
        const std::size_t stains = ground->getChildrenCount();
        effects(target)->addDurationEffect(DamageEffect::create(1, DamageType::Magical));
        effects(target)->update(0);  // drops the instant effect
        if (health(target)->getHealth() == 100) {
            ++ignored;
            EXPECT_EQ(target->getNumberOfRunningActions(), 0u) << "a dodged hit flashed";
            EXPECT_EQ(ground->getChildrenCount(), stains) << "a dodged hit bled";
        }
    }
    // 4000 * 0.25 = 1000 dodges are expected with a standard deviation of about 27, so 90 is a
    // little over three deviations. Of the roughly 3000 hits that land, 35% should leave a stain,
    // about 1050.
    EXPECT_NEAR(ignored, 1000, 90);
    EXPECT_NEAR(ground->getChildrenCount(), 0.35 * 3000, 120);
}

TEST_F(DamageTest, DenyingHealthKillsWeakenedUnitsOutrightNowAndThenButNeverABoss) {
    const struct {
        const char* name;
        VariantList unitTypes;
        int low, high;
    } cases[] = {{"Grunt", {}, 140, 260}, {"Boss", VariantList{"Boss"}, 0, 0}};
    Node* attacker = makeUnit();
    giveStatistic(attacker, "DenyingHealth", 0.5f);
    for (const auto& c : cases) {
        Node* unit = makeUnit(0, 0, c.unitTypes);
        int kills = 0;
        for (int i = 0; i < 4000; ++i) {
            // Restored before each hit: 40 of 100 counts as weakened, and a plain hit of 1 would
            // leave 39, so health below zero marks an outright kill.
            health(unit)->setHealth(40);
            DamageEffect* effect = DamageEffect::create(1, DamageType::Magical);
            effect->setOwner(attacker);
            effects(unit)->addDurationEffect(effect);
            effects(unit)->update(0);
            if (health(unit)->getHealth() < 0) ++kills;
        }
        // The grunt's bounds centre on 200 of 4000, a rate of 5%; the boss must not be killed
        // once.
        EXPECT_GE(kills, c.low) << c.name;
        EXPECT_LE(kills, c.high) << c.name;
    }
}

TEST_F(DamageTest, MissingCriticalMarkerIsReportedAndTheHitStillLands) {
    // SetUp has stored a working prefab under this key; the replacement has a Renderer without a
    // Type, so no marker comes of it.
    ValueCache::getInstance().removeCachedValue(DamageEffect::CRITICAL_DAMAGE_PREFAB);
    ValueCache::getInstance().addValueMap(DamageEffect::CRITICAL_DAMAGE_PREFAB,
                                          {{"Renderer", engine::VariantMap{}}});
    Node* attacker = makeUnit();
    giveStatistic(attacker, "CriticalChance", 1);
    DamageEffect* effect = DamageEffect::create(10, DamageType::Physical);
    effect->setOwner(attacker);
    engine::ScopedLogCapture capture;
    EXPECT_FLOAT_EQ(hit(effect, target), 20);
    EXPECT_TRUE(capture.contains("critical hit marker"));
}

}  // namespace
