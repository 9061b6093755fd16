/*
 * Runs a table of targeting filters against five kinds of target. Each case reads its dictionary
 * into a filter and compares the parsed type and team; valid cases then ask whether a caster of
 * team 2 may pick a point, a friend, a foe, a node without a team, or itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/units/UnitsTestSupport.h"
#include "base/Log.h"
#include "entity/NodeLinkComponent.h"
#include "support/TestNames.h"
#include "units/TargetNode.h"
#include "units/TargetPosition.h"
#include "units/TargetingFilter.h"
#include "units/TeamComponent.h"

using namespace ww;
using engine::Node;
using engine::VariantMap;

namespace {

// One row of the table. For an invalid row the type, team and accepts values are not looked at,
// since the test returns before reading them.
struct FilterCase {
    const char* name;
    VariantMap data;
    bool valid;
    int type, team;
    // Which of: a point, a friend, a foe, a node without a team, the caster itself
    bool accepts[5];
};

class TargetingFilterTest : public unitstest::SceneTest, public testing::WithParamInterface<FilterCase> {
protected:
    // Team 0 stands for a node with no team component at all; positive numbers get a counted one.
    Node* unit(int team) {
        Node* node = Node::create();
        node->addComponent(NodeLinkComponent::create());
        if (team > 0) node->addComponent(TeamComponent::create(team, true));
        scene->addChild(node);
        return node;
    }
};

TEST_P(TargetingFilterTest, ReadsItsKeysAndAcceptsTheRightTargets) {
    const FilterCase& c = GetParam();
    // The team registry is static and shared between tests, so it is emptied before units join and
    // again at the end. The early return for invalid rows comes before a unit is made.
    TeamComponent::reset();
    TargetingFilter filter;
    engine::ScopedLogCapture capture;
    EXPECT_EQ(filter.setupWithDictionary(c.data), c.valid);
    EXPECT_EQ(capture.assertionCount(), c.valid ? 0u : 1u);
    if (!c.valid) return;
    EXPECT_EQ(filter.type, c.type);
    EXPECT_EQ(filter.team, c.team);
    Node* caster = unit(2);
    // The order must match the accepts columns. With the caster in team 2, unit(2) is the friend
    // and unit(1) the foe.
    engine::RefPtr<Target> targets[5] = {engine::RefPtr<Target>(TargetPosition::create({10, 10})),
                                         engine::RefPtr<Target>(TargetNode::create(unit(2))),
                                         engine::RefPtr<Target>(TargetNode::create(unit(1))),
                                         engine::RefPtr<Target>(TargetNode::create(unit(0))),
                                         engine::RefPtr<Target>(TargetNode::create(caster))};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(filter.isTargetSuitable(caster, targets[i].get()), c.accepts[i]) << i;
    TeamComponent::reset();
}

// Team matters for the Node type alone: "hero" names Enemy and still accepts a friend, and "wall"
// turns down just the bare point. "Ally" includes the caster itself. Node without a Team key is an
// error, while Self and Wall do without one.
const FilterCase CASES[] = {
    {"position", {{"Type", "Position"}, {"Team", "Enemy"}}, true, 0, 0, {true, true, true, true, true}},
    {"foe node", {{"Type", "Node"}, {"Team", "Enemy"}}, true, 1, 0, {false, false, true, false, false}},
    {"friend node", {{"Type", "Node"}, {"Team", "Ally"}}, true, 1, 1, {false, true, false, false, true}},
    {"self", {{"Type", "Self"}}, true, 2, 0, {false, false, false, false, true}},
    {"wall", {{"Type", "Wall"}}, true, 3, 0, {false, true, true, true, true}},
    {"hero", {{"Type", "Hero"}, {"Team", "Enemy"}}, true, 4, 0, {false, true, true, true, true}},
    {"unknown type", {{"Type", "Sky"}}, false, 0, 0, {}},
    {"node without team", {{"Type", "Node"}}, false, 0, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Filters, TargetingFilterTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<FilterCase>& info) {
                             // Googletest allows letters, digits and underscores in these names,
                             // and the case names contain spaces.
                             return testsupport::testNameOf(info.param.name);
                         });

}  // namespace
