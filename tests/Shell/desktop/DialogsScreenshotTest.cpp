// Opens the dialogs the developer keys lead to in a real window on a virtual display and probes
// their pixels: the refill dialog a tired hero meets at the preparation dialog's Play (--dev E
// empties the energy), and the loading dialog of --dev L over the first screen.
#include <gtest/gtest.h>

#include <string>

#include "ScreenshotProbe.h"

namespace {

using screenshottest::near;
using screenshottest::Rgb;
using screenshottest::Screenshot;

// Design points of the shipped layouts in a 1024 x 768 window.
const engine::Vec2 MENU_CAMPAIGN{342, 330}, CHAPTER_ONE{512, 380}, MARKER_1_1{180, 251};
const engine::Vec2 PLAY{742, 125};  // the preparation dialog's
// The refill dialog: its gem price in the middle of the pad, "Cancel" and "Refill" below.
const engine::Vec2 REFILL_PAD{512, 384}, COST{512, 384}, CANCEL{397, 294}, REFILL{627, 294};
// The loading dialog: the foot of its pad (the menu's hills without it) and, under "Loading...",
// the bar.
const engine::Vec2 LOADING_PAD_FOOT{512, 285}, LOADING_BAR{512, 322};
const Rgb MENU_PICTURE{101, 130, 72};  // the main menu's painted hills at (512, 300)
const char* const DEV = "--dev";
// The preparation dialog of 1-1 is up from this frame (see PrepareScreenshotTest).
constexpr int DIALOG_UP = 500;

bool bright(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool gemBlue(Rgb c) {
    return c.b > 150 && c.b > c.r + 60;
}
bool green(Rgb c) {
    return c.g > c.r + 30 && c.g > c.b + 20;
}
bool padBrown(Rgb c) {  // dimmed a little by the dialog's shade
    return c.r > c.b + 25 && c.r > 55 && c.r < 200 && c.g < c.r;
}
bool barGold(Rgb c) {
    return c.r > 170 && c.g > 120 && c.r > c.b + 60;
}

class DialogsScreenshotTest : public screenshottest::ScriptedRunTest {
protected:
    // A folder per test: ctest runs them side by side.
    void SetUp() override {
        prepare(std::string("dialogs-screenshot/") +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // The tutorials and the first chapter's intro were seen: their overlays would take the taps.
        settings_ = WW_SOURCE_DIR "/tests/fixtures/scripts/tutorials_done/UserDefault.plist";
    }
};

// Energy comes back a point a second, so E goes just before Play: the refill dialog shows its gem
// price and "Refill" instead of the battle, and its "Cancel" closes it over the preparation dialog.
TEST_F(DialogsScreenshotTest, TiredHeroGetsTheRefillDialogAndCancelClosesIt) {
    const std::string tired = tap(150, MENU_CAMPAIGN) + tap(220, CHAPTER_ONE) + tap(440, MARKER_1_1) +
                              key(DIALOG_UP + 40, "E") + tap(DIALOG_UP + 42, PLAY);
    Screenshot refill;
    std::string log;
    play("refill", DEV, tired, DIALOG_UP + 90, refill, &log);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_EQ(log.find("game/start_level"), std::string::npos) << "the battle started";
    EXPECT_GT(refill.count(COST, 60, 20, gemBlue), 80);
    EXPECT_GT(refill.count(REFILL, 60, 18, bright), 150);
    EXPECT_GT(refill.count(CANCEL, 60, 18, bright), 150);

    Screenshot closed;
    play("closed", DEV, tired + tap(DIALOG_UP + 90, CANCEL), DIALOG_UP + 140, closed, &log);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_EQ(log.find("game/start_level"), std::string::npos) << "the battle started";
    EXPECT_LT(closed.count(COST, 60, 20, gemBlue), 10);
    EXPECT_GT(closed.count(PLAY, 80, 20, green), 1000);  // the preparation dialog again
}

// L shows the loading pad; once its files are in, the bar is full; then the pad goes and the first
// screen is back.
TEST_F(DialogsScreenshotTest, LoadingDialogShowsItsPadAndBarThenTheFirstScreenReturns) {
    const std::string load = key(100, "L");
    // The appear takes a quarter second; the files load on the loader thread, a frame or two later
    // on a busy machine: a few tries while the pad is still up.
    Screenshot back;
    int barPixels = 0;
    for (int frame : {117, 120, 124}) {
        Screenshot loading;
        play("loading-" + std::to_string(frame), DEV, load, frame, loading);
        if (HasFatalFailure() || IsSkipped()) return;
        EXPECT_GT(loading.count(LOADING_PAD_FOOT, 150, 7, padBrown), 3000);
        EXPECT_FALSE(near(loading.at(512, 300), MENU_PICTURE, 20));
        barPixels = loading.count(LOADING_BAR, 200, 8, barGold);
        if (barPixels > 3000) break;
    }
    EXPECT_GT(barPixels, 3000);

    play("back", DEV, load, 160, back);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_LT(back.count(LOADING_PAD_FOOT, 150, 7, padBrown), 20);
    EXPECT_TRUE(near(back.at(512, 300), MENU_PICTURE));
}

}  // namespace
