// Plays the main menu in a real window on a virtual display (Xvfb with Mesa's software renderer)
// by scripted taps at layout positions and probes its pictures: the menu itself, the settings
// panel with the sound switched off, and the top of the credits.
#include <gtest/gtest.h>

#include <string>

#include "ScreenshotProbe.h"

namespace {

using screenshottest::Rgb;
using screenshottest::Screenshot;

// Design points of the shipped layouts in a 1024 x 768 window.
const engine::Vec2 LOGO{512, 583}, CAMPAIGN_FACE{342, 330}, SURVIVAL_FACE{682, 330};
const engine::Vec2 SETTINGS_BUTTON{742, 190}, CREDITS_BUTTON{512, 190};
const engine::Vec2 PANEL_SOUND{452, 534}, PANEL_MUSIC{572, 534};
const engine::Vec2 CREDITS_TITLE{512, 580};

bool bright(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool logoYellow(Rgb c) {
    return c.r > 200 && c.g > 170 && c.b < 120;
}
bool campaignGold(Rgb c) {
    return c.r > 150 && c.g > 100 && c.b < 90;
}
bool reddish(Rgb c) {
    return c.r > c.g + 40;
}
bool greenish(Rgb c) {
    return c.g > c.r + 30;
}

class MenuScreenshotTest : public screenshottest::ScriptedRunTest {
protected:
    void SetUp() override {
        prepare("menu-screenshot");
        rejectDataErrors_ = true;
    }
    void play(const std::string& name, const std::string& script, int frames, Screenshot& shot) {
        ScriptedRunTest::play(name, "", script, frames, shot);
    }
};

TEST_F(MenuScreenshotTest, MenuSettingsWithTheSoundOffAndTheTopOfTheCredits) {
    Screenshot menu;
    play("menu", "# no input: the menu as it opens\n", 140, menu);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(menu.count(LOGO, 200, 25, logoYellow), 3000);
    EXPECT_GT(menu.count(CAMPAIGN_FACE, 100, 20, campaignGold), 200);
    EXPECT_GT(menu.count(SURVIVAL_FACE, 100, 20, reddish), 1000);
    EXPECT_GT(menu.count(SETTINGS_BUTTON, 80, 14, bright), 500) << "\"Settings\"";

    Screenshot settings;
    play("settings", tap(150, SETTINGS_BUTTON) + tap(200, PANEL_SOUND), 260, settings);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(settings.count(PANEL_SOUND, 20, 20, reddish), 500) << "the sound switch shows off";
    EXPECT_GT(settings.count(PANEL_MUSIC, 20, 20, greenish), 500) << "the music stays on";

    Screenshot credits;
    play("credits", tap(150, CREDITS_BUTTON), 220, credits);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(credits.count(CREDITS_TITLE, 150, 20, bright), 1000) << "the first heading at the top";
}

}  // namespace
