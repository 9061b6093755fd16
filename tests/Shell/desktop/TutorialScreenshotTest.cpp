// Plays the wall tutorial of the first level in a real window on a virtual display (Xvfb with
// Mesa's software renderer) by scripted taps and keys, and probes the pixels of what it shows.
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

class TutorialScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        program_ = fs::path(WW_BINARY_DIR) / "wallwarden";
        if (!fs::exists(program_)) GTEST_SKIP() << "the wallwarden program is not built in " << WW_BINARY_DIR;
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP()
                << "xvfb-run is not installed (Debian: xvfb xauth libgl1-mesa-dri); ./test installs it";
        dir_ = fs::path(WW_BINARY_DIR) / "test-data" / "tutorial-screenshot";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (std::system(
                ("xvfb-run -a -s '-screen 0 1280x800x24' true >'" + (dir_ / "xvfb.log").string() + "' 2>&1")
                    .c_str()) != 0)
            GTEST_SKIP() << "Xvfb cannot start here: " << readFile(dir_ / "xvfb.log");
    }
    // Runs the first level with the dev keys for a player who has done the control tutorial.
    void play(const std::string& name, const std::string& script, int frames, Screenshot& shot) {
        const fs::path data = dir_ / (name + "-data");
        fs::create_directories(data);
        std::ofstream(data / "UserDefault.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
               "\t<key>TutorialControl</key>\n\t<true/>\n</dict>\n</plist>\n";
        const fs::path scriptFile = dir_ / (name + ".script");
        std::ofstream(scriptFile) << script;
        const std::string png = (dir_ / (name + ".png")).string(), log = (dir_ / (name + ".log")).string();
        const std::string command =
            "cd '" WW_SOURCE_DIR
            "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
            "xvfb-run -a -s '-screen 0 1280x800x24' '" +
            program_.string() +
            "' --window 1024x768 --seed 1 --fixed-dt 0.0166667 --level 1-1 --dev --frames " +
            std::to_string(frames) + " --script '" + scriptFile.string() + "' --screenshot '" + png +
            "' --data-dir '" + data.string() + "' >'" + log + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << readFile(log);
        if (readFile(log).find("built without SDL2") != std::string::npos)
            GTEST_SKIP() << "built without SDL2";
        EXPECT_EQ(readFile(log).find("E/assert"), std::string::npos) << readFile(log);
        ASSERT_TRUE(shot.load(png)) << readFile(log);
        ASSERT_EQ(shot.width(), 1024);
        ASSERT_EQ(shot.height(), 768);
    }
    static std::string at(int frame, const char* what, engine::Vec2 point) {
        return "frame " + std::to_string(frame) + " " + what + " " +
               std::to_string(static_cast<int>(point.x)) + " " + std::to_string(static_cast<int>(point.y)) +
               "\n";
    }

    fs::path program_, dir_;
};

TEST_F(TutorialScreenshotTest, TheHurtWallShowsItsHealButtonThenTheRunesAndTheRepairEndsIt) {
    // W hits wall part 0 once the battle runs: the indicator on its heal button and the hint.
    const std::string hit = "frame 300 key W\n";
    Screenshot indicator;
    play("indicator", hit, 380, indicator);
    EXPECT_GT(indicator.count(HEAL_BUTTON_0, 40, 40, yellow), 1000);
    EXPECT_GT(indicator.count(WALL_HINT, 200, 40, bright), 1000);

    // A tap on the indicator opens the runes with the dialog hint beside them.
    const std::string opened = hit + at(340, "tap", HEAL_BUTTON_0);
    Screenshot runes;
    play("runes", opened, 400, runes);
    EXPECT_EQ(runes.count(HEAL_BUTTON_0, 40, 40, yellow), 0);
    EXPECT_GT(runes.count(DIALOG_PANEL, 40, 40, bluish), 2000);
    EXPECT_GT(runes.count(DIALOG_HINT, 95, 110, bright), 1000);

    // One stroke over all six runes repairs the wall: the hint fades and the battle goes on.
    std::string swipe = opened + at(380, "down", PANEL_CORNER);
    int frame = 382;
    for (const engine::Vec2& rune : RUNES) swipe += at(frame += 2, "move", rune);
    swipe += at(frame + 2, "up", PANEL_CORNER);
    Screenshot repaired;
    play("repaired", swipe, 450, repaired);
    EXPECT_EQ(repaired.count(DIALOG_HINT, 95, 110, bright), 0);
    EXPECT_EQ(repaired.count(DIALOG_PANEL, 40, 40, bluish), 0);
}

}  // namespace
