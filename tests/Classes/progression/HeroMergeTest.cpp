#include <gtest/gtest.h>

#include "ProfileTestFixture.h"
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

TEST(MergeSkills, FindsAHeldSkillByItsShortName) {
    EXPECT_EQ(mergeSkills(skills({{"Aim", 2}}), skills({{"Hunter/Aim", 1}})), skills({{"Hunter/Aim", 2}}));
}

}  // namespace
}  // namespace ww::testing
