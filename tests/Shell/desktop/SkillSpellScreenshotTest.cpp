// Plays the first level with the wizard in a real window on a virtual display (Xvfb with Mesa's
// software renderer): the spell his starting skill grants sits on a battle button, and scripted
// taps on the button and on the ground cast it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScreenshotProbe.h"

namespace {

namespace fs = std::filesystem;
using screenshottest::readFile;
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

class SkillSpellScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        program_ = fs::path(WW_BINARY_DIR) / "wallwarden";
        if (!fs::exists(program_)) GTEST_SKIP() << "the wallwarden program is not built in " << WW_BINARY_DIR;
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP()
                << "xvfb-run is not installed (Debian: xvfb xauth libgl1-mesa-dri); ./test installs it";
        dir_ = fs::path(WW_BINARY_DIR) / "test-data" / "skill-spell-screenshot";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (std::system(
                ("xvfb-run -a -s '-screen 0 1280x800x24' true >'" + (dir_ / "xvfb.log").string() + "' 2>&1")
                    .c_str()) != 0)
            GTEST_SKIP() << "Xvfb cannot start here: " << readFile(dir_ / "xvfb.log");
    }
    // A fresh wizard battle on 1-1 for `seconds` of game time in steps of `dt`, with `script`.
    void play(const std::string& name, double seconds, double dt, const std::string& script,
              Screenshot& shot) {
        std::string scriptOption;
        if (!script.empty()) {
            const fs::path scriptFile = dir_ / (name + ".script");
            std::ofstream(scriptFile) << script;
            scriptOption = " --script '" + scriptFile.string() + "'";
        }
        const std::string png = (dir_ / (name + ".png")).string(), log = (dir_ / (name + ".log")).string();
        // A player who has seen the tutorials: their overlays would hold the battle.
        const fs::path data = dir_ / (name + "-data");
        fs::create_directories(data);
        fs::copy_file(WW_SOURCE_DIR "/tests/fixtures/scripts/tutorials_done/UserDefault.plist",
                      data / "UserDefault.plist", fs::copy_options::overwrite_existing);
        const int frames = static_cast<int>(seconds / dt + 0.5);
        const std::string command = "cd '" WW_SOURCE_DIR
                                    "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                                    "xvfb-run -a -s '-screen 0 1280x800x24' '" +
                                    program_.string() + "' --window 1024x768 --seed 1 --fixed-dt " +
                                    std::to_string(dt) + " --frames " + std::to_string(frames) +
                                    " --level 1-1 --hero Wizard" + scriptOption + " --screenshot '" + png +
                                    "' --data-dir '" + data.string() + "' >'" + log + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << readFile(log);
        if (readFile(log).find("built without SDL2") != std::string::npos)
            GTEST_SKIP() << "built without SDL2";
        EXPECT_EQ(readFile(log).find("E/assert"), std::string::npos) << readFile(log);
        ASSERT_TRUE(shot.load(png)) << readFile(log);
        ASSERT_EQ(shot.width(), 1024);
        ASSERT_EQ(shot.height(), 768);
        log_ = readFile(log);
    }
    int iconPixels(const Screenshot& shot) const {
        return shot.count(SKILL_SPELL_BUTTON, 30, 30, meteorOrange);
    }
    static std::string tapAt(double seconds, engine::Vec2 at) {
        return "time " + std::to_string(seconds) + " tap " + std::to_string(static_cast<int>(at.x)) + " " +
               std::to_string(static_cast<int>(at.y)) + "\n";
    }

    fs::path program_, dir_;
    std::string log_;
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
    EXPECT_NE(log_.find("use_spell/Meteor"), std::string::npos) << log_;
    EXPECT_LT(iconPixels(cast), whole / 2);
}

}  // namespace
