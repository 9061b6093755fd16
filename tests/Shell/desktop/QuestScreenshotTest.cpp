// Plays a story quest by name (--quest) in a real window on a virtual display (Xvfb with Mesa's
// software renderer) by scripted taps, and probes the pixels of what it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScreenshotProbe.h"

namespace {

namespace fs = std::filesystem;
using screenshottest::near;
using screenshottest::readFile;
using screenshottest::Rgb;
using screenshottest::Screenshot;

// Design points of the shipped quest layouts in a 1024 x 768 window (y up).
const engine::Vec2 CAPTAIN_FACE{170, 490}, SCOUT_FACE{850, 490};
const engine::Vec2 PANEL{512, 60};
const engine::Vec2 LEFT_ANSWER{352, 150}, LEFT_ANSWER_FACE{230, 150}, RIGHT_ANSWER_FACE{550, 150};
const engine::Vec2 SPEECH{512, 150};
const engine::Vec2 ANYWHERE{512, 600};
const Rgb ANSWER_GREEN{101, 143, 90};
const Rgb PANEL_CREAM{225, 206, 164};

bool greenish(Rgb c) {
    return c.g > c.r + 30;
}
bool dark(Rgb c) {
    return c.r + c.g + c.b < 150;
}

class QuestScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        program_ = fs::path(WW_BINARY_DIR) / "wallwarden";
        if (!fs::exists(program_)) GTEST_SKIP() << "the wallwarden program is not built in " << WW_BINARY_DIR;
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP()
                << "xvfb-run is not installed (Debian: xvfb xauth libgl1-mesa-dri); ./test installs it";
        dir_ = fs::path(WW_BINARY_DIR) / "test-data" / "quest-screenshot";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (std::system(
                ("xvfb-run -a -s '-screen 0 1280x800x24' true >'" + (dir_ / "xvfb.log").string() + "' 2>&1")
                    .c_str()) != 0)
            GTEST_SKIP() << "Xvfb cannot start here: " << readFile(dir_ / "xvfb.log");
    }
    // Runs a fresh game playing the quest with `script` for `frames` frames; loads its last picture.
    void play(const std::string& name, const std::string& script, int frames, Screenshot& shot) {
        const fs::path scriptFile = dir_ / (name + ".script");
        std::ofstream(scriptFile) << script;
        const std::string png = (dir_ / (name + ".png")).string(), log = (dir_ / (name + ".log")).string();
        const std::string command =
            "cd '" WW_SOURCE_DIR
            "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
            "xvfb-run -a -s '-screen 0 1280x800x24' '" +
            program_.string() +
            "' --window 1024x768 --seed 1 --fixed-dt 0.0166667 --quest Ch1_Scout --frames " +
            std::to_string(frames) + " --script '" + scriptFile.string() + "' --screenshot '" + png +
            "' --data-dir '" + (dir_ / (name + "-data")).string() + "' >'" + log + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << readFile(log);
        if (readFile(log).find("built without SDL2") != std::string::npos)
            GTEST_SKIP() << "built without SDL2";
        EXPECT_EQ(readFile(log).find("E/assert"), std::string::npos) << readFile(log);
        ASSERT_TRUE(shot.load(png)) << readFile(log);
        ASSERT_EQ(shot.width(), 1024);
        ASSERT_EQ(shot.height(), 768);
    }
    static std::string tap(int frame, engine::Vec2 at) {
        return "frame " + std::to_string(frame) + " tap " + std::to_string(static_cast<int>(at.x)) + " " +
               std::to_string(static_cast<int>(at.y)) + "\n";
    }

    fs::path program_, dir_;
};

TEST_F(QuestScreenshotTest, TheScoutAsksForADecisionAndTheAnswerPlaysItsBranch) {
    // The launch is done well before frame 300; two taps move through the two waiting lines.
    const std::string toDecision = tap(300, ANYWHERE) + tap(340, ANYWHERE);
    Screenshot decision;
    play("decision", toDecision, 420, decision);
    EXPECT_TRUE(near(decision.at(CAPTAIN_FACE.x, CAPTAIN_FACE.y), {211, 171, 141}, 12));
    EXPECT_TRUE(near(decision.at(SCOUT_FACE.x, SCOUT_FACE.y), {198, 151, 119}, 12));
    EXPECT_TRUE(near(decision.at(PANEL.x, PANEL.y), PANEL_CREAM, 12));
    EXPECT_TRUE(near(decision.at(LEFT_ANSWER_FACE.x, LEFT_ANSWER_FACE.y), ANSWER_GREEN, 16));
    EXPECT_TRUE(near(decision.at(RIGHT_ANSWER_FACE.x, RIGHT_ANSWER_FACE.y), ANSWER_GREEN, 16));
    EXPECT_GT(decision.count(SPEECH, 300, 40, greenish), 10000) << "both answers";

    // "Let him go": the answers go and the branch's line is typed in the speech area.
    Screenshot branch;
    play("branch", toDecision + tap(380, LEFT_ANSWER), 460, branch);
    EXPECT_EQ(branch.count(SPEECH, 300, 30, greenish), 0);
    EXPECT_GT(branch.count({512, 200}, 400, 30, dark), 500) << "the branch's text";
}

}  // namespace
