// Plays the campaign screen in a real window on a virtual display (Xvfb with Mesa's software
// renderer) by scripted taps at layout positions, and probes the pixels of what it shows: the
// second chapter's lock, a fresh profile's intro, the first map after the intro, a profile with
// the first level won, the lock dialog of a locked level and the daily treasures.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "ScreenshotProbe.h"
#include "platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;
using screenshottest::near;
using screenshottest::Rgb;
using screenshottest::Screenshot;

// Design points of the shipped layouts in a 1024 x 768 window (the map at zoom 1, not scrolled).
const engine::Vec2 CAMPAIGN_BUTTON{342, 330};
const engine::Vec2 CENTRED_CHAPTER{512, 380};
const engine::Vec2 CHAPTER_LOCK{512, 483};
const engine::Vec2 GEMS_PRICE{605, 293}, KEYS_PRICE{350, 293};
const engine::Vec2 MARKER_1_1{180, 250}, MARKER_1_2{420, 470}, MARKER_1_3{700, 330};
const engine::Vec2 CAPTION{290, 50};
const engine::Vec2 LEFT_CHEST{337, 368}, MIDDLE_CHEST{512, 375}, RIGHT_CHEST{687, 368};
const engine::Vec2 CHOOSE_CHEST{512, 481}, REWARD_DESCRIPTION{512, 247}, BACK_TITLE{120, 728};
const Rgb INTRO_SKY{33, 25, 49};
const Rgb DIALOG_PAD{164, 146, 105};

