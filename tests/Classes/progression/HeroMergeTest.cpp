#include <gtest/gtest.h>

#include "ProfileTestFixture.h"
#include "base/Log.h"
#include "progression/HeroMerge.h"

using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace ww::testing {
namespace {

VariantMap skills(std::initializer_list<std::pair<const char*, int>> levels) {
    VariantList list;
    for (const auto& [name, level] : levels) list.emplace_back(VariantMap{{"Name", name}, {"Level", level}});
    return {{"Skills", list}};
}

class HeroMergeTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        writeData("Units/Witcher/default.plist",
                  {{"Renderer", VariantMap{{"Type", "Node"}}},
                   {"Skills", skills({{"Hunter/Aim", 2}, {"Trap", 1}, {"Rage", 3}})}});
    }
};

TEST_F(HeroMergeTest, RaisesLowerSkillLevelsAndKeepsHigherOnes) {
    profile().updateHero("Witcher", "Skills", skills({{"Hunter/Aim", 1}, {"Trap", 4}, {"Old", 2}}));
    mergeHeroes(profile());

    EXPECT_EQ(relaunch().getHero("Witcher").at("Skills"),
              Variant(skills({{"Hunter/Aim", 2}, {"Trap", 4}, {"Old", 2}, {"Rage", 3}})));
}

TEST_F(HeroMergeTest, RunsOncePerInstallation) {
    mergeHeroes(profile());
    EXPECT_FALSE(relaunch().getValueForKey("NeedsMerge", true).asBool());

    profile().updateHero("Witcher", "Skills", skills({{"Trap", 0}}));
    mergeHeroes(profile());
    EXPECT_EQ(profile().getHero("Witcher").at("Skills"), Variant(skills({{"Trap", 0}})));
}

// Only one side has skills: the merge keeps that side's and reports nothing.
TEST(MergeSkills, OneSideWithoutSkillsIsNoDataError) {
    struct Case {
        const char* name;
        VariantMap templateSkills;
        VariantMap savedSkills;
        VariantMap merged;
    };
    const Case cases[] = {
        {"template without skills", {}, skills({{"Trap", 2}}), skills({{"Trap", 2}})},
        {"nothing saved", skills({{"Trap", 1}}), {}, skills({{"Trap", 1}})},
    };
    for (const Case& c : cases) {
        engine::ScopedLogCapture log;
        EXPECT_EQ(mergeSkills(c.templateSkills, c.savedSkills), c.merged) << c.name;
        EXPECT_EQ(log.assertionCount(), 0u) << c.name;
    }
}

TEST_F(HeroMergeTest, HeroWhoseTemplateHasNoSkillsKeepsItsSavedOnesSilently) {
    writeData("Units/Gnome/default.plist", {{"Renderer", VariantMap{{"Type", "Node"}}}});
    profile().updateHero("Gnome", "Skills", skills({{"Hammer", 2}}));
    engine::ScopedLogCapture log;
    mergeHeroes(profile());
    EXPECT_EQ(log.assertionCount(), 0u);
    EXPECT_EQ(relaunch().getHero("Gnome").at("Skills"), Variant(skills({{"Hammer", 2}})));
}

TEST(MergeSkills, FindsAHeldSkillByItsShortName) {
    EXPECT_EQ(mergeSkills(skills({{"Aim", 2}}), skills({{"Hunter/Aim", 1}})), skills({{"Hunter/Aim", 2}}));
}

}  // namespace
}  // namespace ww::testing
