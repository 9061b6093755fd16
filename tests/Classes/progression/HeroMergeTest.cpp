/*
 * Checks that mergeHeroes brings a saved hero's skills together with those of its template,
 * keeping the higher level of each skill. The fixture writes small skill files and hero templates.
 * A test saves a hero through the profile, runs the merge and mostly reads the outcome after
 * relaunch(), so it sees what was stored and not what was in memory. A profile merges once, so a
 * test that merges several times has to drop the profile and its folder in between.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Classes/progression/SkillTestSupport.h"
#include "ProfileTestFixture.h"
#include "app/GameRegistry.h"
#include "base/Log.h"
#include "entity/Attribute.h"
#include "progression/HeroMerge.h"
#include "progression/Reward.h"
#include "progression/SkillsComponent.h"

using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace ww::testing {
namespace {

VariantMap skills(std::initializer_list<std::pair<const char*, int>> levels) {
    return heldSkills(levels);
}

// Skill name -> level of a saved "Skills" entry (the order of the list is not part of the merge).
std::map<std::string, int> levelsOf(const VariantMap& hero) {
    // Keying by name lets the tests compare heroes whatever order their skills were stored in. The
    // levels are the raw saved numbers, not yet limited by the skill files.
    std::map<std::string, int> levels;
    for (const Variant& skill : hero.at("Skills").asValueMap().at("Skills").asValueList())
        levels[skill.asValueMap().at("Name").asString()] = skill.asValueMap().at("Level").asInt();
    return levels;
}

// Skill name -> level as a skills component holds the saved hero's skills.
std::map<std::string, int> heldLevelsOf(const VariantMap& hero) {
    // Goes through a real component, so each level comes back as the skill file allows it. A saved
    // 9 for a skill with three levels reads as 2 here, where levelsOf would give 9.
    engine::RefPtr<SkillsComponent> component(SkillsComponent::create());
    component->setupWithDictionary(hero.at("Skills").asValueMap());
    std::map<std::string, int> levels;
    for (const auto& skill : component->getSkills()) levels[skill->getName()] = skill->getLevel();
    return levels;
}

// A skill file with `count` levels, none with effects.
VariantMap levelsFile(int count) {
    // Levels count from 0, so a file with `count` entries has `count - 1` as its highest level:
    // levelsFile(3) allows 0, 1 and 2.
    VariantList levels(static_cast<std::size_t>(count), Variant(VariantMap{}));
    return {{"Levels", levels}};
}

class HeroMergeTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        GameRegistry::registerComponents();
        // The merge builds its heroes on the game's empty skeleton.
        engine::FileUtils::getInstance().setSearchPaths(
            {dir_ / "res/", std::string(WW_SOURCE_DIR) + "/GameResources/"});
        // Aim exists both under Hunter/ and at the top, so the full and the short name each have a
        // file to load.
        writeData("Skills/Hunter/Aim.plist", levelsFile(3));
        writeData("Skills/Aim.plist", levelsFile(3));
        // Five levels put the top at 4, which the tests use as a saved level above the template's
        // 1.
        writeData("Skills/Trap.plist", levelsFile(5));
        writeData("Skills/Rage.plist", levelsFile(4));
        writeData("Skills/Old.plist", levelsFile(3));
        writeData("Skills/Hammer.plist", levelsFile(3));
        writeData("Units/Witcher/default.plist",
                  {{"Renderer", VariantMap{{"Type", "Node"}}},
                   {"Skills", skills({{"Hunter/Aim", 2}, {"Trap", 1}, {"Rage", 3}})}});
        // These two templates have no "Skills" entry at all, unlike the Witcher's.
        for (const char* hero : {"Gnome", "Wizard"})
            writeData(std::string("Units/") + hero + "/default.plist",
                      {{"Renderer", VariantMap{{"Type", "Node"}}}});
    }
};

// Covers the four ways a skill can meet the merge. Hunter/Aim is raised from 1 to the template's
// 2, Trap keeps its saved 4 over 1, Old is only saved and stays, and Rage is only in the template
// and is added at 3.
TEST_F(HeroMergeTest, RaisesLowerSkillLevelsAndKeepsHigherOnes) {
    profile().updateHero("Witcher", "Skills", skills({{"Hunter/Aim", 1}, {"Trap", 4}, {"Old", 2}}));
    mergeHeroes(profile());

    const std::map<std::string, int> merged{{"Hunter/Aim", 2}, {"Trap", 4}, {"Old", 2}, {"Rage", 3}};
    EXPECT_EQ(levelsOf(relaunch().getHero("Witcher")), merged);
}

TEST_F(HeroMergeTest, RunsOncePerInstallation) {
    mergeHeroes(profile());
    // The default passed is true, so a merge that stored no flag would fail here just like one
    // that stored true.
    EXPECT_FALSE(relaunch().getValueForKey("NeedsMerge", true).asBool());

    // A second merge that did its work would raise Trap to the template's 1 and add Hunter/Aim and
    // Rage. Comparing the whole entry rules out both.
    profile().updateHero("Witcher", "Skills", skills({{"Trap", 0}}));
    mergeHeroes(profile());
    EXPECT_EQ(profile().getHero("Witcher").at("Skills"), Variant(skills({{"Trap", 0}})));
}

// Only one side has skills: the merge keeps that side's and reports nothing.
TEST_F(HeroMergeTest, OneSideWithoutSkillsIsNoDataError) {
    struct Case {
        const char* name;
        VariantMap templateHero;
        VariantMap saved;  // the hero file, empty: nothing saved
        std::map<std::string, int> merged;
    };
    const VariantMap renderer{{"Type", "Node"}};
    const Case cases[] = {
        {"template without skills",
         {{"Renderer", renderer}},
         {{"Skills", skills({{"Trap", 2}})}},
         {{"Trap", 2}}},
        {"nothing saved", {{"Renderer", renderer}, {"Skills", skills({{"Trap", 1}})}}, {}, {{"Trap", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the profile in memory and its folder must go, or the "merged already" flag of the
        // previous case would turn this merge into a no-op.
        Profile::resetForTests();
        std::filesystem::remove_all(dir_ / "Profiles");
        writeData("Units/Gnome/default.plist", c.templateHero);
        // The template was just rewritten under the same path, so values cached from an earlier
        // read have to be dropped before the hero is looked up again.
        ValueCache::getInstance().clear();
        // Saving an empty map would still be a save; skipping it keeps the hero truly unsaved.
        if (!c.saved.empty()) profile().updateHero("Gnome", c.saved);
        engine::ScopedLogCapture log;
        mergeHeroes(profile());
        EXPECT_EQ(log.assertionCount(), 0u);
        EXPECT_EQ(levelsOf(relaunch().getHero("Gnome")), c.merged);
    }
}

// Compares the complete saved entry, not only names and levels as the table above does, so a
// change of its layout would show too.
TEST_F(HeroMergeTest, HeroWhoseTemplateHasNoSkillsKeepsItsSavedOnesSilently) {
    writeData("Units/Gnome/default.plist", {{"Renderer", VariantMap{{"Type", "Node"}}}});
    profile().updateHero("Gnome", "Skills", skills({{"Hammer", 2}}));
    engine::ScopedLogCapture log;
    mergeHeroes(profile());
    EXPECT_EQ(log.assertionCount(), 0u);
    EXPECT_EQ(relaunch().getHero("Gnome").at("Skills"), Variant(skills({{"Hammer", 2}})));
}

// The template says Aim and the save says Hunter/Aim. The merge treats them as one skill: the
// saved name stays, its level rises from 1 to 2, and no separate Aim entry appears.
TEST_F(HeroMergeTest, FindsAHeldSkillByItsShortName) {
    writeData("Units/Witcher/default.plist",
              {{"Renderer", VariantMap{{"Type", "Node"}}}, {"Skills", skills({{"Aim", 2}})}});
    profile().updateHero("Witcher", "Skills", skills({{"Hunter/Aim", 1}}));
    mergeHeroes(profile());
    EXPECT_EQ(relaunch().getHero("Witcher").at("Skills"), Variant(skills({{"Hunter/Aim", 2}})));
}

// Levels are read through the skills, so they are held within each file first.
TEST_F(HeroMergeTest, LevelsOutsideTheFilesAreHeldWithinThem) {
    struct Case {
        const char* name;
        int templateLevel;
        int savedLevel;
        int merged;
    };
    // Old has three levels, so each side is first limited to 0..2 and the higher one wins: 5 and 0
    // become 2 and 0, giving 2; 1 and -1 become 1 and 0, giving 1; 1 and 9 become 1 and 2, giving
    // 2.
    const Case cases[] = {
        {"template above the highest", 5, 0, 2},
        {"negative saved level", 1, -1, 1},
        {"saved above the highest", 1, 9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile::resetForTests();
        std::filesystem::remove_all(dir_ / "Profiles");
        writeData("Units/Witcher/default.plist", {{"Renderer", VariantMap{{"Type", "Node"}}},
                                                  {"Skills", skills({{"Old", c.templateLevel}})}});
        ValueCache::getInstance().clear();
        profile().updateHero("Witcher", "Skills", skills({{"Old", c.savedLevel}}));
        mergeHeroes(profile());
        EXPECT_EQ(heldLevelsOf(relaunch().getHero("Witcher")),
                  (std::map<std::string, int>{{"Old", c.merged}}));
    }
}

TEST_F(HeroMergeTest, AHeroWhoseLevelsStandIsNotWritten) {
    // Each level equals or exceeds the template's (2 against 2, 4 against 1, 3 against 3), so the
    // merge has nothing to raise or add.
    profile().updateHero("Witcher", {{"Skills", skills({{"Hunter/Aim", 2}, {"Trap", 4}, {"Rage", 3}})},
                                     {"Info", VariantMap{{"Name", "Saved"}}}});
    const std::string path = profilePath(Profile::heroFileName("Witcher"));
    const std::string before = engine::FileUtils::getInstance().getStringFromFile(path);
    mergeHeroes(profile());
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(path), before);
    // A hero never saved gets no file either.
    EXPECT_EQ(readSaved(Profile::heroFileName("Wizard")), VariantMap{});
}

TEST_F(HeroMergeTest, SkillEffectsEndWithTheMerge) {
    // Level 0 is empty and level 1 carries the effect, so the skill must really be held at level 1
    // for the effect to matter.
    writeData("Skills/Lucky.plist",
              {{"Levels", VariantList{VariantMap{},
                                      VariantMap{{"Effects", VariantList{VariantMap{{"Class", "RewardChance"},
                                                                                    {"Type", "Summand"},
                                                                                    {"Value", 0.5f}}}}}}}});
    writeData("Units/Witcher/default.plist",
              {{"Renderer", VariantMap{{"Type", "Node"}}}, {"Skills", skills({{"Lucky", 1}})}});
    // The multiplier is reached through a static getter, so an effect left active by a hero the
    // merge built would outlast that hero. The value is taken before the merge to compare against
    // afterwards.
    const float chance = Reward::getRewardChanceMultiplier()->getValue();
    mergeHeroes(profile());
    EXPECT_EQ(levelsOf(relaunch().getHero("Witcher")), (std::map<std::string, int>{{"Lucky", 1}}));
    EXPECT_FLOAT_EQ(Reward::getRewardChanceMultiplier()->getValue(), chance);
}

}  // namespace
}  // namespace ww::testing
