/*
 * Builds requirements from dictionaries and asks them about the fixture's profile before and after
 * its progress changes. The factory picks the concrete type from the keys present, and the
 * requirement then reads the profile at the moment isSatisfied is called. The array form keeps
 * only the entries that make a requirement.
 */
#include <gtest/gtest.h>

#include "ProfileTestFixture.h"
#include "base/Log.h"
#include "progression/LevelCompletedRequirement.h"
#include "progression/LevelsCountRequirement.h"
#include "progression/ProfileRequirement.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

using ProfileRequirementTest = ww::testing::ProfileTest;

}  // namespace

// "Level" alone does not settle the type: a Name gives the completed kind, a Count the counting
// kind. Completed is true when left out.
TEST_F(ProfileRequirementTest, LevelClassMakesCompletedOrCountRequirement) {
    RefPtr<ProfileRequirement> named = ProfileRequirement::create({{"Class", "Level"}, {"Name", "1-2"}});
    auto* completed = dynamic_cast<LevelCompletedRequirement*>(named.get());
    ASSERT_TRUE(completed);
    EXPECT_EQ(completed->getLevelName(), "1-2");
    EXPECT_TRUE(completed->getCompleted());

    RefPtr<ProfileRequirement> counted = ProfileRequirement::create({{"Class", "Level"}, {"Count", 3}});
    auto* count = dynamic_cast<LevelsCountRequirement*>(counted.get());
    ASSERT_TRUE(count);
    EXPECT_EQ(count->getCount(), 3);
}

TEST_F(ProfileRequirementTest, CompletedRequirementFollowsTheLevelBothWays) {
    RefPtr<ProfileRequirement> done = ProfileRequirement::create({{"Class", "Level"}, {"Name", "1-2"}});
    RefPtr<ProfileRequirement> notDone =
        ProfileRequirement::create({{"Class", "Level"}, {"Name", "1-2"}, {"Completed", false}});
    EXPECT_FALSE(done->isSatisfied(&profile()));
    EXPECT_TRUE(notDone->isSatisfied(&profile()));
    profile().setLevelCompleted("1-2");
    EXPECT_TRUE(done->isSatisfied(&profile()));
    EXPECT_FALSE(notDone->isSatisfied(&profile()));
}

TEST_F(ProfileRequirementTest, CountRequirementComparesEveryProgressMarker) {
    RefPtr<ProfileRequirement> always = ProfileRequirement::create({{"Class", "Level"}});
    EXPECT_TRUE(always->isSatisfied(&profile()));

    // A new profile already holds a chapter marker, so the target is relative. From 1 the target
    // is 3: the level gives 2, too few, and the removed lock gives 3, which is enough.
    const int start = profile().getCompletedLevelsCount();
    RefPtr<ProfileRequirement> twoMore =
        ProfileRequirement::create({{"Class", "Level"}, {"Count", start + 2}});
    profile().setLevelCompleted("1-1");
    EXPECT_FALSE(twoMore->isSatisfied(&profile()));
    profile().removeLock("1-3");  // a removed lock counts as a marker too
    EXPECT_TRUE(twoMore->isSatisfied(&profile()));
}

// Of five entries, the unknown class, the empty dictionary and the plain string are dropped with
// one assertion each; the other two keep their order.
TEST_F(ProfileRequirementTest, ArraySkipsAndReportsWhatMakesNoRequirement) {
    engine::ScopedLogCapture log;
    const auto requirements = ProfileRequirement::createArray(VariantList{
        VariantMap{{"Class", "Level"}, {"Name", "1-1"}}, VariantMap{{"Class", "Skill"}, {"Skill", "Fire"}},
        VariantMap{}, "Level", VariantMap{{"Class", "Level"}, {"Count", 1}}});
    ASSERT_EQ(requirements.size(), 2u);
    EXPECT_TRUE(dynamic_cast<LevelCompletedRequirement*>(requirements[0].get()));
    EXPECT_TRUE(dynamic_cast<LevelsCountRequirement*>(requirements[1].get()));
    EXPECT_EQ(log.assertionCount(), 3u);
    EXPECT_TRUE(log.contains("unknown requirement class \"Skill\""));
}
