// Plays the wall tutorial of the first level in a real window on a virtual display (Xvfb with
// Mesa's software renderer) by scripted taps and keys, and probes the pixels of what it shows.
#include <gtest/gtest.h>

#include <string>

#include "ScreenshotProbe.h"

namespace {

using screenshottest::Rgb;
using screenshottest::Screenshot;

// Design points of the first level in a 1024 x 768 window (y up).
const engine::Vec2 HEAL_BUTTON_0{265, 100};
const engine::Vec2 WALL_HINT{560, 90};     // right of the button
const engine::Vec2 DIALOG_HINT{105, 515};  // the top left corner
const engine::Vec2 DIALOG_PANEL{512, 400};
const engine::Vec2 PANEL_CORNER{300, 520};
const engine::Vec2 RUNES[] = {{342, 438}, {512, 463}, {682, 438}, {682, 300}, {512, 275}, {342, 300}};

bool yellow(Rgb c) {
    return c.r > 200 && c.g > 170 && c.b < 120;
}
bool bright(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool bluish(Rgb c) {
    return c.b > c.r + 20;
}

class TutorialScreenshotTest : public screenshottest::ScriptedRunTest {
protected:
    void SetUp() override {
        prepare("tutorial-screenshot");
        // The control tutorial was seen: it would hold the battle first.
        settings_ = WW_SOURCE_DIR "/tests/fixtures/scripts/control_done/UserDefault.plist";
        rejectDataErrors_ = true;
    }
    // The first level with the dev keys, for a player who has done the control tutorial only.
    void playBattle(const std::string& name, const std::string& script, int frames, Screenshot& shot) {
        play(name, "--level 1-1 --dev", script, frames, shot);
    }
    static std::string at(int frame, const char* what, engine::Vec2 point) {
        return "frame " + std::to_string(frame) + " " + what + " " +
               std::to_string(static_cast<int>(point.x)) + " " + std::to_string(static_cast<int>(point.y)) +
               "\n";
    }
};

TEST_F(TutorialScreenshotTest, TheHurtWallShowsItsHealButtonThenTheRunesAndTheRepairEndsIt) {
    // W hits wall part 0 once the battle runs: the indicator on its heal button and the hint.
    const std::string hit = "frame 300 key W\n";
    Screenshot indicator;
    playBattle("indicator", hit, 380, indicator);
    EXPECT_GT(indicator.count(HEAL_BUTTON_0, 40, 40, yellow), 1000);
    EXPECT_GT(indicator.count(WALL_HINT, 200, 40, bright), 1000);

    // A tap on the indicator opens the runes with the dialog hint beside them.
    const std::string opened = hit + at(340, "tap", HEAL_BUTTON_0);
    Screenshot runes;
    playBattle("runes", opened, 400, runes);
    EXPECT_EQ(runes.count(HEAL_BUTTON_0, 40, 40, yellow), 0);
    EXPECT_GT(runes.count(DIALOG_PANEL, 40, 40, bluish), 2000);
    EXPECT_GT(runes.count(DIALOG_HINT, 95, 110, bright), 1000);

    // One stroke over all six runes repairs the wall: the hint fades and the battle goes on.
    std::string swipe = opened + at(380, "down", PANEL_CORNER);
    int frame = 382;
    for (const engine::Vec2& rune : RUNES) swipe += at(frame += 2, "move", rune);
    swipe += at(frame + 2, "up", PANEL_CORNER);
    Screenshot repaired;
    playBattle("repaired", swipe, 450, repaired);
    EXPECT_EQ(repaired.count(DIALOG_HINT, 95, 110, bright), 0);
    EXPECT_EQ(repaired.count(DIALOG_PANEL, 40, 40, bluish), 0);
}

}  // namespace