bool bright(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool activeRed(Rgb c) {
    return c.r > c.g + 80 && c.r > c.b + 80;
}
bool gold(Rgb c) {
    return c.r > 150 && c.g > 110 && c.b < 90 && c.r - c.g < 70;
}
bool chestGlow(Rgb c) {
    return c.r > 200 && c.g > 180 && c.b < 150;
}
bool chestWood(Rgb c) {
    return c.r > 120 && c.r < 190 && c.g > 70 && c.g < 120 && c.b < 70;
}
bool gemBlue(Rgb c) {
    return c.b > 160 && c.b > c.r + 80;
}

class CampaignScreenshotTest : public screenshottest::ScriptedRunTest {
protected:
    // One folder per test: ctest runs the tests of this file side by side.
    void SetUp() override {
        prepare(std::string("campaign-screenshot-") +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        rejectDataErrors_ = true;
    }
    // A profile that has won `levels` and has seen the chapter intro.
    fs::path profileWith(const std::string& name, const engine::VariantMap& scenario) {
        const fs::path data = dir_ / (name + "-data");
        engine::FileUtils& files = engine::FileUtils::getInstance();
        engine::VariantMap won = scenario;
        won["UChapter_1"] = 1;
        EXPECT_TRUE(files.writeValueMapToFile(won, (data / "Profiles/Default3/Scenario.plist").string()));
        EXPECT_TRUE(
            files.writeValueMapToFile({{"ChapterIntroShown1", true}}, (data / "UserDefault.plist").string()));
        return data;
    }
    // Runs the game with `script` for `frames` frames in `data` and loads its last picture.
    void play(const std::string& name, const std::string& script, int frames, Screenshot& shot,
              fs::path data = {}) {
        ScriptedRunTest::play(name, {.script = script, .frames = frames, .data = data}, shot);
    }
    // The menu's Campaign button, then the centred (first) chapter once the loading is over.
    static std::string toFirstMap() { return tap(150, CAMPAIGN_BUTTON) + tap(260, CENTRED_CHAPTER); }
};

TEST_F(CampaignScreenshotTest, TheSecondChapterShowsItsLockWithBothPrices) {
    // A drag of 220 points to the left brings the second page to the centre.
    const std::string script = tap(150, CAMPAIGN_BUTTON) +
                               "frame 200 down 700 380\nframe 205 move 600 380\n" +
                               "frame 210 move 500 380\nframe 215 up 480 380\n";
    Screenshot shot;
    play("lock", script, 300, shot);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(shot.count(CHAPTER_LOCK, 25, 25, gold), 300);
    EXPECT_GT(shot.count(GEMS_PRICE, 15, 15, gemBlue), 60);
    EXPECT_GT(shot.count(GEMS_PRICE + engine::Vec2(40, 0), 25, 14, bright), 40) << "\"18\"";
    EXPECT_GT(shot.count(KEYS_PRICE + engine::Vec2(30, 0), 20, 14, bright), 20) << "\"6\"";
}

TEST_F(CampaignScreenshotTest, AFreshProfileSeesTheIntroThenTheFirstLevelOnly) {
    Screenshot intro;
    play("intro", toFirstMap(), 460, intro);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_TRUE(near(intro.at(512, 700), INTRO_SKY, 10));
    EXPECT_GT(intro.count(CAPTION, 200, 30, bright), 300) << "the first caption";

    // A tap every 2.5 s skips each caption after its fade-in, the last closes the prompt.
    std::string script = toFirstMap();
    for (int i = 0; i < 7; ++i) script += tap(460 + 150 * i, {512, 384});
    Screenshot map;
    play("after-intro", script, 1420, map);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(map.count(MARKER_1_1, 18, 18, activeRed), 300) << "1-1 active";
    EXPECT_EQ(map.count(MARKER_1_2, 18, 18, activeRed), 0) << "1-2 hidden";
}

TEST_F(CampaignScreenshotTest, TheFirstLevelWonOpensTheSecond) {
    Screenshot shot;
    play("won-1-1", toFirstMap(), 380, shot, profileWith("won-1-1", {{"1-1", 1}}));
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(shot.count(MARKER_1_1, 18, 18, gold), 300) << "1-1 completed";
    EXPECT_EQ(shot.count(MARKER_1_1, 18, 18, activeRed), 0);
    EXPECT_GT(shot.count(MARKER_1_2, 18, 18, activeRed), 300) << "1-2 active";
}

TEST_F(CampaignScreenshotTest, ALockedLevelOffersItsLockDialog) {
    Screenshot shot;
    play("lock-dialog", toFirstMap() + tap(400, MARKER_1_3), 460, shot,
         profileWith("lock-dialog", {{"1-1", 1}, {"1-2", 1}}));
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_TRUE(near(shot.at(512, 200), DIALOG_PAD, 12));
    const Rgb dimmed = shot.at(60, 400);  // the map left of the pad (about 123, 160, 93 undimmed)
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 200) << "the map behind is dimmed";
    EXPECT_GT(shot.count({402, 384}, 20, 20, [](Rgb c) { return c.r > c.g + 80; }), 100) << "the item reward";
}

TEST_F(CampaignScreenshotTest, TheDailyTreasuresOfferThreeChestsOncePerDay) {
    // A player who first launched two days ago, on the campaign screen.
    const auto launchedTwoDaysAgo = [this](const std::string& name) {
        const fs::path data = dir_ / (name + "-data");
        EXPECT_TRUE(engine::FileUtils::getInstance().writeValueMapToFile(
            {{"FirstLaunchTime", static_cast<double>(std::time(nullptr) - 2 * 86400)}},
            (data / "UserDefault.plist").string()));
        return data;
    };
    const std::string enter = tap(150, CAMPAIGN_BUTTON);
    Screenshot offer;
    play("treasures-offer", enter, 240, offer,
         launchedTwoDaysAgo("treasures-offer"));  // 1.5 s on the campaign screen
    if (HasFatalFailure() || IsSkipped()) return;
    for (const engine::Vec2& chest : {LEFT_CHEST, MIDDLE_CHEST, RIGHT_CHEST})
        EXPECT_GT(offer.count(chest, 50, 20, chestWood), 1500) << "closed chest at " << chest.x;
    EXPECT_EQ(offer.count(MIDDLE_CHEST, 50, 25, chestGlow), 0);
    EXPECT_GT(offer.count(CHOOSE_CHEST, 140, 14, bright), 500) << "\"ChooseChest\"";

    // The middle chest, a second later: open, the others half open, the reward described.
    const std::string chosen = enter + tap(250, {512, 338});
    Screenshot opened;
    play("treasures-open", chosen, 310, opened, launchedTwoDaysAgo("treasures-open"));
    if (HasFatalFailure() || IsSkipped()) return;
    const int middleGlow = opened.count(MIDDLE_CHEST, 50, 25, chestGlow);
    EXPECT_GT(middleGlow, 600);
    for (const engine::Vec2& chest : {LEFT_CHEST, RIGHT_CHEST}) {
        const int glow = opened.count(chest, 50, 10, chestGlow);
        EXPECT_GT(glow, 30) << "half open at " << chest.x;
        EXPECT_LT(glow, middleGlow / 4);
    }
    EXPECT_GT(opened.count(REWARD_DESCRIPTION, 100, 15, gold), 300);

    // A tap closes it; the campaign screen is undimmed; a relaunch the same day offers nothing.
    Screenshot closed;
    const fs::path closedData = launchedTwoDaysAgo("treasures-closed");
    play("treasures-closed", chosen + tap(320, {512, 338}), 380, closed, closedData);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_EQ(closed.count(MIDDLE_CHEST, 60, 30, chestWood), 0);
    EXPECT_GT(closed.count(BACK_TITLE, 80, 18, bright), 800);
    Screenshot again;
    play("treasures-again", enter, 240, again, closedData);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_EQ(again.count(MIDDLE_CHEST, 60, 30, chestWood), 0);
    EXPECT_EQ(again.count(CHOOSE_CHEST, 140, 14, bright), 0);
}

}  // namespace
