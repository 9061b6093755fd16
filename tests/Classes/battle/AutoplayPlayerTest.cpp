#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/AutoplayPlayer.h"
#include "support/TestNames.h"

using ww::AutoplayPlayer;

namespace {

using Monster = AutoplayPlayer::Monster;
constexpr float WALL_X = 280;

Monster at(float x, float y, float health = 60) {
    return {engine::Vec2(x, y), health, health};
}

struct TargetCase {
    const char* name;
    std::vector<Monster> monsters;
    int expected;
};

class AutoplayTargetTest : public ::testing::TestWithParam<TargetCase> {};

// The finger goes to the monster nearest to the wall; a much tougher one a little farther away
// comes first, a slightly tougher one far away does not.
TEST_P(AutoplayTargetTest, PicksTheNearestMonsterWeightedByThreat) {
    EXPECT_EQ(AutoplayPlayer::pickTarget(GetParam().monsters, WALL_X), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayTargetTest,
    ::testing::Values(TargetCase{"nothing to shoot", {}, -1},
                      TargetCase{"nearest of equals", {at(700, 100), at(400, 300), at(900, 200)}, 1},
                      TargetCase{"tough one a little farther", {at(420, 100, 20), at(450, 300, 2000)}, 1},
                      TargetCase{"tough one far away", {at(420, 100, 20), at(900, 300, 2000)}, 0}),
    [](const ::testing::TestParamInfo<TargetCase>& info) {
        return testsupport::testNameOf(info.param.name);
    });

TEST(AutoplayAreaTest, AreaSpellsGoWhereMostMonstersStand) {
    const std::vector<Monster> monsters{at(400, 100), at(800, 300), at(820, 320), at(790, 280), at(420, 110)};
    const engine::Vec2 point = AutoplayPlayer::densestPoint(monsters, AutoplayPlayer::CLUSTER_RADIUS);
    EXPECT_GT(point.x, 700);
    EXPECT_GT(point.y, 250);
    // A tie goes to the group nearer the wall.
    const std::vector<Monster> pairs{at(800, 300), at(810, 300), at(400, 100), at(410, 100)};
    EXPECT_FLOAT_EQ(AutoplayPlayer::densestPoint(pairs, 50).x, 400);
}

// The hero's shots leave in a narrow cone: a monster close to the wall but lines above or below the
// hero is out of reach until the hero walks level with it; far away or nearly level it is not.
TEST(AutoplayAimTest, SteepTargetsSendTheHeroAlongTheWall) {
    const engine::Vec2 hero(70, 185);
    struct Case {
        engine::Vec2 aim;
        bool outOfAim;
    } cases[] = {
        {{356, 530}, true}, {{356, 20}, true}, {{1000, 300}, false}, {{400, 200}, false}, {{75, 230}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aim.x << "," << c.aim.y);
        EXPECT_EQ(AutoplayPlayer::isOutOfAim(hero, c.aim), c.outOfAim);
    }
}

// The finger lands on the monster's body, not its feet, and higher up it where a button is drawn
// over the body (a tap there would press the button instead).
TEST(AutoplayAimTest, TheFingerGoesOnTheBodyClearOfButtons) {
    const Monster monster{engine::Vec2(870, 20), 40, 40, 100};
    EXPECT_FLOAT_EQ(AutoplayPlayer::touchPoint(monster, {}).y, 60);
    const std::vector<engine::Rect> buttons{engine::Rect(820, 0, 100, 80)};
    const engine::Vec2 clear = AutoplayPlayer::touchPoint(monster, buttons);
    EXPECT_FALSE(buttons.front().containsPoint(clear));
    EXPECT_FLOAT_EQ(clear.x, 870);
    EXPECT_LE(clear.y, 120);
}

}  // namespace
