// Plays the shop, the inventory and the skills screens in a real window on a virtual display (Xvfb
// with Mesa's software renderer), reached from the main menu by scripted taps at the layouts'
// member positions, and probes what they show: the shop's chosen tab in colour and the others
// gray, a tapped cell's tinted border, another tab's cells; the inventory's equipped weapon, an
// empty slot's dim picture, a bought armour dragged onto its slot; the skills tree's connectors
// between dependent buttons only; a purchase and a skill upgrade paid once, with the new balance
// and the level badge shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ScreenshotProbe.h"
#include "platform/FileUtils.h"

namespace {

using screenshottest::Rgb;
using screenshottest::Screenshot;

// Design points (y up) of the shipped layouts in a 1024 x 768 window.
const engine::Vec2 MENU_CAMPAIGN{342, 330}, MENU_SHOP{282, 190};
const engine::Vec2 CHAPTER_ONE{512, 380};
const engine::Vec2 MAP_INVENTORY{512, 44}, MAP_SKILLS{880, 44}, MARKER_1_1{180, 250};
// "TabsHolder" at scale 1 (a 1024-point screen): tab i's picture at x = 128 (i + 1).
const engine::Vec2 TAB_MISC{128, 621}, TAB_ARMOR{256, 621};
const float TAB_STEP = 128;
// The row's first cells (184 wide, 15 points in from the view's left edge).
const engine::Vec2 SECOND_CELL{323, 420};
// The left edges of the cells' borders (white until selected; the icons stay clear of them).
const engine::Vec2 FIRST_BORDER{52, 420}, SECOND_BORDER{236, 420};
const engine::Vec2 SIXTH_BORDER{986, 420};
const engine::Vec2 FIRST_ICON{139, 443}, FIFTH_PRICE{835, 348};
const engine::Vec2 SHOP_BUY{697, 85}, DIALOG_ACCEPT{392, 244}, DIALOG_PAD{512, 450};
const engine::Vec2 COINS_AMOUNT{590, 735};
const engine::Vec2 SKILLS_UPGRADE{565, 45};
// The currency screen's first offer pad, where the shop shows its row.
const engine::Vec2 WELCOME_PAD{410, 330};
// The inventory's slot buttons.
const engine::Vec2 WEAPON_SLOT{90, 520}, ARMOR_SLOT{225, 520}, RING_SLOT{225, 390};
// The grid's first cell and the armour tab's first (cheapest) cell in the shop.
const engine::Vec2 GRID_FIRST{538, 582}, CHEAPEST_ARMOUR{139, 420};
// The witcher's tree, centred in "SkillsNode": column c, row r at (114 + 170 c, 553 - 125 r);
// the wall's column at x = 704.
const engine::Vec2 MARKSMAN{114, 553}, PIERCING{114, 428}, TIME{284, 553}, STONEWORK{454, 303},
    BULWARK{704, 553}, HAWKEYE{114, 303};
// The level badge on the icon's top right corner, clear of the icon's lower band.
const engine::Vec2 BADGE_OFFSET{36, 36};
const engine::Vec2 LOWER_BAND_OFFSET{0, -28};
// The icons carry no words; a skill that can be upgraded shows its glyph lit, one that cannot
// shows it dimmed by the gray tint.
const float GLYPH_HALF = 30;

bool coloured(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 40;
}
bool gray(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) <= 4 && c.r > 30;
}
bool white(Rgb c) {
    return c.r > 235 && c.g > 235 && c.b > 235;
}
// A glyph under the white tint of an available skill; the gray tint keeps it below this.
bool lit(Rgb c) {
    return c.r + c.g + c.b > 300;
}
bool potionRed(Rgb c) {
    return c.r > 180 && c.g < 140 && c.b < 150;
}
bool gemBlue(Rgb c) {
    return c.b > 160 && c.b > c.r + 80;
}
bool badgeBlue(Rgb c) {
    return c.b > 140 && c.b > c.r + 80 && c.g < 120;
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
    // Gives the player `coins` on top of the tutorials seen.
    void startWithCoins(int coins) {
        std::string settings = screenshottest::readFile(settings_);
        settings.insert(settings.rfind("</dict>"),
                        "\t<key>Coins</key>\n\t<real>" + std::to_string(coins) + "</real>\n");
        settings_ = dir_ / "rich-UserDefault.plist";
        std::ofstream(settings_) << settings;
    }
    double savedCoins(const std::string& name) const {
        const engine::VariantMap saved = engine::FileUtils::getInstance().getValueMapFromFile(
            (dir_ / (name + "-data") / "UserDefault.plist").string());
        const auto found = saved.find("Coins");
        return found == saved.end() ? -1 : found->second.asDouble();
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

    // "Armor": its tab in colour, "Misc" gray, and its own cells in the row.
    Screenshot armor;
    play("armor", "", toShop + tap(280, TAB_ARMOR), 330, armor);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(armor.count(TAB_ARMOR, 40, 30, coloured), 400);
    EXPECT_EQ(armor.count(TAB_MISC, 40, 30, coloured), 0);
    // Misc's first cell holds the red health potion and its row runs past the view; the five
    // armours end inside it, the last priced in gems.
    EXPECT_GT(shop.count(FIRST_ICON, 40, 40, potionRed), 500);
    EXPECT_EQ(armor.count(FIRST_ICON, 40, 40, potionRed), 0);
    EXPECT_GT(armor.count(FIFTH_PRICE, 30, 14, gemBlue), 100) << "the armour sold for gems";
    EXPECT_GT(shop.count(SIXTH_BORDER, 6, 100, white), 300);
    EXPECT_EQ(armor.count(SIXTH_BORDER, 6, 100, white), 0);
}

TEST_F(ScreensScreenshotTest, BuyingWithoutMoneyOpensTheCurrencyScreen) {
    Screenshot shot;
    play("buy-poor", "", tap(150, MENU_SHOP) + tap(280, SECOND_CELL) + tap(320, SHOP_BUY), 400, shot);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(shot.count(WELCOME_PAD, 60, 12, tan), 1000) << "the currency screen's offer";
    EXPECT_EQ(shot.count(SECOND_BORDER, 6, 100, selectedBorder), 0) << "the shop is covered";
}

TEST_F(ScreensScreenshotTest, BuyingAPotionChargesItsPriceOnceAndShowsTheNewBalance) {
    startWithCoins(5000);
    const std::string toDialog = tap(150, MENU_SHOP) + tap(280, SECOND_CELL) + tap(320, SHOP_BUY);
    Screenshot asked, bought;
    play("buy-asked", "", toDialog, 370, asked);
    if (HasFatalFailure() || IsSkipped()) return;
    // A second accept while the dialog hides must not pay again.
    play("buy-done", "", toDialog + tap(380, DIALOG_ACCEPT) + tap(384, DIALOG_ACCEPT), 440, bought);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(asked.count(DIALOG_PAD, 150, 20, [](Rgb c) { return c.r > 100 && c.r < 160 && c.b < 100; }),
              2000)
        << "the confirmation is up";
    EXPECT_EQ(savedCoins("buy-asked"), 5000);
    EXPECT_EQ(savedCoins("buy-done"), 5000 - 175) << "the large damage potion's price, once";
    int changed = 0;
    for (float y = COINS_AMOUNT.y - 14; y <= COINS_AMOUNT.y + 14; ++y)
        for (float x = COINS_AMOUNT.x - 50; x <= COINS_AMOUNT.x + 50; ++x) {
            const Rgb a = asked.at(x, y), b = bought.at(x, y);
            changed += white(a) != white(b) ? 1 : 0;
        }
    EXPECT_GT(changed, 100) << "the coins display shows the new amount";
    EXPECT_GT(bought.count(SECOND_BORDER, 6, 100, selectedBorder), 300) << "back on the shop, cell selected";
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

TEST_F(ScreensScreenshotTest, DraggingTheBoughtArmourOntoItsSlotEquipsIt) {
    startWithCoins(5000);
    // Buy the cheapest armour, go back to the menu, then through the campaign to the inventory.
    const std::string toInventory = tap(150, MENU_SHOP) + tap(280, TAB_ARMOR) + tap(310, CHEAPEST_ARMOUR) +
                                    tap(340, SHOP_BUY) + tap(400, DIALOG_ACCEPT) + tap(460, {110, 735}) +
                                    tap(560, MENU_CAMPAIGN) + tap(630, CHAPTER_ONE) + tap(800, MAP_INVENTORY);
    Screenshot before, after;
    play("armour-bought", "", toInventory, 900, before);
    if (HasFatalFailure() || IsSkipped()) return;
    const std::string drag =
        "frame 900 down 538 582\nframe 905 move 500 575\nframe 910 move 420 560\n"
        "frame 915 move 330 540\nframe 920 move 260 525\nframe 925 move 225 520\n"
        "frame 930 up 225 520\n";
    play("armour-worn", "", toInventory + drag, 1000, after);
    if (HasFatalFailure() || IsSkipped()) return;
    const auto warm = [](Rgb c) { return c.r > c.b + 30; };
    EXPECT_GT(before.count(GRID_FIRST, 25, 25, warm), 500) << "the armour in the grid";
    EXPECT_GT(before.count(ARMOR_SLOT, 30, 30, dimSlot), 300) << "\"Armor\" empty";
    EXPECT_EQ(after.count(GRID_FIRST, 25, 25, warm), 0) << "the armour left the grid";
    EXPECT_GT(after.count(ARMOR_SLOT, 30, 30, warm), 500) << "the armour in \"Armor\"";
    EXPECT_EQ(after.count(ARMOR_SLOT, 30, 30, dimSlot), 0);
    const std::string hero =
        screenshottest::readFile(dir_ / "armour-worn-data/Profiles/Default3/Witcher.plist");
    EXPECT_NE(hero.find("Equip/Armor/"), std::string::npos) << hero;
    const std::string store =
        screenshottest::readFile(dir_ / "armour-worn-data/Profiles/Default3/Inventory.plist");
    EXPECT_EQ(store.find("Equip/Armor/"), std::string::npos) << "one copy: " << store;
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

TEST_F(ScreensScreenshotTest, AnUpgradeShowsTheLevelBadgeAndPaysOnce) {
    startWithCoins(5000);
    const std::string toSkills = toMap() + tap(440, MAP_SKILLS);
    Screenshot before, after;
    play("skills-rich", "", toSkills, 560, before);
    if (HasFatalFailure() || IsSkipped()) return;
    play("skills-upgraded", "", toSkills + tap(540, MARKSMAN) + tap(570, SKILLS_UPGRADE), 640, after);
    if (HasFatalFailure() || IsSkipped()) return;
    // "Piercing" needs level 1 of "Marksman"; "Marksman" and "Time" need nothing.
    EXPECT_GT(before.count(MARKSMAN, GLYPH_HALF, GLYPH_HALF, lit), 150) << "Marksman can be upgraded";
    EXPECT_EQ(before.count(PIERCING, GLYPH_HALF, GLYPH_HALF, lit), 0) << "Piercing cannot yet";
    EXPECT_EQ(before.count(MARKSMAN + BADGE_OFFSET, 14, 14, badgeBlue), 0) << "Marksman at level 0";
    EXPECT_GT(before.count(TIME + BADGE_OFFSET, 14, 14, badgeBlue), 150) << "the starting skill's badge";
    EXPECT_EQ(before.count(TIME + LOWER_BAND_OFFSET, 30, 6, badgeBlue), 0) << "the badge keeps to its corner";

    EXPECT_GT(after.count(MARKSMAN + BADGE_OFFSET, 14, 14, badgeBlue), 150) << "the badge \"1\"";
    EXPECT_EQ(after.count(MARKSMAN + LOWER_BAND_OFFSET, 30, 6, badgeBlue), 0)
        << "the badge keeps to its corner";
    EXPECT_GT(after.count(PIERCING, GLYPH_HALF, GLYPH_HALF, lit), 150) << "Piercing now open";
    EXPECT_EQ(after.count(HAWKEYE, GLYPH_HALF, GLYPH_HALF, lit), 0);
    // The selection frame rings the selected button (96 points) just outside its cell, no wider.
    EXPECT_GT(after.count(MARKSMAN + engine::Vec2(-52, 0), 3, 30, white), 60) << "the frame's left side";
    EXPECT_EQ(after.count(MARKSMAN + engine::Vec2(-75, 0), 12, 40, white), 0) << "nothing further out";
    EXPECT_EQ(after.count(MARKSMAN + engine::Vec2(0, 85), 40, 12, white), 0) << "nor above";
    EXPECT_LT(savedCoins("skills-upgraded"), 5000);
    EXPECT_GE(savedCoins("skills-upgraded"), 0);
}

TEST_F(ScreensScreenshotTest, BackOnTheSkillsScreenReturnsToTheCampaign) {
    Screenshot shot;
    play("skills-back", "", toMap() + tap(440, MAP_SKILLS) + tap(540, {110, 735}), 640, shot);
    if (HasFatalFailure() || IsSkipped()) return;
    const auto activeRed = [](Rgb c) { return c.r > c.g + 80 && c.r > c.b + 80; };
    EXPECT_GT(shot.count(MARKER_1_1, 18, 18, activeRed), 300) << "the first level's marker";
    EXPECT_EQ(shot.count(MARKSMAN + LOWER_BAND_OFFSET, 30, 6, connectorGold), 0);
    EXPECT_EQ(shot.count((MARKSMAN + PIERCING) * 0.5f, 8, 10, connectorGold), 0) << "no tree left";
}

}  // namespace
