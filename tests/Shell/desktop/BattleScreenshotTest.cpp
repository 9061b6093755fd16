// Plays the first level with the autoplay player in a real window on a virtual display (Xvfb with
// Mesa's software renderer), once per hero, and probes a picture taken ten seconds into the
// battle: the cave floor, the wall, the hero behind it, monsters on the field, the spell buttons.
// Later levels are fought on the forest and the cemetery: each shows its own ground and sky.
#include <gtest/gtest.h>

#include <string>

#include "ScreenshotProbe.h"
#include "support/TestNames.h"

namespace {

using screenshottest::near;
using screenshottest::Rgb;
using screenshottest::Screenshot;

// Design points of the battle scene in a 1024 x 768 window (y up).
// Open ground right of the wall; monsters and blasts may cover some of it, so several places.
const engine::Vec2 FLOOR_PROBES[] = {{600, 300}, {450, 150}, {800, 300}};
const engine::Vec2 WALL{250, 350};   // the middle wall parts
const engine::Vec2 HERO{65, 330};    // the column left of the wall the hero walks up and down
const engine::Vec2 FIELD{680, 300};  // the whole field right of the wall
const engine::Vec2 SPELL_BUTTONS[] = {{952, 70}, {860, 70}};  // the two rightmost buttons
const Rgb CAVE_FLOOR{106, 94, 85};
constexpr int BATTLE_FRAMES = 600;  // ten seconds at 60 frames a second, the first monsters in

bool dark(Rgb c) {
    return c.r < 55 && c.g < 55 && c.b < 55;
}
// The wall's stones are grey; the floor is a warmer brown.
bool stoneGrey(Rgb c) {
    return std::abs(c.r - c.b) < 14 && c.r > 70 && c.r < 200;
}
// The monsters of the first level have green skin.
bool monsterGreen(Rgb c) {
    return c.g > c.r + 25 && c.g > c.b + 10;
}
bool leather(Rgb c) {
    return c.r > c.b + 30 && c.r < 100 && c.g < 100;
}
bool gnomeRed(Rgb c) {
    return c.r > c.g + 60;
}
bool wizardBlue(Rgb c) {
    return c.b > c.r + 30;
}

struct HeroLook {
    const char* hero;
    bool (*colour)(Rgb);
    int leastPixels;  // of the hero's own colour around where he stands
};

const HeroLook HERO_LOOKS[] = {
    {"Witcher", leather, 60},
    {"Gnome", gnomeRed, 300},
    {"Wizard", wizardBlue, 600},
};

class BattleScreenshotTest : public screenshottest::ScriptedRunTest,
                             public testing::WithParamInterface<HeroLook> {
protected:
    void SetUp() override {
        prepare(std::string("battle-screenshot-") + GetParam().hero);
        seed_ = 3;
        // A player who has seen the tutorials: their overlays would hold the battle.
        settings_ = WW_SOURCE_DIR "/tests/fixtures/scripts/tutorials_done/UserDefault.plist";
        rejectDataErrors_ = true;
    }
    void playBattle(Screenshot& shot) {
        play("battle",
             {.options = std::string("--level 1-1 --autoplay --hero ") + GetParam().hero,
              .frames = BATTLE_FRAMES},
             shot);
    }
};

TEST_P(BattleScreenshotTest, ShowsFieldWallHeroMonstersAndSpellButtons) {
    const HeroLook& look = GetParam();
    Screenshot shot;
    playBattle(shot);
    if (HasFatalFailure() || IsSkipped()) return;

    // Stones and their dark joints on the wall; none on open floor.
    EXPECT_GT(shot.count(WALL, 40, 100, stoneGrey), 300);
    EXPECT_GT(shot.count(WALL, 40, 100, dark), 300);
    int openFloors = 0;
    for (const engine::Vec2& floor : FLOOR_PROBES)
        openFloors += near(shot.at(floor.x, floor.y), CAVE_FLOOR, 12) &&
                      shot.count(floor, 20, 40, stoneGrey) < 10 && shot.count(floor, 20, 40, dark) < 10;
    EXPECT_GT(openFloors, 0) << "no open floor right of the wall";

    // The hero, drawn by his own skeleton in his own colours.
    EXPECT_GT(shot.count(HERO, 40, 290, look.colour), look.leastPixels);

    // At least one monster walks the field.
    EXPECT_GT(shot.count(FIELD, 330, 290, monsterGreen), 300);

    // The spell buttons: dark round faces with the spells' icons.
    for (const engine::Vec2& button : SPELL_BUTTONS) {
        SCOPED_TRACE(testing::Message() << "spell button at " << button.x);
        EXPECT_GT(shot.count(button, 36, 36, dark), 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Battle, BattleScreenshotTest, testing::ValuesIn(HERO_LOOKS),
                         [](const auto& info) { return testsupport::testNameOf(info.param.hero); });

bool grassGreen(Rgb c) {
    return c.g > c.r + 25 && c.g > c.b + 40;
}
// The cemetery's trodden earth: olive grey, never the cave's warmer brown.
bool graveEarth(Rgb c) {
    return c.r > 45 && c.r < 100 && std::abs(c.r - c.g) < 10 && c.b < c.g - 5;
}
bool skyBlue(Rgb c) {
    return c.b > c.r + 40 && c.b > 150;
}
bool moonlight(Rgb c) {
    return c.r > 220 && c.g > 220 && c.b > 170;
}

struct FieldLook {
    const char* level;
    const char* field;
    bool (*ground)(Rgb);
    engine::Vec2 skyProbe;  // a patch of the background above the ground
    bool (*sky)(Rgb);
};

const FieldLook FIELD_LOOKS[] = {
    {"1-4", "Forest", grassGreen, {600, 740}, skyBlue},
    {"1-7", "Cemetery", graveEarth, {819, 699}, moonlight},
};

class BattleFieldScreenshotTest : public screenshottest::ScriptedRunTest,
                                  public testing::WithParamInterface<FieldLook> {
protected:
    void SetUp() override {
        prepare(std::string("battle-field-screenshot-") + GetParam().field);
        seed_ = 3;
        settings_ = WW_SOURCE_DIR "/tests/fixtures/scripts/tutorials_done/UserDefault.plist";
        rejectDataErrors_ = true;
    }
};

// Most of the field right of the wall is the level's own ground, under its own sky.
TEST_P(BattleFieldScreenshotTest, ShowsItsOwnGroundAndSky) {
    const FieldLook& look = GetParam();
    Screenshot shot;
    play("battle", {.options = std::string("--level ") + look.level + " --autoplay", .frames = BATTLE_FRAMES},
         shot);
    if (HasFatalFailure() || IsSkipped()) return;
    const int fieldPixels = 661 * 581;
    EXPECT_GT(shot.count(FIELD, 330, 290, look.ground), fieldPixels / 2);
    EXPECT_LT(shot.count(FIELD, 330, 290, grassGreen) + shot.count(FIELD, 330, 290, graveEarth),
              fieldPixels * 19 / 20)
        << "only one field's ground at a time";
    EXPECT_GT(shot.count(look.skyProbe, 20, 15, look.sky), 300);
}

INSTANTIATE_TEST_SUITE_P(Battle, BattleFieldScreenshotTest, testing::ValuesIn(FIELD_LOOKS),
                         [](const auto& info) { return testsupport::testNameOf(info.param.field); });

}  // namespace
