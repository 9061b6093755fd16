/*
 * Plays script files through the headless shell into a test scene and reads the results from the
 * log, the frame counts and the exit code. A script is written to a temporary directory and named
 * in the options, and the runner feeds its events to the application frame by frame. The scene
 * logs what reaches it, so the order of those lines shows the order of delivery. Exit codes seen
 * here are 0 for a normal run, 2 for a script that cannot be found and 3 for a refused screenshot.
 */
#include <gtest/gtest.h>

#include "Engine/platform/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "core/HeadlessRunner.h"
#include "core/TestScene.h"
#include "input/EventDispatcher.h"
#include "input/InputQueue.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"

namespace {

// Director, InputQueue and FileUtils are shared by the whole process, so the fixture puts them
// back between tests.
class ScriptedInputTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance().reset();
        engine::FileUtils::getInstance().resetForTests();
        // Added after the reset, which would otherwise drop it again.
        engine::FileUtils::getInstance().addSearchPath(WW_SOURCE_DIR "/GameResources");
    }
    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::InputQueue::getInstance().clear();
        engine::FileUtils::getInstance().resetForTests();
    }

    std::string writeScript(const std::string& text) {
        const std::string path = (dir_ / "script.txt").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. A second call in the same test overwrites the first script.
        std::ofstream(path) << text;
        return path;
    }

    // The messages of the lines that start with `prefix`, in order.
    static std::vector<std::string> linesStartingWith(const engine::ScopedLogCapture& capture,
                                                      const std::string& prefix) {
        std::vector<std::string> lines;
        for (const auto& record : capture.records()) {
            if (record.message.rfind(prefix, 0) == 0) lines.push_back(record.message);
        }
        return lines;
    }

    engine::testing::TempDir scratch_;  // one per test process: ctest runs tests in parallel
    // Must stay below scratch_: members are initialized in the order of their declaration, and
    // this one reads scratch_.path().
    std::filesystem::path dir_{scratch_.path()};
};

TEST_F(ScriptedInputTest, ATapOnTheButtonAndBackReachTheSceneInOrderAroundTheLifecycle) {
    // The script's points are built from the scene's own constant, so they follow the button if it
    // moves.
    const engine::Vec2 button = shell::TestScene::BUTTON;
    shell::Options options;
    // Two more than the script's quit on frame 38, so it is the script that ends the run.
    options.frames = 40;
    options.script = writeScript(
        "frame 3 tap 20 20\n"  // misses the button
        "frame 5 tap " +
        std::to_string(button.x) + " " + std::to_string(button.y) +
        "\n"
        "frame 6 down " +
        std::to_string(button.x) + " " + std::to_string(button.y) +
        "\n"
        "frame 7 move 20 20\n"
        "frame 8 up 20 20\n"  // dragged off the button: no tap
        "frame 10 key BACK\n"
        "frame 12 background\n"
        "frame 13 background\n"  // already there: told once
        "frame 15 foreground\n"
        "time 0.5 tap " +
        std::to_string(button.x + 70) + " " + std::to_string(button.y - 30) +
        "\n"  // its corner
        "frame 38 quit\n");
    // Opened before the run so that the launch line is caught as well.
    engine::ScopedLogCapture capture;
    shell::TestSceneApplication application;
    shell::HeadlessRunner runner(options);
    EXPECT_EQ(runner.run(application), 0);

    // Taps, the back key and lifecycle changes share one log, so this comparison checks their
    // order among each other. The miss, the drag and the repeated background leave no line.
    EXPECT_EQ(linesStartingWith(capture, "test scene:"),
              (std::vector<std::string>{"test scene: launched", "test scene: button tapped",
                                        "test scene: back pressed", "test scene: entered background",
                                        "test scene: entering foreground", "test scene: button tapped"}));
    EXPECT_EQ(runner.getFramesRun(), 37u);  // the quit comes before frame 38 runs
    EXPECT_EQ(capture.assertionCount(), 0u);
}

TEST_F(ScriptedInputTest, FramesInTheBackgroundDoNotAdvanceTheGame) {
    shell::Options options;
    options.frames = 30;
    options.script = writeScript("frame 11 background\nframe 21 foreground\n");
    shell::TestSceneApplication application;
    shell::HeadlessRunner runner(options);
    EXPECT_EQ(runner.run(application), 0);
    EXPECT_EQ(runner.getFramesRun(), 30u);
    // Frames 11 to 20 pass in the background. The runner counts all 30, but the Director advances
    // only for the other 20.
    EXPECT_EQ(engine::Director::getInstance().getTotalFrames(), 20u);
}

TEST_F(ScriptedInputTest, AMissingScriptEndsTheRunWithAnErrorAndBadLinesAreSkipped) {
    shell::Options options;
    options.frames = 5;
    options.script = (dir_ / "no-such-script.txt").string();
    shell::TestSceneApplication application;
    {
        // The block ends this runner and its capture before the second run starts its own.
        shell::HeadlessRunner runner(options);
        engine::ScopedLogCapture capture;
        EXPECT_EQ(runner.run(application), 2);
        EXPECT_TRUE(capture.contains("no-such-script.txt"));
    }
    // SetUp() resets the Director only once per test, and the second run needs a fresh one.
    engine::Director::getInstance().reset();
    // Two lines fail, one for its frame and one for its key. Each is logged with its number, and
    // the third still reaches the scene.
    options.script = writeScript("frame x tap 1 1\nframe 2 key NOPE\nframe 3 key BACK\n");
    engine::ScopedLogCapture capture;
    shell::HeadlessRunner runner(options);
    EXPECT_EQ(runner.run(application), 0);
    EXPECT_TRUE(capture.contains("line 1:"));
    EXPECT_TRUE(capture.contains("line 2:"));
    EXPECT_EQ(linesStartingWith(capture, "test scene: back").size(), 1u);
}

TEST_F(ScriptedInputTest, StatsAreLoggedAndAHeadlessScreenshotIsRefused) {
    shell::Options options;
    options.frames = 10;
    options.stats = true;
    options.screenshot = (dir_ / "never.png").string();
    shell::TestSceneApplication application;
    shell::HeadlessRunner runner(options);
    engine::ScopedLogCapture capture;
    // The refusal shows in the exit code, yet the ten frames are run and measured all the same.
    EXPECT_EQ(runner.run(application), 3);
    EXPECT_TRUE(capture.contains("frame stats: 10 frames (10 in all), update mean"));
    EXPECT_FALSE(std::filesystem::exists(options.screenshot));
    // The scene was drawn even without a window: the renderer counted its triangles.
    EXPECT_GT(runner.getRenderer().triangles, 0u);
}

}  // namespace
