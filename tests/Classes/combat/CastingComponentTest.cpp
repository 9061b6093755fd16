/*
 * Checks how a casting component charges, releases and finishes spells, with a skeleton caster
 * facing one monster of 100 health. The fixture puts both into the running scene and registers a
 * recorder, which writes "start" and "finish" into a log the tests compare. Tests then add spells,
 * cast them and read the monster's health, the spell's readiness and the log. A spell without an
 * animation runs its whole cast inside castSpell, while an animated one needs frames to reach its
 * firing event and its end. Recharge is driven by calling update directly, so those tests choose
 * the exact time passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/combat/CombatTestSupport.h"
#include "base/Log.h"
#include "combat/CastingComponent.h"
#include "combat/CastingDelegate.h"
#include "combat/DamageEffect.h"
#include "combat/Projectile.h"
#include "combat/Spell.h"
#include "combat/SpellChargeListener.h"
#include "entity/MultiplierModifier.h"
#include "units/HealthComponent.h"
#include "units/TargetNode.h"
#include "units/TargetPosition.h"

using namespace ww;
using engine::VariantList;
using engine::VariantMap;

namespace {

// A spell whose projectile strikes at once: entry 0 "Cooldown" 3, entry 1 no cooldown of its own
// (the spell's 4) and 10 damage, entry 2 "Cooldown" 10.
VariantMap spellData(const std::string& animation = "") {
    const VariantMap damage{{"Class", "Damage"}, {"Value", 10.0f}};
    VariantMap data{
        {"Name", "Bolt"},
        {"Targeting", VariantMap{{"Type", "Node"}, {"Team", "Enemy"}}},
        {"Projectile",
         VariantMap{{"Renderer", VariantMap{{"Type", "Node"}}}, {"InstantProjectile", VariantMap{}}}},
        {"Cooldown", 4.0f},
        {"Levels", VariantList{VariantMap{{"Cooldown", 3.0f}}, VariantMap{{"Effects", VariantList{damage}}},
                               VariantMap{{"Cooldown", 10.0f}, {"Effects", VariantList{damage}}}}}};
    // The key is left out entirely for an empty name, which gives the spell that casts at once.
    if (!animation.empty()) data["Animation"] = animation;
    return data;
}

// Hears both the casting component and a spell's charge, registered separately with each. It
// writes into a log owned by the fixture, so that log must outlive it.
struct Recorder : CastingDelegate, SpellChargeListener {
    explicit Recorder(std::vector<std::string>& log) : log(log) {}
    void didStartSpellCasting() override { log.push_back("start"); }
    void didFinishSpellCasting() override { log.push_back("finish"); }
    void didChangeRechargeProgress(Spell*, float p) override { progress.push_back(p); }
    std::vector<std::string>& log;
    std::vector<float> progress;
};

class CastingTest : public combattest::CombatTest {
protected:
    // The base creates the scene, so it has to run first. The monster gets no team although the
    // spell data asks for an enemy: the tests hand their targets straight to castSpell.
    void SetUp() override {
        CombatTest::SetUp();
        caster = combattest::makeSkeleton(combattest::SHOOTER_JSON, "caster");
        casting = CastingComponent::create();
        caster->addComponent(casting);
        caster->addComponent(TeamComponent::create(TeamComponent::PLAYER_TEAM, false));
        scene->addChild(caster);
        casting->addListener(&recorder);
        monster = engine::Node::create();
        monster->addComponent(NodeLinkComponent::create());
        monster->addComponent(HealthComponent::create(100));
        monster->setPosition({400, 100});
        scene->addChild(monster);
        step(FRAME);
    }
    // The recorder is unregistered while the component still exists, because the base class then
    // releases the scene and drains the autorelease pool.
    void TearDown() override {
        casting->removeListener(&recorder);
        CombatTest::TearDown();
    }
    // A charged spell of the caster.
    Spell* addReadySpell(const VariantMap& data, int level = 1) {
        // Level 1 is the second entry of the data: cooldown 4 and 10 damage. Charging by the full
        // cooldown makes the spell ready without any update.
        Spell* spell = Spell::create(data, level);
        spell->charge(spell->getCooldown());
        casting->addSpell(spell);
        return spell;
    }
    float monsterHealth() const { return findComponent<HealthComponent>(monster)->getHealth(); }
    AnimationComponent* animation() const { return findComponent<AnimationComponent>(caster); }

    engine::SkeletonAnimation* caster = nullptr;
    engine::RefPtr<engine::Node> heldCaster;  // for a caster taken out of the scene
    CastingComponent* casting = nullptr;
    engine::Node* monster = nullptr;
    std::vector<std::string> log;
    // Declared after log, since members are initialised in order and the recorder binds to it.
    Recorder recorder{log};
};

TEST_F(CastingTest, LevelsIndexFromZeroAndTheLevelsCooldownWins) {
    EXPECT_FLOAT_EQ(Spell::create(spellData(), 1)->getCooldown(), 4);   // entry 1 has none: the spell's
    EXPECT_FLOAT_EQ(Spell::create(spellData(), 2)->getCooldown(), 10);  // entry 2's own
    // The list has entries 0 to 2. Copying to level 3 yields null, whereas create reports the bad
    // level and still returns a spell.
    EXPECT_EQ(Spell::create(spellData(), 1)->copyWithLevel(3), nullptr);
    // Each of these levels is reported once. Level 0 still reads entry 0 (cooldown 3, no effects),
    // while 3 and 7 both fall back to entry 2 (cooldown 10, one effect).
    for (int level : {0, 3, 7}) {
        SCOPED_TRACE(level);
        engine::ScopedLogCapture capture;
        Spell* spell = Spell::create(spellData(), level);
        EXPECT_EQ(capture.assertionCount(), 1u);
        ASSERT_NE(spell, nullptr);
        // Past the list: the last entry, never beyond it.
        EXPECT_FLOAT_EQ(spell->getCooldown(), level == 0 ? 3 : 10);
        EXPECT_EQ(spell->getImpacts().size(), level == 0 ? 0u : 1u);
    }
}

TEST_F(CastingTest, WithoutAnimationStartAndFinishComeInsideTheCall) {
    Spell* spell = addReadySpell(spellData());
    // The instant projectile strikes before castSpell returns, so no frame is stepped and health
    // is already 100 - 10 = 90.
    casting->castSpell(spell, TargetNode::create(monster));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "finish"}));
    EXPECT_FALSE(casting->isCasting());
    EXPECT_FLOAT_EQ(monsterHealth(), 90);
    EXPECT_FALSE(spell->isReady());
    casting->castSpell(spell, TargetNode::create(monster));  // not charged: nothing
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(CastingTest, RechargeSpeedTwoReadiesATenSecondSpellInFiveAndReportsUpToExactlyOne) {
    // Starts uncharged with a cooldown of 10. At speed 2 each half second adds 1, so nine updates
    // reach 9 of 10 and the tenth fills it.
    Spell* spell = Spell::create(spellData(), 2);
    spell->addChargeListener(&recorder);
    casting->addSpell(spell);
    casting->getAttribute("RechargeSpeed")->setBaseValue(2);
    for (int i = 0; i < 9; ++i) casting->update(0.5f);
    EXPECT_FALSE(spell->isReady());
    casting->update(0.5f);
    EXPECT_TRUE(spell->isReady());
    // A full spell reports nothing more: these two updates leave the count at ten.
    casting->update(0.5f);
    casting->update(0.5f);
    ASSERT_EQ(recorder.progress.size(), 10u);
    // Compared exactly, not approximately: the last report must be 1 without rounding or
    // overshoot.
    EXPECT_EQ(recorder.progress.back(), 1.0f);
    EXPECT_FLOAT_EQ(recorder.progress.front(), 0.1f);
    spell->removeChargeListener(&recorder);
}

TEST_F(CastingTest, InstantReloadingChanceMakesTheSpellReadyAgain) {
    // The two ends of the percentage make every cast's outcome certain, so the test doesn't depend
    // on the random generator.
    for (float chance : {0.0f, 100.0f}) {
        SCOPED_TRACE(chance);
        casting->getAttribute("InstantReloading")->setBaseValue(chance);
        Spell* spell = addReadySpell(spellData());
        for (int cast = 0; cast < 10; ++cast) {
            // At chance 0 the previous cast used up the charge, so it is refilled before each
            // cast; otherwise the later casts would be refused.
            spell->charge(spell->getCooldown());
            casting->castSpell(spell, TargetPosition::create({300, 100}));
            EXPECT_EQ(spell->isReady(), chance == 100.0f);
        }
        // Each round adds a new spell with the same name, so the old one goes first.
        casting->removeSpell(spell);
    }
}

TEST_F(CastingTest, CastingAnimationFiresAtItsEventAndFinishesAtItsEnd) {
    Spell* spell = addReadySpell(spellData("Cast"));
    casting->castSpell(spell, TargetNode::create(monster));
    EXPECT_TRUE(casting->isCasting());
    EXPECT_EQ(animation()->getCurrentAnimation(AnimationComponent::CASTING_TRACK), "Cast");
    // 18 frames, short of the firing event at 0.5 s.
    step(0.3f);
    EXPECT_FLOAT_EQ(monsterHealth(), 100);
    step(0.3f);  // the firing event at 0.5 s
    EXPECT_FLOAT_EQ(monsterHealth(), 90);
    EXPECT_TRUE(casting->isCasting());
    // Brings the total to 1.1 s, past the animation's end at 1 s. Firing alone did not end the
    // cast.
    step(0.5f);
    EXPECT_FALSE(casting->isCasting());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "finish"}));
}

TEST_F(CastingTest, AnInterruptedCastStillEndsAndUsesTheSpell) {
    Spell* spell = addReadySpell(spellData("Cast"));
    casting->castSpell(spell, TargetNode::create(monster));
    step(0.2f);
    animation()->runAnimation("Stand", true, AnimationComponent::CASTING_TRACK);  // replaced before its end
    // Only 0.4 s have passed in all, so the damage checked below can't come from the event at 0.5
    // s; the interruption itself released it.
    step(0.2f);
    EXPECT_FALSE(casting->isCasting());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "finish"}));
    EXPECT_FALSE(spell->isReady());
    EXPECT_FLOAT_EQ(monsterHealth(), 90);  // what it had not fired yet went off
    // And it is no longer heard: the next cast of another animation is not disturbed.
    EXPECT_EQ(animation()->getAnimationListener("Cast"), nullptr);
}

TEST_F(CastingTest, AnimationWithoutFiringEventIsReportedAndFiresAtCompletion) {
    Spell* spell = addReadySpell(spellData("CastNoFire"));
    casting->castSpell(spell, TargetNode::create(monster));
    // Opened after castSpell, so it counts just what is reported while the frames run. The
    // animation lasts 0.5 s and the step covers 0.7 s.
    engine::ScopedLogCapture capture;
    step(0.7f);
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_FLOAT_EQ(monsterHealth(), 90);
    EXPECT_FALSE(casting->isCasting());
}

TEST_F(CastingTest, InvalidTargetsAreSkippedAndTheCastCompletes) {
    Spell* spell = addReadySpell(spellData());
    engine::Node* other = engine::Node::create();
    other->addComponent(NodeLinkComponent::create());
    other->addComponent(HealthComponent::create(100));
    scene->addChild(other);
    std::vector<engine::RefPtr<Target>> targets{engine::RefPtr<Target>(TargetNode::create(other)),
                                                engine::RefPtr<Target>(TargetNode::create(monster))};
    // The target was made while this node was in the scene. Once the node leaves, the first entry
    // is invalid, and the cast must go on to the monster behind it.
    other->removeFromParent();
    casting->castSpell(spell, targets);
    EXPECT_FLOAT_EQ(monsterHealth(), 90);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "finish"}));
}

TEST_F(CastingTest, SpellsNotOwnedAreRefusedAndASecondCastWhileCastingIgnored) {
    Spell* foreign = Spell::create(spellData(), 1);
    // Charged beyond its cooldown of 4, so ownership is the only reason left for the refusal.
    foreign->charge(10);
    {
        engine::ScopedLogCapture capture;
        casting->castSpell(foreign, TargetNode::create(monster));
        EXPECT_TRUE(capture.contains(CastingComponent::NOT_OWNED_MESSAGE));
    }
    EXPECT_TRUE(log.empty());
    Spell* slow = addReadySpell(spellData("Cast"));
    Spell* fast = addReadySpell(spellData());
    casting->castSpell(slow, TargetNode::create(monster));
    // Ignored without cost: the fast spell keeps its charge and the slow one stays current.
    casting->castSpell(fast, TargetNode::create(monster));
    EXPECT_EQ(casting->getCurrentSpell(), slow);
    EXPECT_TRUE(fast->isReady());
}

TEST_F(CastingTest, DamageImprovementsAndExtraEffectsReachTheProjectile) {
    Spell* spell = addReadySpell(spellData());
    // A multiplier of 0.5 adds half on top: 10 becomes 15. The extra effect then deals its 1
    // separately, leaving 84.
    MultiplierModifier* half = MultiplierModifier::create(0.5f);
    casting->addDamageImprovementForSpell(half, "Bolt");
    DamageEffect* extra = DamageEffect::create(1, DamageType::Fire);
    casting->addImprovementForSpell(extra, "Bolt");
    casting->castSpell(spell, TargetNode::create(monster));
    EXPECT_FLOAT_EQ(monsterHealth(), 100 - 15 - 1);
    // The prototypes stay as they were.
    EXPECT_FLOAT_EQ(static_cast<DamageEffect*>(spell->getImpacts()[0].get())->getDamageValue(), 10);

    // Removed by the same pointers that were added, so the next cast deals the plain 10 and health
    // falls from 84 to 74.
    casting->removeDamageImprovementForSpell(half, "Bolt");
    casting->removeImprovementForSpell(extra, "Bolt");
    step(FRAME);  // the first hit's effects run out
    spell->charge(10);
    casting->castSpell(spell, TargetNode::create(monster));
    EXPECT_FLOAT_EQ(monsterHealth(), 100 - 15 - 1 - 10);
}

TEST_F(CastingTest, ChargeListenerMayTakeSpellsAwayDuringTheUpdate) {
    // Removes the spell from the component and itself from the spell's listeners, both from within
    // the notification that update sends.
    struct Remover : SpellChargeListener {
        void didChangeRechargeProgress(Spell* spell, float) override {
            casting->removeSpell(spell);
            spell->removeChargeListener(this);
        }
        CastingComponent* casting;
    } remover;
    remover.casting = casting;
    Spell* first = Spell::create(spellData(), 1);
    Spell* second = Spell::create(spellData(), 1);
    first->addChargeListener(&remover);
    casting->addSpell(first);
    casting->addSpell(second);
    // The first spell disappears while the update is going through the spells. The second must
    // still get its full second of charge, neither skipped nor charged twice.
    casting->update(1);
    EXPECT_EQ(casting->getAllSpells().size(), 1u);
    EXPECT_FLOAT_EQ(second->getCharge(), 1);
}

TEST_F(CastingTest, LeavingTheSceneEndsTheAnimationListening) {
    Spell* spell = addReadySpell(spellData("Cast"));
    casting->castSpell(spell, TargetNode::create(monster));
    // Keeps the caster alive after it leaves its parent, since the check below and TearDown still
    // use its components.
    heldCaster = caster;
    caster->removeFromParent();
    EXPECT_EQ(animation()->getAnimationListener("Cast"), nullptr);
}

TEST_F(CastingTest, SpellsComeFromTheComponentsData) {
    CastingComponent* other = CastingComponent::create();
    VariantMap entry = spellData();
    // The entry names no level, and the spell comes out at level 1.
    other->setupWithDictionary(VariantMap{{"Spells", VariantList{entry}}});
    ASSERT_NE(other->getSpell("Bolt"), nullptr);
    EXPECT_EQ(other->getSpell("Bolt")->getLevel(), 1);
    EXPECT_EQ(other->getSpell("Nothing"), nullptr);
}

}  // namespace
