/*
 * Builds requirements from dictionaries and checks whether they hold for a unit node. A table row
 * goes through Requirement::create, and the result is asked about a node carrying a stub skills
 * component, about a bare node and about a null target, while a log capture shows whether bad data
 * was reported. The last test takes the class that the unit factory rejects and gives it to
 * ProfileRequirement, which is asked about the fixture's profile instead of a node.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ProfileTestFixture.h"
#include "base/Log.h"
#include "entity/BaseComponent.h"
#include "progression/ProfileRequirement.h"
#include "progression/Requirement.h"
#include "progression/SkillLevels.h"
#include "scene/Node.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantMap;

namespace {

// Stands in for the unit's "Skills" component.
class LearntSkills : public BaseComponent, public SkillLevels {
public:
    static LearntSkills* create(std::map<std::string, int> levels) {
        auto* skills = engine::makeAutoreleased<LearntSkills>();
        skills->setName(SkillLevels::COMPONENT_NAME);
        skills->levels_ = std::move(levels);
        return skills;
    }
    bool init() { return true; }
    // A skill missing from the map answers -1, which keeps "not learnt" apart from a level of 0.
    // With Fireball at 2 as the sole entry, a question about Frost gives -1.
    int getSkillLevel(const std::string& skill) const override {
        auto found = levels_.find(skill);
        return found == levels_.end() ? -1 : found->second;
    }

private:
    std::map<std::string, int> levels_;
};

using RequirementTest = ww::testing::ProfileTest;

TEST_F(RequirementTest, RequirementTable) {
    RefPtr<engine::Node> learnt = engine::Node::create();
    learnt->addComponent(LearntSkills::create({{"Fireball", 2}}));
    RefPtr<engine::Node> untrained = engine::Node::create();

    // The logged field is a fragment the captured log must contain; null means that no assertion
    // may be logged for the row. When made is false the two satisfied flags are not read.
    struct Case {
        const char* name;
        VariantMap dictionary;
        bool made;
        bool learntSatisfies;
        bool untrainedSatisfies;
        const char* logged;
    };
    // The learnt node has Fireball at 2, so a required 2 passes, a left-out level passes as 1, and
    // a required 3 fails. The level has to be reached, not matched exactly.
    const Case cases[] = {
        {"skill at its level",
         {{"Class", "Skill"}, {"Skill", "Fireball"}, {"Level", 2}},
         true,
         true,
         false,
         nullptr},
        {"skill default level 1", {{"Class", "Skill"}, {"Skill", "Fireball"}}, true, true, false, nullptr},
        {"skill above the level",
         {{"Class", "Skill"}, {"Skill", "Fireball"}, {"Level", 3}},
         true,
         false,
         false,
         nullptr},
        {"skill not learnt", {{"Class", "Skill"}, {"Skill", "Frost"}}, true, false, false, nullptr},
        {"skill without a name", {{"Class", "Skill"}}, true, false, false, "without a skill name"},
        {"unavailable", {{"Class", "Unavailable"}}, true, false, false, nullptr},
        {"a level class is not a unit requirement",
         {{"Class", "Level"}},
         false,
         false,
         false,
         "unknown requirement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScopedLogCapture log;
        RefPtr<Requirement> requirement = Requirement::create(c.dictionary);
        // A failed ASSERT leaves the whole test, so later rows are not run; the EXPECT checks
        // below let the table go on.
        ASSERT_EQ(requirement != nullptr, c.made);
        if (requirement) {
            EXPECT_EQ(requirement->isSatisfiedForTarget(learnt), c.learntSatisfies);
            EXPECT_EQ(requirement->isSatisfiedForTarget(untrained), c.untrainedSatisfies);
            EXPECT_FALSE(requirement->isSatisfiedForTarget(nullptr));
        }
        if (c.logged)
            EXPECT_TRUE(log.contains(c.logged));
        else
            EXPECT_EQ(log.assertionCount(), 0u);
    }
}

TEST_F(RequirementTest, LevelClassAloneIsAProgressCountOfZero) {
    // The dictionary gives no count to reach, so the fixture's profile satisfies the requirement
    // without any progress being set up.
    RefPtr<ProfileRequirement> requirement = ProfileRequirement::create(VariantMap{{"Class", "Level"}});
    ASSERT_TRUE(requirement);
    EXPECT_TRUE(requirement->isSatisfied(&profile()));
    EXPECT_FALSE(ProfileRequirement::DISABLE_LEVEL_REQUIREMENTS);
}

}  // namespace
