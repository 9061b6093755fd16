// Plays the main menu and the currency screen in a real window on a virtual display (Xvfb with
// Mesa's software renderer) by scripted taps, and probes the pixels of what they show.
#include <gtest/gtest.h>

#include <string>

#include "ScreenshotProbe.h"

namespace {

using screenshottest::near;
using screenshottest::Rgb;
using screenshottest::Screenshot;

// Design points of the shipped layouts in a 1024 x 768 window.
const engine::Vec2 STORE_BUTTON{904, 660};
const engine::Vec2 STORE_FACE{822, 660};  // beside the title
const engine::Vec2 COIN_ICON{250, 680}, GEM_ICON{455, 680}, KEY_ICON{670, 680};
const engine::Vec2 COIN_DIGITS{330, 680};  // right of a single "0"
const engine::Vec2 GIFT_TAKE{524, 385};
const engine::Vec2 GIFT_TAKE_FACE{455, 388};  // left of the title
const engine::Vec2 NOTE{512, 48};
const engine::Vec2 MUSIC_SWITCH{120, 40}, SOUND_SWITCH{50, 40};
const Rgb MENU_PICTURE{101, 130, 72};  // the main menu's painted hills at (512, 300)
const Rgb STORE_GREEN{70, 150, 90};

bool bright(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool reddish(Rgb c) {
    return c.r > c.g + 40;
}
bool greenish(Rgb c) {
    return c.g > c.r + 30;
}

class CurrencyScreenScreenshotTest : public screenshottest::ScriptedRunTest {
protected:
    void SetUp() override {
        prepare("currency-screenshot");
        rejectDataErrors_ = true;
    }
    void play(const std::string& name, const std::string& script, int frames, Screenshot& shot) {
        ScriptedRunTest::play(name, "", script, frames, shot);
    }
};

TEST_F(CurrencyScreenScreenshotTest, StoreGiftBackAndMusicSwitch) {
    // The loading ends well before frame 200; "Store" pushes the currency screen.
    const std::string toStore = tap(200, STORE_BUTTON);
    Screenshot store;
    play("store", toStore, 260, store);
    EXPECT_TRUE(near(store.at(COIN_ICON.x, COIN_ICON.y), {236, 178, 40}));
    EXPECT_TRUE(near(store.at(GEM_ICON.x, GEM_ICON.y), {52, 112, 220}));
    EXPECT_TRUE(near(store.at(KEY_ICON.x, KEY_ICON.y), {150, 156, 170}));
    EXPECT_TRUE(near(store.at(GIFT_TAKE_FACE.x, GIFT_TAKE_FACE.y), {255, 255, 255}));
    const int noteText = store.count(NOTE, 360, 34, bright);
    EXPECT_GT(noteText, 1000);
    EXPECT_LT(noteText, 720 * 68 / 2);
    EXPECT_LT(store.count(COIN_DIGITS, 30, 12, bright), 20);  // "0" coins

    // "Take", then a second later: the face disabled, the coins counted to 1000.
    const std::string taken = toStore + tap(270, GIFT_TAKE);
    Screenshot gift;
    play("gift", taken, 330, gift);
    EXPECT_TRUE(near(gift.at(GIFT_TAKE_FACE.x, GIFT_TAKE_FACE.y), {90, 90, 90}));
    EXPECT_GT(gift.count(COIN_DIGITS, 30, 12, bright), 60);

    // Escape goes back to the main menu; its music switch then shows "IconOff".
    Screenshot back;
    play("back", taken + "frame 340 key ESCAPE\n" + tap(360, MUSIC_SWITCH), 400, back);
    EXPECT_TRUE(near(back.at(STORE_FACE.x, STORE_FACE.y), STORE_GREEN));
    EXPECT_TRUE(near(back.at(512, 300), MENU_PICTURE));
    EXPECT_GT(back.count(MUSIC_SWITCH, 20, 20, reddish), 300);
    EXPECT_GT(back.count(SOUND_SWITCH, 20, 20, greenish), 300);
}

}  // namespace
