// Plays the shop, the inventory and the skills screens in a real window on a virtual display (Xvfb
// with Mesa's software renderer), reached from the main menu by scripted taps at the layouts'
// member positions, and probes what they show: the shop's chosen tab in colour and the others
// gray, a tapped cell's tinted border, another tab's cells; the inventory's equipped weapon and an
// empty slot's dim picture; the skills tree's connectors between dependent buttons only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ScreenshotProbe.h"

namespace {

using screenshottest::Rgb;
using screenshottest::Screenshot;

// Design points (y up) of the shipped layouts in a 1024 x 768 window.
const engine::Vec2 MENU_CAMPAIGN{342, 330}, MENU_SHOP{282, 190};
const engine::Vec2 CHAPTER_ONE{512, 380};
const engine::Vec2 MAP_INVENTORY{512, 44}, MAP_SKILLS{880, 44};
// "TabsHolder" at scale 1 (a 1024-point screen): tab i's picture at x = 128 (i + 1).
const engine::Vec2 TAB_MISC{128, 621}, TAB_ARMOR{256, 621};
const float TAB_STEP = 128;
// The row's first cells (184 wide, 15 points in from the view's left edge).
const engine::Vec2 SECOND_CELL{323, 420};
// The left edges of the cells' borders (white until selected; the icons stay clear of them).
const engine::Vec2 FIRST_BORDER{52, 420}, SECOND_BORDER{236, 420};
const engine::Vec2 SHOP_BUY{697, 85};
// The currency screen's first offer pad, where the shop shows its row.
const engine::Vec2 WELCOME_PAD{410, 330};
// The inventory's slot buttons.
const engine::Vec2 WEAPON_SLOT{90, 520}, ARMOR_SLOT{225, 520}, RING_SLOT{225, 390};
// The witcher's tree, centred in "SkillsNode": column c, row r at (114 + 170 c, 553 - 125 r);
// the wall's column at x = 704.
const engine::Vec2 MARKSMAN{114, 553}, PIERCING{114, 428}, TIME{284, 553}, STONEWORK{454, 303},
    BULWARK{704, 553};

bool coloured(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 40;
}
bool gray(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) <= 4 && c.r > 30;
}
bool white(Rgb c) {
    return c.r > 235 && c.g > 235 && c.b > 235;
}
bool tan(Rgb c) {
    return c.r > 180 && c.g > 160 && c.b > 110 && c.b < 200 && c.r > c.b + 25;
}
// The bolt a crossbow shows: its dark shaft and warm tip (the cells behind are bluish).
bool bolt(Rgb c) {
    return c.r >= c.b;
}
// An empty slot's dim picture.
bool dimSlot(Rgb c) {
    return c.r > 110 && c.r < 160 && std::abs(c.r - c.b) < 10 && std::abs(c.r - c.g) < 6;
}
bool connectorGold(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 120;
}
bool selectedBorder(Rgb c) {
    return c.r > 200 && c.g > 90 && c.g < 160 && c.b > 70 && c.b < 140;
}

class ScreensScreenshotTest : public screenshottest::ScriptedRunTest {
protected:
    void SetUp() override {
        settings_ = WW_SOURCE_DIR "/tests/fixtures/scripts/tutorials_done/UserDefault.plist";
        prepare(std::string("screens-screenshot-") +
                testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // The main menu's Campaign button, then the first chapter: the map takes taps from frame 440.
    static std::string toMap() { return tap(150, MENU_CAMPAIGN) + tap(220, CHAPTER_ONE); }
};

TEST_F(ScreensScreenshotTest, TheShopShowsItsChosenTabInColourAndTintsATappedCell) {
    const std::string toShop = tap(150, MENU_SHOP);
    Screenshot shop;
    play("shop", "", toShop + tap(280, SECOND_CELL), 330, shop);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(shop.count(TAB_MISC, 40, 30, coloured), 400) << "\"Misc\" in colour";
    for (int i = 1; i < 7; ++i) {
        const engine::Vec2 tab = TAB_MISC + engine::Vec2(TAB_STEP * i, 0);
        EXPECT_EQ(shop.count(tab, 40, 30, coloured), 0) << "tab " << i << " gray";
        EXPECT_GT(shop.count(tab, 40, 30, gray), 400) << "tab " << i << " drawn";
    }
    EXPECT_GT(shop.count(SECOND_BORDER, 6, 100, selectedBorder), 300) << "the tapped cell's border";
    EXPECT_EQ(shop.count(SECOND_BORDER, 6, 100, white), 0);
    EXPECT_EQ(shop.count(FIRST_BORDER, 6, 100, selectedBorder), 0) << "the other cell's border";
    EXPECT_GT(shop.count(FIRST_BORDER, 6, 100, white), 300);

    // "Armor": its tab in colour, "Misc" gray, and other pictures in the row.
    Screenshot armor;
    play("armor", "", toShop + tap(280, TAB_ARMOR), 330, armor);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(armor.count(TAB_ARMOR, 40, 30, coloured), 400);
    EXPECT_EQ(armor.count(TAB_MISC, 40, 30, coloured), 0);
}

TEST_F(ScreensScreenshotTest, BuyingWithoutMoneyOpensTheCurrencyScreen) {
    Screenshot shot;
    play("buy-poor", "", tap(150, MENU_SHOP) + tap(280, SECOND_CELL) + tap(320, SHOP_BUY), 400, shot);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(shot.count(WELCOME_PAD, 60, 12, tan), 1000) << "the currency screen's offer";
    EXPECT_EQ(shot.count(SECOND_BORDER, 6, 100, selectedBorder), 0) << "the shop is covered";
}

TEST_F(ScreensScreenshotTest, TheInventoryShowsTheEquippedWeaponAndEmptySlotsDim) {
    Screenshot shot;
    play("inventory", "", toMap() + tap(440, MAP_INVENTORY), 560, shot);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(shot.count(WEAPON_SLOT, 30, 6, bolt), 60) << "the crossbow's bolt in \"Weapon\"";
    EXPECT_EQ(shot.count(WEAPON_SLOT, 30, 6, dimSlot), 0);
    for (const engine::Vec2& empty : {ARMOR_SLOT, RING_SLOT}) {
        EXPECT_GT(shot.count(empty, 30, 30, dimSlot), 300)
            << "the dim picture at " << empty.x << ", " << empty.y;
        EXPECT_EQ(shot.count(empty, 30, 30, bolt), 0);
    }
}

TEST_F(ScreensScreenshotTest, TheSkillsTreeJoinsOnlyDependentButtons) {
    Screenshot shot;
    play("skills", "", toMap() + tap(440, MAP_SKILLS), 560, shot);
    if (HasFatalFailure() || IsSkipped()) return;
    // "Piercing" needs "Marksman"; "Bulwark" (the wall's) needs "Stonework"; nothing joins
    // "Marksman" and "Time".
    EXPECT_GT(shot.count((MARKSMAN + PIERCING) * 0.5f, 8, 10, connectorGold), 40) << "Marksman - Piercing";
    EXPECT_GT(shot.count((STONEWORK + BULWARK) * 0.5f, 15, 15, connectorGold), 20) << "Stonework - Bulwark";
    EXPECT_EQ(shot.count((MARKSMAN + TIME) * 0.5f, 20, 20, connectorGold), 0) << "Marksman - Time";
    // Without money no skill can be upgraded: every button gray.
    EXPECT_EQ(shot.count(MARKSMAN, 40, 40, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 0);
}

}  // namespace
