// Renders the shell's test scene in a real window on a virtual display (Xvfb with Mesa's software
// renderer) and checks pixels that only a correct renderer gets right.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScreenshotProbe.h"
#include "core/TestScene.h"

namespace {

namespace fs = std::filesystem;
using shell::TestScene;

using screenshottest::readFile;
using screenshottest::Rgb;
using screenshottest::Screenshot;

// This scene's colours are exact: a tighter tolerance than the game screens need.
testing::AssertionResult closeTo(Rgb actual, Rgb expected, int tolerance = 6) {
    return screenshottest::near(actual, expected, tolerance);
}

const Rgb BACKGROUND{TestScene::BACKGROUND.r, TestScene::BACKGROUND.g, TestScene::BACKGROUND.b};

class TestSceneScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        const fs::path program = fs::path(WW_BINARY_DIR) / "wallwarden";
        if (!fs::exists(program)) GTEST_SKIP() << "the wallwarden program is not built in " << WW_BINARY_DIR;
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
            GTEST_SKIP()
                << "xvfb-run is not installed (Debian: xvfb xauth libgl1-mesa-dri); ./test installs it";
        }
        dir_ = fs::path(WW_BINARY_DIR) / "test-data" / "screenshot";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string xvfb = "xvfb-run -a -s '-screen 0 1280x800x24' ";
        if (std::system((xvfb + "true >'" + (dir_ / "xvfb.log").string() + "' 2>&1").c_str()) != 0) {
            GTEST_SKIP() << "Xvfb cannot start here: " << readFile(dir_ / "xvfb.log");
        }
        png_ = (dir_ / "test-scene.png").string();
        log_ = (dir_ / "run.log").string();
        // Under the sanitizers, leak checking is off for the window program only: D-Bus (through
        // SDL) and the GL driver keep a few allocations until exit, and they are not ours. The
        // in-process tests check our own code for leaks.
        const std::string command =
            "cd '" WW_SOURCE_DIR "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
            xvfb + "'" + program.string() +
            "' --test-scene --window 1024x768 --frames 6 --fixed-dt 0.05 --screenshot '" + png_ +
            "' --data-dir '" + (dir_ / "data").string() + "' >'" + log_ + "' 2>&1";
        exitCode_ = std::system(command.c_str());
        if (readFile(log_).find("built without SDL2") != std::string::npos) {
            GTEST_SKIP() << "wallwarden was built without SDL2";
        }
    }

    fs::path dir_;
    std::string png_, log_;
    int exitCode_ = -1;
};

TEST_F(TestSceneScreenshotTest, TheRendererDrawsEveryKindOfNodeCorrectly) {
    ASSERT_EQ(exitCode_, 0) << readFile(log_);
    Screenshot shot;
    ASSERT_TRUE(shot.load(png_)) << readFile(log_);
    ASSERT_EQ(shot.width(), 1024);
    ASSERT_EQ(shot.height(), 768);

    EXPECT_TRUE(closeTo(shot.at(600, 250), BACKGROUND));
    // Colour, and the same texture through the grayscale shader.
    EXPECT_TRUE(closeTo(shot.at(TestScene::COLOUR_SPRITE.x, TestScene::COLOUR_SPRITE.y), {255, 0, 0}));
    EXPECT_TRUE(closeTo(shot.at(TestScene::GREY_SPRITE.x, TestScene::GREY_SPRITE.y), {76, 76, 76}));
    // The rotated frame is turned back: yellow left, blue right (not top and bottom).
    const engine::Vec2 frame = TestScene::ROTATED_FRAME;
    EXPECT_TRUE(closeTo(shot.at(frame.x - 40, frame.y), {255, 255, 0}));
    EXPECT_TRUE(closeTo(shot.at(frame.x + 40, frame.y), {0, 0, 255}));
    EXPECT_TRUE(closeTo(shot.at(frame.x, frame.y + 45), BACKGROUND));  // 64 high, not 128
    // The label's glyphs: white strokes with background between them, nothing above the line.
    auto bright = [](Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; };
    const int glyphPixels = shot.count(TestScene::LABEL, 140, 14, bright);
    EXPECT_GT(glyphPixels, 300);
    EXPECT_LT(glyphPixels, 281 * 29 / 2);
    EXPECT_EQ(shot.count({TestScene::LABEL.x, TestScene::LABEL.y + 50}, 140, 10, bright), 0);
    // Circle clip: inside the circle green, the square's corner (outside the circle) not drawn.
    const engine::Vec2 circle = TestScene::CIRCLE_CLIP;
    EXPECT_TRUE(closeTo(shot.at(circle.x, circle.y), {0, 255, 0}));
    EXPECT_TRUE(closeTo(shot.at(circle.x + 50, circle.y), {0, 255, 0}));
    EXPECT_TRUE(closeTo(shot.at(circle.x + 85, circle.y + 85), BACKGROUND));
    EXPECT_TRUE(closeTo(shot.at(circle.x - 85, circle.y - 85), BACKGROUND));
    // Alpha threshold: the nearly transparent half of the stencil does not clip in, and the
    // stencil itself leaves no colour.
    const engine::Vec2 threshold = TestScene::THRESHOLD_CLIP;
    EXPECT_TRUE(closeTo(shot.at(threshold.x - 40, threshold.y), BACKGROUND, 2));
    EXPECT_TRUE(closeTo(shot.at(threshold.x + 40, threshold.y), {255, 0, 255}));
    // Radial progress at 25%: the quarter clockwise from twelve o'clock only.
    const engine::Vec2 radial = TestScene::RADIAL;
    EXPECT_TRUE(closeTo(shot.at(radial.x + 35, radial.y + 35), {255, 128, 0}));
    EXPECT_TRUE(closeTo(shot.at(radial.x - 35, radial.y + 35), BACKGROUND));
    EXPECT_TRUE(closeTo(shot.at(radial.x + 35, radial.y - 35), BACKGROUND));
    EXPECT_TRUE(closeTo(shot.at(radial.x - 35, radial.y - 35), BACKGROUND));
    // Cascaded opacity 128: white blended half over the background.
    EXPECT_TRUE(closeTo(shot.at(TestScene::HALF_OPAQUE.x, TestScene::HALF_OPAQUE.y), {142, 142, 147}));
    // The skeleton draws something where it stands.
    auto notBackground = [](Rgb c) { return !closeTo(c, BACKGROUND, 10); };
    EXPECT_GT(shot.count({TestScene::SKELETON.x, TestScene::SKELETON.y + 80}, 40, 70, notBackground), 1000);
    // The button.
    EXPECT_TRUE(closeTo(shot.at(TestScene::BUTTON.x, TestScene::BUTTON.y), {90, 160, 230}));
}

}  // namespace
