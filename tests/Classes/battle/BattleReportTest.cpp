/*
 * Pins the text of the one-line battle result, and the rule that reading the random generator's
 * state has no effect on the numbers drawn later.
 */
#include <gtest/gtest.h>

#include "app/Random.h"
#include "battle/BattleReport.h"

using ww::BattleReport;

namespace {

TEST(BattleReportTest, ResultLineNamesTheBattleAndWhatIsLeft) {
    BattleReport::Result result;
    result.level = "1-1";
    result.hero = "Witcher";
    result.seed = "3";
    result.victory = true;
    result.seconds = 74.24f;
    result.kills = 31;
    result.wall = 812;
    result.wallMax = 1000;
    result.heroHealth = 100;
    result.heroMax = 100;
    // Time is cut to one decimal, so 74.24 s reads 74.2.
    EXPECT_EQ(
        BattleReport::formatResult(result),
        "battle: level=1-1 hero=Witcher seed=3 result=victory time=74.2 kills=31 wall=812/1000 hero=100/100");
    result.victory = false;
    result.heroHealth = 0;
    EXPECT_NE(BattleReport::formatResult(result).find("result=defeat"), std::string::npos);
}

// The digest takes in the generator's state: reading it draws nothing, drawing changes it.
TEST(BattleReportTest, RandomStateIsReadWithoutDrawing) {
    ww::seedRandom(3);
    const unsigned long long first = ww::getRandomState();
    EXPECT_EQ(ww::getRandomState(), first);
    const int drawn = ww::rand(1000);
    EXPECT_NE(ww::getRandomState(), first);
    // The same seed must give the same first draw with a state read in between; had the read drawn
    // a number, this value would be the second of the sequence and not the first.
    ww::seedRandom(3);
    ww::getRandomState();
    EXPECT_EQ(ww::rand(1000), drawn);
}

}  // namespace
