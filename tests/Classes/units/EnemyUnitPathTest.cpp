#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Classes/units/BrainTestSupport.h"

using namespace ww;
using braintest::BrainTest;
using engine::Node;
using engine::Vec2;

namespace {

using EnemyUnitPathTest = BrainTest;

// Over many seeds a line-switching walker plans at most MaxSwitches changes; each change walks
// along its line to a switch point no further right than 80 px left of where that step began,
// then crosses k lines over k x Min to k x Max switch distance horizontally.
TEST_F(EnemyUnitPathTest, PlannedSwitchesStayWithinTheirBounds) {
    constexpr int MAX_SWITCHES = 3;
    constexpr float MIN_DISTANCE = 60, MAX_DISTANCE = 140;
    const engine::VariantMap brainData{{"SwitchLines", true},
                                       {"MaxSwitches", MAX_SWITCHES},
                                       {"MinSwitchDistance", MIN_DISTANCE},
                                       {"MaxSwitchDistance", MAX_DISTANCE},
                                       {"LineSwitchChance", 1.0f}};
    int withSwitches = 0;
    for (long seed = 0; seed < 500; ++seed) {
        seedRandom(seed);
        Node* unit = nullptr;
        const int startLine = static_cast<int>(seed % 6);
        EnemyUnit* brain = addMonster({{1000, yOnLine(startLine)}, brainData, 0}, &unit);
        const auto& path = brain->getPath();
        ASSERT_EQ(path.size() % 2, 0u) << seed;
        ASSERT_LE(path.size() / 2, static_cast<std::size_t>(MAX_SWITCHES)) << seed;
        withSwitches += !path.empty();
        Vec2 start(1000, yOnLine(startLine));
        for (std::size_t i = 0; i + 1 < path.size(); i += 2) {
            const Vec2 turn = path[i], end = path[i + 1];
            const int from = field->getLineNumber(start.y), to = field->getLineNumber(end.y);
            const float k = static_cast<float>(std::abs(to - from));
            EXPECT_NE(from, to) << seed;
            EXPECT_FLOAT_EQ(turn.y, start.y) << seed;
            EXPECT_LE(turn.x, start.x - 80 + 0.01f) << seed;
            EXPECT_GE(turn.x - end.x, k * MIN_DISTANCE - 0.01f) << seed;
            EXPECT_LE(turn.x - end.x, k * MAX_DISTANCE + 0.01f) << seed;
            EXPECT_GE(end.x, wallFront(end.y) - 0.01f) << seed;
            start = end;
        }
        unit->removeFromParent();
    }
    EXPECT_GT(withSwitches, 400);  // the bounds were seen at work, not just an empty plan
}

// Casters walk in until fully on screen, 30 px from the right side, before anything else.
TEST_F(EnemyUnitPathTest, CastersGetAnEntryPoint) {
    Node* unit = nullptr;
    EnemyUnit* brain = addMonster({{1100, yOnLine(2)}, {{"Behavior", "STAND_AND_CAST"}}}, &unit);
    ASSERT_EQ(brain->getPath().size(), 1u);
    const float rightExtent = unit->getBoundingBox().getMaxX() - unit->getPositionX();
    EXPECT_NEAR(brain->getPath()[0].x, objects->getContentSize().width - rightExtent - 30, 0.01f);
    EXPECT_FLOAT_EQ(brain->getPath()[0].y, unit->getPositionY());
    EXPECT_NEAR(walkGoal(unit).x, brain->getPath()[0].x, 0.01f);
}

// A wisp walks to a random height of the field and waits there.
TEST_F(EnemyUnitPathTest, VerticalMoverPicksAHeightOnTheField) {
    for (long seed = 0; seed < 20; ++seed) {
        seedRandom(seed);
        Node* unit = nullptr;
        EnemyUnit* brain = addMonster({{800, yOnLine(2)}, {{"Behavior", "VMOVE_AND_CAST"}}}, &unit);
        brain->setPath({});
        brain->resolveState();
        ASSERT_EQ(brain->getPath().size(), 1u);
        EXPECT_FLOAT_EQ(brain->getPath()[0].x, 800);
        EXPECT_GE(brain->getPath()[0].y, field->getLineYPosition(0));
        EXPECT_LE(brain->getPath()[0].y, field->getLineYPosition(5));
        unit->removeFromParent();
    }
}

}  // namespace
