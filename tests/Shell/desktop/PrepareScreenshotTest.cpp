// Plays the way into a battle in a real window on a virtual display (Xvfb with Mesa's software
// renderer) by scripted taps at the layouts' member positions, and probes the pictures: the
// preparation dialog over the campaign map, the loading screen's monster, the battle, the survival
// screen, and the replay dialog after a defeat.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ScreenshotProbe.h"

namespace {

using screenshottest::key;
using screenshottest::near;
using screenshottest::Rgb;
using screenshottest::Screenshot;
using screenshottest::tap;

// Design points (y up) in a 1024 x 768 window.
const engine::Vec2 MENU_CAMPAIGN{342, 330}, MENU_SURVIVAL{682, 330};
const engine::Vec2 CHAPTER_ONE{512, 380};
const engine::Vec2 MARKER_1_1{180, 251};
const engine::Vec2 HEALTH_POTION{295, 290};  // the first cell of the potion row
const engine::Vec2 PLAY{742, 125};
const engine::Vec2 PLAY_TITLE_LEFT{660, 125};  // "Replay" reaches here, "Play" does not
const engine::Vec2 WITCHER_PORTRAIT{362, 570}, GNOME_PORTRAIT{512, 570};
const engine::Vec2 NAME_OFFSET{0, -42};  // a portrait's name over its foot
const engine::Vec2 WITCHER_CELL_RIM{308, 568}, GNOME_CELL_RIM{459, 568};
const engine::Vec2 POTION_CELL_RIM{259, 290}, BUY_BADGE{300, 238};
const engine::Vec2 GAUGES[] = {{380, 491}, {530, 491}, {680, 491}};
const engine::Vec2 LOADING_CHARACTER{500, 380};
const engine::Vec2 WALL{250, 350}, WALL_FOOT{230, 100}, HEAL_BUTTON{265, 100};
const engine::Vec2 SURVIVAL_BACK{120, 725}, SURVIVAL_WITCHER_PORTRAIT{362, 535},
    SURVIVAL_GNOME_PORTRAIT{512, 535};

const Rgb GOLD_RIM{243, 204, 102};

// A lit portrait has light faces and hair; a dark one (70, 70, 70 over it) has none.
bool lit(Rgb c) {
    return c.r + c.g + c.b > 360;
}
bool bright(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool gold(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 120;
}
bool blue(Rgb c) {
    return c.b > c.r + 60;
}
bool green(Rgb c) {
    return c.g > c.r + 30 && c.g > c.b + 20;
}
bool crackRed(Rgb c) {
    return c.r > 120 && c.g < 60 && c.b < 60;
}
bool stoneGrey(Rgb c) {
    return std::abs(c.r - c.b) < 14 && c.r > 70 && c.r < 200;
}
// The loading screen's night is purple; the monster's greys and greens are not.
bool notNight(Rgb c) {
    return c.g >= c.b - 5 && c.g > 45;
}

// Menu, Campaign, chapter 1, marker 1-1: the dialog is up from frame 500.
const std::string TO_DIALOG = tap(150, MENU_CAMPAIGN) + tap(220, CHAPTER_ONE) + tap(440, MARKER_1_1);
const std::string TO_PLAY = TO_DIALOG + tap(500, HEALTH_POTION) + tap(540, PLAY);
// The first level at once, the wall hit, the hero killed; the defeat screen takes taps from 2 s.
const std::string TO_DEFEAT = key(100, "W") + key(110, "H");
const std::string TO_REPLAY_DIALOG = TO_DEFEAT + tap(260, {512, 384});

class PrepareScreenshotTest : public screenshottest::ScriptedRunTest {
protected:
    // One folder per test: ctest runs the tests of this file side by side.
    void SetUp() override {
        prepare(std::string("prepare-screenshot-") +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        seed_ = 3;
        // A player who has seen the tutorials and the first chapter's intro: their overlays would
        // take the script's taps.
        settings_ = WW_SOURCE_DIR "/tests/fixtures/scripts/tutorials_done/UserDefault.plist";
        rejectDataErrors_ = true;
    }
    // A fresh game with `script` for `frames` frames of `dt` seconds; the last picture and the log.
    void play(const std::string& name, const std::string& options, const std::string& script, int frames,
              Screenshot& shot, const char* dt = "0.0166667") {
        ScriptedRunTest::play(name, {.options = options, .script = script, .frames = frames, .frameTime = dt},
                              shot);
    }
};

// The marker opens the dialog: the chosen hero lit in the gold cell, the others dark, the energy
// gauges, the selected potion's cell with its buy badge (none owned), "Play".
TEST_F(PrepareScreenshotTest, MarkerOpensTheDialogWithHeroesGaugesPotionsAndPlay) {
    Screenshot shot;
    play("dialog", "", TO_DIALOG + tap(500, HEALTH_POTION), 560, shot);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(shot.count(WITCHER_PORTRAIT, 30, 30, lit), 200);
    EXPECT_LT(shot.count(GNOME_PORTRAIT, 30, 30, lit), 20);
    EXPECT_TRUE(near(shot.at(WITCHER_CELL_RIM.x, WITCHER_CELL_RIM.y), GOLD_RIM, 20));
    EXPECT_FALSE(gold(shot.at(GNOME_CELL_RIM.x, GNOME_CELL_RIM.y)));
    for (const engine::Vec2& gauge : GAUGES) EXPECT_TRUE(blue(shot.at(gauge.x, gauge.y))) << gauge.x;
    EXPECT_TRUE(gold(shot.at(POTION_CELL_RIM.x, POTION_CELL_RIM.y)));
    EXPECT_TRUE(green(shot.at(BUY_BADGE.x, BUY_BADGE.y)));
    EXPECT_GT(shot.count(PLAY, 80, 20, green), 1000);
    EXPECT_LT(shot.count(PLAY_TITLE_LEFT, 12, 12, bright), 20);  // "Play", not "Replay"

    // Each portrait's name is the layout's text in the player's language, not painted in: white
    // over the chosen hero's foot, greyed with the others, other words in Russian.
    EXPECT_GT(shot.count(WITCHER_PORTRAIT + NAME_OFFSET, 45, 8, bright), 40) << "the witcher's name";
    Screenshot inRussian;
    settings_ = dir_ / "ru-UserDefault.plist";
    std::ofstream(settings_)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>ChapterIntroShown1</key><true/>\n\t<key>TutorialControl</key><true/>\n"
           "\t<key>Language</key>\n\t<string>ru</string>\n</dict>\n</plist>\n";
    play("dialog-ru", "", TO_DIALOG + tap(500, HEALTH_POTION), 560, inRussian);
    if (HasFatalFailure() || IsSkipped()) return;
    for (const engine::Vec2& portrait : {WITCHER_PORTRAIT, GNOME_PORTRAIT}) {
        int differing = 0;
        const engine::Vec2 band = portrait + NAME_OFFSET;
        for (float y = band.y - 8; y <= band.y + 8; ++y)
            for (float x = band.x - 45; x <= band.x + 45; ++x) {
                const Rgb p = shot.at(x, y), q = inRussian.at(x, y);
                differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
            }
        EXPECT_GT(differing, 60) << "the name under the portrait at " << portrait.x << " translated";
    }
    EXPECT_GT(inRussian.count(WITCHER_PORTRAIT + NAME_OFFSET, 45, 8, bright), 40) << "the witcher's name";
}

// Play: a monster of the level on the loading screen, then the battle with its wall.
TEST_F(PrepareScreenshotTest, PlayLoadsBehindAMonsterThenShowsTheBattle) {
    // Long frames, so that the monster has faded in before the few frames of loading end. Its
    // atlas comes from the loader thread, a frame or two later on a busy machine: a few tries.
    int monsterPixels = 0;
    for (int frame : {543, 545, 548, 552}) {
        Screenshot loading;
        play("loading-" + std::to_string(frame), "", TO_PLAY, frame, loading, "0.1");
        if (HasFatalFailure() || IsSkipped()) return;
        monsterPixels = loading.count(LOADING_CHARACTER, 80, 100, notNight);
        if (monsterPixels > 500) break;
    }
    EXPECT_GT(monsterPixels, 500);

    Screenshot battle;
    play("battle", "", TO_PLAY, 700, battle);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(battle.count(WALL, 40, 100, stoneGrey), 300);
    EXPECT_NE(lastLog_.find("game/start_level/1-1"), std::string::npos);
}

TEST_F(PrepareScreenshotTest, MenuSurvivalShowsTheSurvivalScreen) {
    Screenshot shot;
    play("survival", "", tap(150, MENU_SURVIVAL), 260, shot);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(shot.count(SURVIVAL_BACK, 60, 20, green), 500);
    EXPECT_GT(shot.count(SURVIVAL_WITCHER_PORTRAIT, 30, 30, lit), 200);
    EXPECT_LT(shot.count(SURVIVAL_GNOME_PORTRAIT, 30, 30, lit), 20);
}

// After a defeat the tap opens the dialog titled "Replay"; its Play restarts the battle in place and
// the wall hit before the defeat is whole again.
TEST_F(PrepareScreenshotTest, DefeatLeadsToTheReplayDialogAndPlayMendsTheWall) {
    Screenshot hit;
    play("hit", "--level 1-1 --dev", key(100, "W"), 106, hit);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(hit.count(WALL_FOOT, 60, 60, crackRed), 300);
    EXPECT_GT(hit.count(HEAL_BUTTON, 25, 25, green), 100);

    Screenshot dialog;
    play("replay-dialog", "--level 1-1 --dev", TO_REPLAY_DIALOG, 320, dialog);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(dialog.count(WITCHER_PORTRAIT, 30, 30, lit), 200);
    EXPECT_GT(dialog.count(PLAY_TITLE_LEFT, 12, 12, bright), 100);  // "Replay"

    Screenshot replayed;
    play("replayed", "--level 1-1 --dev", TO_REPLAY_DIALOG + tap(340, PLAY), 420, replayed);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_NE(lastLog_.find("game/restart/1-1"), std::string::npos);
    EXPECT_LT(replayed.count(WALL_FOOT, 60, 60, crackRed), 20);
    EXPECT_LT(replayed.count(HEAL_BUTTON, 25, 25, green), 20);
    EXPECT_GT(replayed.count(WALL, 40, 100, stoneGrey), 300);
}

}  // namespace
