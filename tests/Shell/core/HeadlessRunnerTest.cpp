/*
 * Runs scenes without a window and checks when the run stops and which time step the scene gets.
 * run() takes a function that supplies the scene, and the frame counts are read from the runner
 * and the Director afterwards.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "core/HeadlessRunner.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace {

class HeadlessRunnerTest : public testing::Test {
protected:
    // The Director is shared by the whole process, so it is reset on both sides of a test to keep
    // frame counts and scenes from leaking.
    void SetUp() override { engine::Director::getInstance().reset(); }
    void TearDown() override { engine::Director::getInstance().reset(); }
};

TEST_F(HeadlessRunnerTest, RunsTheAskedFramesWithTheFixedDeltaAndEnds) {
    shell::Options options;
    options.frames = 12;
    options.fixedDt = 0.05;
    // Holds the scene beyond run(), so that isRunning() can still be asked below.
    engine::RefPtr<engine::Scene> scene;
    std::vector<float> deltas;
    engine::ScopedLogCapture capture;
    shell::HeadlessRunner runner(options);
    int code = runner.run([&] {
        scene = engine::Scene::create();
        // An interval of 0 fires on every frame, which gives one delta for each of the 12 frames.
        scene->schedule([&](float dt) { deltas.push_back(dt); }, 0, "tick");
        return scene.get();
    });
    engine::Director& director = engine::Director::getInstance();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(runner.getFramesRun(), 12u);
    EXPECT_EQ(director.getTotalFrames(), 12u);
    EXPECT_EQ(deltas, std::vector<float>(12, 0.05f));
    EXPECT_EQ(director.getVisibleSize(), engine::Size(1024, 768));
    EXPECT_FALSE(scene->isRunning());
    EXPECT_TRUE(capture.contains("12 frames"));
}

TEST_F(HeadlessRunnerTest, StopsEarlyWhenTheGameEnds) {
    shell::Options options;  // no --frames: until the game ends
    shell::HeadlessRunner runner(options);
    runner.run([] {
        auto* scene = engine::Scene::create();
        scene->schedule([](float) { engine::Director::getInstance().end(); }, 0.5f, "quit");
        return scene;
    });
    EXPECT_EQ(runner.getFramesRun(), 30u);  // 0.5 s of 1/60 s frames
}

}  // namespace
