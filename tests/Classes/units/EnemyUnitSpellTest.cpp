/*
 * Checks which spells an EnemyUnit casts, in what order and at which targets. A test builds a
 * caster with addCaster, fills a spell's charge with ready and, where needed, prompts the brain
 * through resolveState or the recharge callback. A listener on the CastingComponent records each
 * cast as it starts, and the tests compare that record with the brain's list of ready spells. The
 * battlefield, the wall and the tagging come from BrainTest.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/units/BrainTestSupport.h"
#include "app/GameEvents.h"
#include "combat/CastingComponent.h"
#include "combat/CastingDelegate.h"
#include "combat/Spell.h"

using namespace ww;
using braintest::BrainTest;
using engine::Node;
using engine::VariantList;
using engine::VariantMap;

namespace {

// A spell without a casting animation whose projectile strikes at once.
VariantMap spellData(const std::string& name, const std::string& type, const std::string& team = "Enemy") {
    // The cooldown of 5 means a spell has to be charged before it can be cast. The two empty level
    // entries give it levels without changing any values.
    return VariantMap{{"Name", name},
                      {"Targeting", VariantMap{{"Type", type}, {"Team", team}}},
                      {"Projectile", VariantMap{{"Renderer", VariantMap{{"Type", "Node"}}},
                                                {"InstantProjectile", VariantMap{}}}},
                      {"Cooldown", 5.0f},
                      {"Levels", VariantList{VariantMap{}, VariantMap{}}}};
}

// Records the name of each spell when its cast starts, read from the component while that spell is
// the current one. It holds a plain pointer, so it must not be notified after the component is
// gone.
struct CastLog : CastingDelegate {
    explicit CastLog(CastingComponent* casting) : casting(casting) {}
    void didStartSpellCasting() override { names.push_back(casting->getCurrentSpell()->getName()); }
    void didFinishSpellCasting() override {}
    CastingComponent* casting;
    std::vector<std::string> names;
};

class EnemyUnitSpellTest : public BrainTest {
protected:
    // A standing caster (no weapon) of the given spells, uncharged, with a log of its casts.
    EnemyUnit* addCaster(const std::vector<VariantMap>& spells) {
        Node* unit = Node::create();
        unit->setContentSize({60, 120});
        unit->setPosition({700, yOnLine(2)});
        unit->addComponent(NodeLinkComponent::create());
        unit->addComponent(HealthComponent::create(100));
        unit->addComponent(TeamComponent::create(TeamComponent::ENEMIES_TEAM, true));
        unit->addComponent(MovementComponent::create(100));
        unit->addComponent(PerspectiveHandlerComponent::create(true));
        casting = CastingComponent::create();
        unit->addComponent(casting);
        for (const VariantMap& data : spells) casting->addSpell(Spell::create(data, 1));
        // The log is attached before the unit enters the scene, so even a cast made on entering
        // would be recorded.
        log = std::make_unique<CastLog>(casting);
        casting->addListener(log.get());
        EnemyUnit* brain = EnemyUnit::create();
        brain->setupWithDictionary({{"Behavior", "STAND_AND_CAST"}});
        unit->addComponent(brain);
        objects->addChild(unit);
        // A STAND_AND_CAST unit gets an entry point to walk to when it enters the scene, and does
        // nothing else until it arrives. Clearing the path lets it cast from where it stands.
        brain->setPath({});
        caster = unit;
        return brain;
    }
    void TearDown() override {
        // The log must be detached while the caster still exists: casting is a plain pointer, and
        // the base TearDown takes the scene down.
        if (casting && log) casting->removeListener(log.get());
        BrainTest::TearDown();
    }
    // Adds a whole cooldown of charge at once, which is 5 for spells from spellData, so an empty
    // spell becomes full in one call.
    void ready(Spell* spell) { spell->charge(spell->getCooldown()); }

    Node* caster = nullptr;
    CastingComponent* casting = nullptr;
    std::unique_ptr<CastLog> log;
};

// Spells readied while the unit could not act are cast last-ready first, then the earlier one.
TEST_F(EnemyUnitSpellTest, ReadySpellsAreCastLastReadyFirst) {
    EnemyUnit* brain = addCaster({spellData("First", "Wall"), spellData("Second", "Wall")});
    // While disabled the brain only collects ready spells. Enabled, it could cast the first before
    // the second was charged, and the order would prove nothing.
    brain->setEnabled(false);
    ready(casting->getSpell("First"));
    ready(casting->getSpell("Second"));
    EXPECT_EQ(brain->getReadySpells().size(), 2u);
    brain->setEnabled(true);
    brain->resolveState();
    // Both casts are over by now without any step, which works because these spells have no
    // casting animation and strike at once.
    EXPECT_EQ(log->names, (std::vector<std::string>{"Second", "First"}));
    EXPECT_TRUE(brain->getReadySpells().empty());
}

// A spell with nothing to aim at (no hero on the field) is not cast and leaves the list.
TEST_F(EnemyUnitSpellTest, SpellWithoutTargetsIsNotReady) {
    EnemyUnit* brain = addCaster({spellData("Curse", "Hero")});
    ready(casting->getSpell("Curse"));
    EXPECT_TRUE(log->names.empty());
    EXPECT_TRUE(brain->getReadySpells().empty());
    // The charge is still full, so a spell that found no target has not spent its cooldown.
    EXPECT_FLOAT_EQ(casting->getSpell("Curse")->getCharge(), casting->getSpell("Curse")->getCooldown());

    Node* hero = Node::create();
    hero->addComponent(NodeLinkComponent::create());
    tag(hero, GameTags::HERO);
    objects->addChild(hero);
    ready(casting->getSpell("Curse"));  // reported ready again once charged: now it has a target
    // The spell never lost its charge, so the brain is told of the full progress directly.
    brain->didChangeRechargeProgress(casting->getSpell("Curse"), 1);
    EXPECT_EQ(log->names, std::vector<std::string>{"Curse"});
}

// A corpse casts nothing: a spell readied during the death animation stays uncast.
TEST_F(EnemyUnitSpellTest, DeadCasterCastsNothing) {
    EnemyUnit* brain = addCaster({spellData("Bolt", "Wall")});
    findComponent<HealthComponent>(caster)->setHealth(0);
    // This caster has no DeathComponent, so the test removes the health component itself, as dying
    // would.
    caster->removeComponent(HealthComponent::COMPONENT_NAME);
    ready(casting->getSpell("Bolt"));
    brain->resolveState();
    EXPECT_TRUE(log->names.empty());
}

// Spell targets by filter: the wall part of the unit's line, every part, itself, the hero.
TEST_F(EnemyUnitSpellTest, TargetsFollowTheFilter) {
    EnemyUnit* brain = addCaster({});
    const int line = brain->getLinePosition();
    ASSERT_EQ(line, 2);
    Node* hero = Node::create();
    hero->addComponent(NodeLinkComponent::create());
    tag(hero, GameTags::HERO);
    objects->addChild(hero);
    struct Case {
        int type, team;
        std::vector<Node*> nodes;
    };
    // The lists are compared in order, so the WALL filter must return the parts in the order of
    // getWallParts.
    const std::vector<Case> cases = {
        {TargetingFilter::NODE, TargetingFilter::ENEMY, {wall->getPartAtLine(line)}},
        {TargetingFilter::NODE, TargetingFilter::ALLY, {caster}},  // the first of its team: itself
        {TargetingFilter::SELF, TargetingFilter::ENEMY, {caster}},
        {TargetingFilter::HERO, TargetingFilter::ENEMY, {hero}},
        {TargetingFilter::WALL,
         TargetingFilter::ENEMY,
         {wall->getWallParts()[0].get(), wall->getWallParts()[1].get(), wall->getWallParts()[2].get()}},
    };
    for (const Case& c : cases) {
        std::vector<Node*> nodes;
        for (const auto& target : brain->findTargetForFilter({c.type, c.team}))
            nodes.push_back(target->getNode());
        EXPECT_EQ(nodes, c.nodes) << c.type << "/" << c.team;
    }
    // This filter yields a point, not a node, so it is checked apart from the table.
    const auto points = brain->findTargetForFilter({TargetingFilter::POSITION, TargetingFilter::ENEMY});
    ASSERT_EQ(points.size(), 1u);
    // The point may lie up to 10 above or below the line's y; the extra 0.01 allows for rounding.
    EXPECT_NEAR(points[0]->getPosition().y, field->getLineYPosition(line), 10.01f);
}

}  // namespace
