/*
 * Runs skills from small data files against a real node, checking how a level is chosen, applied,
 * looked up, saved and described. SetUp writes the files first, then builds one node with a link,
 * an effects and a skills component. Skills enter through the skills component, which puts their
 * effects on the effects component beside it. "Damage" starts at 10 and Power adds 5, so 15 or 10
 * tells whether its effect is in force. Levels count from 0, and -1 stands for a skill that is not
 * held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/progression/SkillTestSupport.h"
#include "ProfileTestFixture.h"
#include "base/Log.h"
#include "combat/EffectsComponent.h"
#include "combat/Spell.h"
#include "entity/NodeLinkComponent.h"
#include "progression/Requirement.h"
#include "progression/Skill.h"
#include "progression/SkillsComponent.h"
#include "scene/Node.h"

using engine::RefPtr;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace ww::testing {
namespace {

class SkillTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        writeData("Skills/Three.plist", skillFile({skillLevel(), skillLevel(), skillLevel()}));
        writeData("Skills/Four.plist", skillFile({skillLevel(), skillLevel(), skillLevel(), skillLevel()}));
        writeData("Skills/Empty.plist", {{"Levels", VariantList{}}});
        // "Damage" +5 at levels 1 and 2; level 1 asks for "Aim" at 2 before moving on.
        writeData("Skills/Witcher/Power.plist",
                  skillFile({skillLevel(), skillLevel({summand("Damage", 5)}, 0, {needsSkill("Aim", 2)}),
                             skillLevel({summand("Damage", 5)})}));
        writeData("Skills/Witcher/Aim.plist", skillFile({skillLevel(), skillLevel(), skillLevel()}));
        writeData("Spells/Bolt.plist", {{"Name", "Bolt"},
                                        {"Targeting", VariantMap{{"Type", "Position"}, {"Team", "Enemy"}}},
                                        {"Projectile", VariantMap{{"Renderer", VariantMap{{"Type", "Node"}}},
                                                                  {"InstantProjectile", VariantMap{}}}},
                                        {"Levels", VariantList{VariantMap{}, VariantMap{}, VariantMap{}}}});
        // The node keeps the components once they are added, so effects_ and skills_ are plain
        // pointers that last as long as unit_. The effects component goes in before any skill is
        // added; otherwise the skills component would make one of its own.
        unit_ = engine::Node::create();
        unit_->addComponent(NodeLinkComponent::create());
        effects_ = EffectsComponent::create();
        unit_->addComponent(effects_);
        effects_->getOrCreateAttribute("Damage", 10);
        skills_ = SkillsComponent::create();
        unit_->addComponent(skills_);
    }

    float damage() { return effects_->getOrCreateAttribute("Damage")->getValue(); }

    RefPtr<engine::Node> unit_;
    EffectsComponent* effects_ = nullptr;
    SkillsComponent* skills_ = nullptr;
};

TEST_F(SkillTest, LevelsAreHeldWithinTheFile) {
    struct Case {
        const char* name;
        const char* file;
        int asked;
        int held;  // -1: no skill
    };
    // Three levels are numbered 0 to 2, so 7 comes down to 2 and -1 goes up to 0. With no levels
    // there is nothing to settle on, so an empty file fails just as a missing one does.
    const Case cases[] = {
        {"above the highest", "Three", 7, 2},
        {"negative (a damaged save)", "Three", -1, 0},
        {"a file without levels", "Empty", 1, -1},
        {"a missing file", "Missing", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScopedLogCapture log;
        RefPtr<Skill> skill(Skill::create(c.file, c.asked));
        if (c.held < 0) {
            EXPECT_EQ(skill, nullptr);
            EXPECT_EQ(log.assertionCount(), 1u);
            EXPECT_TRUE(log.contains(std::string("Skill not found: ") + c.file));
        } else {
            ASSERT_NE(skill, nullptr);
            EXPECT_EQ(skill->getLevel(), c.held);
            EXPECT_EQ(log.assertionCount(), 0u);
        }
    }
    RefPtr<Skill> four(Skill::create("Four", 1));
    RefPtr<Skill> copy(four->copyWithLevel(9));
    EXPECT_EQ(copy->getLevel(), 3);
    EXPECT_EQ(copy->getMaxLevel(), 3);
    EXPECT_EQ(four->getLevel(), 1);  // skills never change: a copy does
}

TEST_F(SkillTest, AddingReplacesTheSkillAndItsEffects) {
    skills_->addSkill(Skill::create("Witcher/Power", 1));
    EXPECT_FLOAT_EQ(damage(), 15);
    // Both levels give +5, so the reading must stay at 15. A 20 here would mean that the effect of
    // level 1 stayed on under that of level 2.
    skills_->addSkill(Skill::create("Witcher/Power", 2));
    EXPECT_FLOAT_EQ(damage(), 15);
    EXPECT_EQ(skills_->getSkills().size(), 1u);
    skills_->removeSkill(skills_->getSkill("Witcher/Power"));
    EXPECT_FLOAT_EQ(damage(), 10);
    EXPECT_TRUE(skills_->getSkills().empty());
    EXPECT_TRUE(effects_->getPermanentEffects().empty());
}

TEST_F(SkillTest, FindsASkillByFullNameThenShortName) {
    skills_->addSkill(Skill::create("Witcher/Aim", 1));
    EXPECT_EQ(skills_->getLevelOfSkill("Aim"), 1);
    EXPECT_EQ(skills_->getLevelOfSkill("Witcher/Aim"), 1);
    EXPECT_EQ(skills_->getLevelOfSkill("Power"), -1);
    // A full name wins over a short one.
    writeData("Skills/Aim.plist", skillFile({skillLevel(), skillLevel(), skillLevel()}));
    // It comes second in the component, so a search that took the first skill ending in "Aim"
    // would find "Witcher/Aim" at 1 instead of this one at 2.
    skills_->addSkill(Skill::create("Aim", 2));
    EXPECT_EQ(skills_->getSkill("Aim")->getName(), "Aim");
    EXPECT_EQ(skills_->getLevelOfSkill("Aim"), 2);
}

// Held: Power at 1 (whose requirement asks for Aim at 2) and Aim at `aim`.
TEST_F(SkillTest, SetLevelMovesOnlyWithinLevelsAndRequirements) {
    struct Case {
        const char* name;
        const char* skill;
        int aim;
        int asked;
        int held;  // the level afterwards, -1: not held
    };
    // A level above the highest is refused here, not brought into range as in create: 3 for Power
    // leaves it at 1. The requirement that counts is the one on the level being left, so moving
    // Power from 1 to 2 needs Aim at 2, and Aim at 1 keeps it where it is. A skill that is not
    // held is added at the level asked.
    const Case cases[] = {
        {"requirements met", "Witcher/Power", 2, 2, 2},
        {"requirements met, by short name", "Power", 2, 2, 2},
        {"above the highest", "Witcher/Power", 2, 3, 1},
        {"requirements failing", "Witcher/Power", 1, 2, 1},
        {"down, requirements met", "Witcher/Power", 2, 0, 0},
        {"not held: added", "Three", 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one component, so what the last row left is taken off first. The null
        // check is needed because the first row finds nothing held.
        for (const char* name : {"Witcher/Power", "Witcher/Aim", "Three"})
            if (Skill* held = skills_->getSkill(name)) skills_->removeSkill(held);
        skills_->addSkill(Skill::create("Witcher/Power", 1));
        skills_->addSkill(Skill::create("Witcher/Aim", c.aim));
        skills_->setLevelForSkill(c.skill, c.asked);
        EXPECT_EQ(skills_->getLevelOfSkill(c.skill), c.held);
        // The effect must follow the level: at 1 or 2 Damage is 10 + 5, at 0 it is back to 10. In
        // the last row Power is untouched and still gives 15.
        EXPECT_FLOAT_EQ(damage(), skills_->getLevelOfSkill("Witcher/Power") > 0 ? 15 : 10);
    }
    // No file: nothing is added, and nothing breaks.
    engine::ScopedLogCapture log;
    skills_->setLevelForSkill("Gone", 1);
    EXPECT_EQ(skills_->getLevelOfSkill("Gone"), -1);
    EXPECT_TRUE(log.contains("Skill not found: Gone"));
    skills_->addSkill(nullptr);
    EXPECT_EQ(skills_->getSkills().size(), 3u);
}

TEST_F(SkillTest, SkillRequirementReadsTheSkillsComponent) {
    struct Case {
        const char* name;
        int held;  // -1: not held
        int required;
        bool satisfied;
    };
    // The rule is that the held level must be at least the required one. A skill that is not held
    // counts as -1, so even a required 0 is not met.
    const Case cases[] = {
        {"held above", 2, 1, true},
        {"held at", 1, 1, true},
        {"held below", 0, 1, false},
        {"not held, level 0 asked", -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (Skill* held = skills_->getSkill("Witcher/Aim")) skills_->removeSkill(held);
        if (c.held >= 0) skills_->addSkill(Skill::create("Witcher/Aim", c.held));
        RefPtr<Requirement> requirement(Requirement::create(needsSkill("Aim", c.required)));
        EXPECT_EQ(requirement->isSatisfiedForTarget(unit_.get()), c.satisfied);
    }
}

TEST_F(SkillTest, SkillsAddedBeforeAttachingGiveNothingAndTheComponentSavesNamesAndLevels) {
    RefPtr<SkillsComponent> loose(SkillsComponent::create());
    // Three is asked at 9 and its file ends at 2, so the saved form says 2: what is written is the
    // level held, not the level given.
    loose->setupWithDictionary(heldSkills({{"Witcher/Power", 2}, {"Three", 9}}));
    RefPtr<engine::Node> unit(engine::Node::create());
    // Adding the component to a node later does not make up for the effects of skills it already
    // holds: no effects component appears.
    unit->addComponent(loose);
    EXPECT_EQ(findComponent<EffectsComponent>(unit.get()), nullptr);
    EXPECT_EQ(loose->asValueMap(), heldSkills({{"Witcher/Power", 2}, {"Three", 2}}));

    skills_->setupWithDictionary(heldSkills({{"Witcher/Power", 2}}));
    EXPECT_FLOAT_EQ(damage(), 15);
}

TEST_F(SkillTest, AnAttachedComponentMakesTheEffectsComponentItNeeds) {
    RefPtr<engine::Node> unit(engine::Node::create());
    unit->addComponent(NodeLinkComponent::create());
    SkillsComponent* skills = SkillsComponent::create();
    unit->addComponent(skills);
    skills->addSkill(Skill::create("Witcher/Power", 1));
    auto* effects = findComponent<EffectsComponent>(unit.get());
    ASSERT_NE(effects, nullptr);
    // The attribute was made without a base, so the 5 from Power is the whole value.
    EXPECT_FLOAT_EQ(effects->getOrCreateAttribute("Damage")->getValue(), 5);
}

// Descriptions of a skill at level 1, whose one effect has the listed value.
TEST_F(SkillTest, DescriptionArgumentsAreComputedFromTheCurrentLevel) {
    struct Case {
        const char* name;
        VariantMap effect;  // of level 1
        VariantMap arg;
        std::vector<std::string> args;
    };
    const VariantMap critical = summand("CriticalChance", 0.15f);
    const VariantMap damage = summand("Damage", 0.29f);
    const VariantMap health = summand("MaxHealth", 0.2f, "Health");
    const VariantMap reward{{"Class", "RewardChance"}, {"Type", "Summand"}, {"Value", 3}};
    const VariantMap grant{{"Class", "GrantSpell"}, {"SpellName", "Bolt"}, {"Level", 2}};
    // An argument finds its effect by name, "Modifier" followed by component and attribute, among
    // the effects of the current level. As percents, 0.15 gives 15; 0.29f lies just under 0.29, so
    // cutting off instead of rounding could give 28; and 0.2 on a base of 100 gives 120. Without
    // ToPercent, 0.29 rounds to 0. When no effect matches, Default is used, and without a Default
    // the argument is left out.
    const Case cases[] = {
        {"to percent",
         critical,
         {{"Effect", "ModifierCriticalChance"}, {"Key", "Value"}, {"ToPercent", true}},
         {"15"}},
        {"to percent, rounded",
         damage,
         {{"Effect", "ModifierDamage"}, {"Key", "Value"}, {"ToPercent", true}},
         {"29"}},
        {"base value",
         health,
         {{"Effect", "ModifierHealthMaxHealth"}, {"Key", "Value"}, {"ToPercent", true}, {"BaseValue", 100}},
         {"120"}},
        {"a float rounded", damage, {{"Effect", "ModifierDamage"}, {"Key", "Value"}}, {"0"}},
        {"a string value",
         grant,
         {{"Effect", "GrantSpell"}, {"Key", "NameSpell"}, {"Default", "-"}},
         {"Bolt"}},
        {"an integer value", grant, {{"Effect", "GrantSpell"}, {"Key", "LevelSpell"}}, {"2"}},
        {"default", critical, {{"Effect", "GrantSpell"}, {"Key", "Value"}, {"Default", "-"}}, {"-"}},
        {"neither", critical, {{"Effect", "GrantSpell"}, {"Key", "Value"}}, {}},
        {"an effect of another level", reward, {{"Effect", "ModifierDamage"}, {"Key", "Value"}}, {}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "Described" + std::to_string(index++);
        // Level 0 carries the 0.29 Damage effect in each row, so the last row would find it if
        // other levels were searched. The second argument names no effect and gives its default.
        writeData("Skills/" + name + ".plist", skillFile({skillLevel({damage}), skillLevel({c.effect})},
                                                         VariantList{c.arg, VariantMap{{"Default", "x"}}}));
        RefPtr<Skill> skill(Skill::create(name, 1));
        std::vector<std::string> expected = c.args;
        expected.push_back("x");
        EXPECT_EQ(skill->getDescriptionArgs(), expected);
    }
}

TEST_F(SkillTest, ALevelWithAGrantedSpellIsActive) {
    writeData(
        "Skills/Bolt.plist",
        skillFile({skillLevel(),
                   skillLevel({VariantMap{{"Class", "GrantSpell"}, {"SpellName", "Bolt"}, {"Level", 1}}}),
                   skillLevel({}, 0, {VariantMap{{"Class", "Unavailable"}}})}));
    // One file, three levels: nothing, a granted spell, and a requirement of class Unavailable.
    // Being active and being unavailable belong to the level, while the icon is shared by the
    // whole file.
    RefPtr<Skill> idle(Skill::create("Bolt", 0));
    RefPtr<Skill> granting(Skill::create("Bolt", 1));
    RefPtr<Skill> closed(Skill::create("Bolt", 2));
    EXPECT_FALSE(idle->isActive());
    EXPECT_EQ(idle->getGrantedSpell(), nullptr);
    // This is an ASSERT because the next lines call through the granted spell, which is null on an
    // inactive level.
    ASSERT_TRUE(granting->isActive());
    EXPECT_EQ(granting->getGrantedSpell()->getName(), "Bolt");
    EXPECT_EQ(granting->getGrantedSpell()->getLevel(), 1);
    EXPECT_FALSE(granting->isUnavailable());
    EXPECT_TRUE(closed->isUnavailable());
    EXPECT_EQ(closed->getIcon(), "skill_strength.png");
}

}  // namespace
}  // namespace ww::testing
