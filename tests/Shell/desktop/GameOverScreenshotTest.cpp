// Ends the first level in a real window on a virtual display with the developer keys (K kills the
// monsters, H the hero) and probes the pixels of the victory and defeat screens and of what a tap
// on them leads to: the first screen after a victory, the replay dialog after a defeat.
#include <gtest/gtest.h>

#include <string>

#include "ScreenshotProbe.h"

namespace {

using screenshottest::near;
using screenshottest::Rgb;
using screenshottest::Screenshot;

// Design points of the shipped layouts in a 1024 x 768 window.
const engine::Vec2 RIBBON{330, 574};  // the title banner's body, left of its text
const engine::Vec2 TITLE_TEXT{512, 574};
const engine::Vec2 COIN_ICON{455, 420};    // the only money display shown, centred in its row
const engine::Vec2 COIN_DIGITS{520, 420};  // "450" right of the icon
const engine::Vec2 HINT{512, 100};
// The replay dialog: its "Map" and "Replay" buttons, the chance texts of its reward tiles.
const engine::Vec2 MAP_BUTTON{282, 123}, REPLAY_BUTTON{742, 123};
const engine::Vec2 CHANCE_TILES[] = {{391, 413}, {541, 413}, {691, 413}};
const Rgb VICTORY_GOLD{226, 176, 58}, DEFEAT_RED{170, 40, 36}, COIN{236, 178, 40};
const Rgb MENU_PICTURE{101, 130, 72};  // the main menu's painted hills at (512, 300)
const char* const BATTLE = "--level 1-1 --dev";
// Loading is over well before this frame.
constexpr int FIRST_KEY = 300;
// The first level is won about 24 battle seconds after the last monsters appear; K every third of
// a second until then.
constexpr int VICTORY_SHOT = 2300;

bool bright(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool cream(Rgb c) {  // the victory title's words
    return c.r > 230 && c.g > 220 && c.b > 150;
}

class GameOverScreenshotTest : public screenshottest::ScriptedRunTest {
protected:
    // A folder per test: ctest runs them side by side.
    void SetUp() override {
        prepare(std::string("game-over-screenshot/") +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // The tutorials were seen: they would hold the battle.
        settings_ = WW_SOURCE_DIR "/tests/fixtures/scripts/tutorials_done/UserDefault.plist";
    }
    static std::string killUntilWon() {
        std::string script;
        for (int frame = FIRST_KEY; frame < VICTORY_SHOT - 200; frame += 20) script += key(frame, "K");
        return script;
    }
};

TEST_F(GameOverScreenshotTest, VictoryShowsThePayAndATapReturnsToTheFirstScreen) {
    const std::string won = killUntilWon();
    Screenshot victory;
    std::string log;
    play("victory", std::string(BATTLE) + " --digest", won, VICTORY_SHOT, victory, &log);
    ASSERT_NE(log.find("result=victory"), std::string::npos) << "not won in time";
    EXPECT_TRUE(near(victory.at(RIBBON.x, RIBBON.y), VICTORY_GOLD));
    EXPECT_GT(victory.count(TITLE_TEXT, 90, 20, cream), 300);
    EXPECT_TRUE(near(victory.at(COIN_ICON.x, COIN_ICON.y), COIN));
    const int digits = victory.count(COIN_DIGITS, 35, 14, bright);
    EXPECT_GT(digits, 150);  // three digits
    EXPECT_LT(digits, 71 * 29 / 2);
    EXPECT_GT(victory.count(HINT, 130, 14, bright), 200);

    // A tap leaves the battle; the rating prompt follows the pop.
    Screenshot back;
    play("back", BATTLE, won + tap(VICTORY_SHOT, {512, 384}), VICTORY_SHOT + 90, back, &log);
    EXPECT_TRUE(near(back.at(512, 300), MENU_PICTURE));
    EXPECT_NE(log.find("rating: show prompt"), std::string::npos) << log;
}

TEST_F(GameOverScreenshotTest, DefeatShowsItsRedTitleAndItsHintAtTwoSecondsAndLeadsToTheReplayDialog) {
    const std::string lost = key(FIRST_KEY, "H");
    Screenshot early, late, replayed;
    play("defeat-1s", BATTLE, lost, FIRST_KEY + 60, early);
    EXPECT_TRUE(near(early.at(RIBBON.x, RIBBON.y), DEFEAT_RED));
    EXPECT_LT(early.count(HINT, 130, 14, bright), 20);  // not before 2 s

    play("defeat-2.5s", BATTLE, lost, FIRST_KEY + 150, late);
    EXPECT_TRUE(near(late.at(RIBBON.x, RIBBON.y), DEFEAT_RED));
    EXPECT_GT(late.count(HINT, 130, 14, bright), 200);

    // A tap opens the replay dialog over the paused battle: its reward chances and its buttons.
    const std::string replay = lost + tap(FIRST_KEY + 150, {512, 384});
    play("replayed", BATTLE, replay, FIRST_KEY + 210, replayed);
    EXPECT_FALSE(near(replayed.at(RIBBON.x, RIBBON.y), DEFEAT_RED, 30));
    EXPECT_GT(replayed.count(MAP_BUTTON, 70, 20, bright), 300);
    EXPECT_GT(replayed.count(REPLAY_BUTTON, 80, 20, bright), 300);
    int chances = 0;
    for (const engine::Vec2& tile : CHANCE_TILES) chances += replayed.count(tile, 25, 10, bright);
    EXPECT_GT(chances, 60);

    // "Map" leaves the battle for the first screen.
    Screenshot left;
    play("map", BATTLE, replay + tap(FIRST_KEY + 210, MAP_BUTTON), FIRST_KEY + 280, left);
    EXPECT_TRUE(near(left.at(512, 300), MENU_PICTURE));
}

}  // namespace
