// Plays the first level with the wizard in a real window on a virtual display (Xvfb with Mesa's
// software renderer): the spell his starting skill grants sits on a battle button, and scripted
// taps on the button and on the ground cast it.
#include <gtest/gtest.h>

#include <string>

#include "ScreenshotProbe.h"

namespace {

using screenshottest::Rgb;
using screenshottest::Screenshot;

// The third spell button of the "GameScene" layout (75 % of the width, 70 up) in a 1024 x 768
// window: the wizard's "FastAccess" puts there the meteor his skill "Wizard/Starfall" grants.
const engine::Vec2 SKILL_SPELL_BUTTON{768, 70};
const engine::Vec2 GROUND{600, 300};
// The meteor's level-1 recharge (18 s) has run by then; the cast and the shade's growth follow.
constexpr double CHARGED_SECONDS = 21.6;
constexpr double TAP_SECONDS = 21.7, AIM_SECONDS = 21.95, CAST_SHOT_SECONDS = 24.0;

// The meteor icon's orange, bright while charged and darkened by the charge shade.
bool meteorOrange(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 120;
}

class SkillSpellScreenshotTest : public screenshottest::ScriptedRunTest {
protected:
    void SetUp() override {
        prepare("skill-spell-screenshot");
        // A player who has seen the tutorials: their overlays would hold the battle.
        settings_ = WW_SOURCE_DIR "/tests/fixtures/scripts/tutorials_done/UserDefault.plist";
        rejectDataErrors_ = true;
    }
    // A fresh wizard battle on 1-1 for `seconds` of game time in steps of `dt`, with `script`.
    void play(const std::string& name, double seconds, double dt, const std::string& script,
              Screenshot& shot) {
        ScriptedRunTest::play(name,
                              {.options = "--level 1-1 --hero Wizard",
                               .script = script,
                               .frames = static_cast<int>(seconds / dt + 0.5),
                               .frameTime = std::to_string(dt)},
                              shot);
    }
    int iconPixels(const Screenshot& shot) const {
        return shot.count(SKILL_SPELL_BUTTON, 30, 30, meteorOrange);
    }
    static std::string tapAt(double seconds, engine::Vec2 at) {
        return "time " + std::to_string(seconds) + " tap " + std::to_string(static_cast<int>(at.x)) + " " +
               std::to_string(static_cast<int>(at.y)) + "\n";
    }
};

TEST_F(SkillSpellScreenshotTest, TheSkillGrantedSpellSitsOnAButtonAndCasts) {
    // Two seconds in: the icon under the shade of its first charge.
    Screenshot early;
    play("early", 2.0, 1.0 / 60, "", early);
    if (HasFatalFailure() || IsSkipped()) return;
    const int shaded = iconPixels(early);
    EXPECT_GT(shaded, 30);

    // Charged, the icon shows whole; steps of 0.05 s keep the long runs short.
    Screenshot charged;
    play("charged", CHARGED_SECONDS, 0.05, "", charged);
    if (HasFatalFailure()) return;
    const int whole = iconPixels(charged);
    EXPECT_GT(whole, 2 * shaded);

    // A tap on the button, one on the ground: the meteor is cast and the shade is back.
    Screenshot cast;
    play("cast", CAST_SHOT_SECONDS, 0.05, tapAt(TAP_SECONDS, SKILL_SPELL_BUTTON) + tapAt(AIM_SECONDS, GROUND),
         cast);
    if (HasFatalFailure()) return;
    EXPECT_NE(lastLog_.find("use_spell/Meteor"), std::string::npos) << lastLog_;
    EXPECT_LT(iconPixels(cast), whole / 2);
}

}  // namespace
