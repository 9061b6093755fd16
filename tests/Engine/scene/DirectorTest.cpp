/*
 * Exercises scene switching, timed fades, frame stepping, visible size and shutdown through the
 * director that the shared fixture supplies. Probe nodes write enter, exit and draw lines to the
 * inherited log, which tests clear when setup has already written lines they do not want. Calls to
 * frames(n, dt) push time by hand, so time scaling and tick counts are checked with exact numbers
 * instead of a real clock. Scenes that are inspected after being replaced or popped sit in RefPtr
 * handles, which keep them alive once the director lets go.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "render/Renderer.h"
#include "support/TestNames.h"

namespace {

using engine::Node;
using engine::RefPtr;
using engine::Scene;
using engine::Size;
using Log = std::vector<std::string>;
using scenetest::ProbeNode;

class DirectorSceneTest : public scenetest::DirectorTest {
protected:
    // A scene whose only child reports enter, exit and draw under `name`.
    Scene* makeScene(const std::string& name) {
        Scene* scene = Scene::create();
        scene->addChild(ProbeNode::create(&log, name));
        return scene;
    }
};

TEST_F(DirectorSceneTest, PushPopAndReplaceSwitchTheRunningScene) {
    RefPtr<Scene> menu = makeScene("menu");
    RefPtr<Scene> dialog = makeScene("dialog");
    RefPtr<Scene> battle = makeScene("battle");
    director().runWithScene(menu);
    director().pushScene(dialog);
    EXPECT_EQ(director().getRunningScene(), dialog.get());
    EXPECT_FALSE(menu->isRunning());
    EXPECT_EQ(director().getSceneStackSize(), 2u);
    director().popScene();
    EXPECT_EQ(director().getRunningScene(), menu.get());
    EXPECT_TRUE(menu->isRunning());
    director().replaceScene(battle);
    EXPECT_EQ(director().getRunningScene(), battle.get());
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    // At each switch the outgoing scene exits before the incoming one enters. The menu enters
    // twice because the pop brings back the same scene object, while the replace leaves a stack of
    // one.
    EXPECT_EQ(log, (Log{"menu.enter", "menu.exit", "dialog.enter", "dialog.exit", "menu.enter", "menu.exit",
                        "battle.enter"}));
}

TEST_F(DirectorSceneTest, FadeAnswersTheIncomingSceneAtOnceAndShowsBothHalves) {
    RefPtr<Scene> menu = makeScene("menu");
    RefPtr<Scene> battle = makeScene("battle");
    director().runWithScene(menu);
    int menuKeyedCalls = 0;
    // An interval of 0 means a call on each frame. It shows that the outgoing scene keeps ticking
    // during the fade, and its key later shows the cleanup.
    menu->schedule([&](float) { ++menuKeyedCalls; }, 0, "tick");
    log.clear();

    director().replaceScene(battle, 0.3f);
    EXPECT_EQ(director().getRunningScene(), battle.get());
    EXPECT_TRUE(director().isInTransition());
    EXPECT_TRUE(battle->isRunning());
    EXPECT_TRUE(menu->isRunning());  // it leaves when the fade ends

    // 18 steps of 0.3 / 18 s add up to the 0.3 s fade.
    frames(18, 0.3f / 18);  // the whole fade
    EXPECT_FALSE(director().isInTransition());
    EXPECT_FALSE(menu->isRunning());
    EXPECT_FALSE(menu->isScheduled("tick"));  // replaced scenes are cleaned up

    auto first = std::find(log.begin(), log.end(), "battle.draw");
    ASSERT_NE(first, log.end());
    EXPECT_EQ(log.front(), "battle.enter");
    // After battle.enter, nothing but the old scene is drawn until the new one first appears, so
    // the two halves do not overlap there. An even split of 18 frames gives about nine draws each;
    // asking for more than five leaves room around the midpoint.
    EXPECT_TRUE(std::all_of(log.begin() + 1, first, [](const std::string& s) { return s == "menu.draw"; }));
    EXPECT_GT(std::count(log.begin(), log.end(), "menu.draw"), 5);
    EXPECT_GT(std::count(log.begin(), log.end(), "battle.draw"), 5);
    EXPECT_GT(menuKeyedCalls, 0);
}

TEST_F(DirectorSceneTest, PushWithFadeKeepsTheCoveredSceneForPop) {
    RefPtr<Scene> map = makeScene("map");
    RefPtr<Scene> intro = makeScene("intro");
    director().runWithScene(map);
    director().pushScene(intro, 0.3f);
    frames(30);
    EXPECT_FALSE(map->isRunning());
    // Scheduled while the map is covered and not running. Finding the key after the pop shows that
    // neither being covered nor coming back wipes a scene's schedules.
    map->schedule([](float) {}, 1, "kept");  // not cleaned up while covered
    director().popScene(0.3f);
    EXPECT_EQ(director().getRunningScene(), map.get());
    frames(30);
    EXPECT_TRUE(map->isRunning());
    EXPECT_TRUE(map->isScheduled("kept"));
    EXPECT_FALSE(intro->isRunning());
}

TEST_F(DirectorSceneTest, PoppingTheLastSceneEndsTheRun) {
    director().runWithScene(makeScene("only"));
    director().popScene();
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().getRunningScene(), nullptr);
    // A frame requested after the end is not counted, so the total stays at 0.
    frames(1);
    EXPECT_EQ(director().getTotalFrames(), 0u);
}

struct VisibleSizeCase {
    float width, height;
    // The expected visible size for a frame of width by height.
    Size visible;
};

class DirectorVisibleSizeTest : public scenetest::DirectorTest,
                                public testing::WithParamInterface<VisibleSizeCase> {};

// The visible width is 768 times the frame's aspect ratio: 1920 x 1080 gives 768 * 1920 / 1080 =
// 1365.33, and the upright 800 x 1280 gives 768 * 800 / 1280 = 480. The tolerance on the width
// covers the rounded 1365.33.
TEST_P(DirectorVisibleSizeTest, HeightIsFixedAndWidthFollowsTheAspect) {
    director().setFrameSize(GetParam().width, GetParam().height);
    EXPECT_NEAR(director().getVisibleSize().width, GetParam().visible.width, 0.01f);
    EXPECT_EQ(director().getVisibleSize().height, 768);
    EXPECT_EQ(director().getVisibleOrigin(), engine::Vec2());
}

INSTANTIATE_TEST_SUITE_P(Frames, DirectorVisibleSizeTest,
                         testing::Values(VisibleSizeCase{1024, 768, {1024, 768}},
                                         VisibleSizeCase{2048, 1536, {1024, 768}},
                                         VisibleSizeCase{1920, 1080, {1365.33f, 768}},
                                         VisibleSizeCase{800, 1280, {480, 768}}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, and the names must differ within the suite, so both
                             // dimensions go in.
                             return "Frame" + testsupport::testNameOf(info.param.width) + "x" +
                                    testsupport::testNameOf(info.param.height);
                         });

using DirectorFrameTest = scenetest::DirectorTest;

TEST_F(DirectorFrameTest, TimeScaleMultipliesUpdatesAndKeyedCalls) {
    Scene* scene = runScene();
    ProbeNode* node = ProbeNode::create();
    scene->addChild(node);
    node->scheduleUpdate();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1.0f, "second");
    director().setTimeScale(2);
    // Each frame of 0.25 s becomes a step of 0.5 s at scale 2, so two frames reach the one-second
    // interval once. The director's own delta and total time stay unscaled: 0.25 and 2 * 0.25 =
    // 0.5.
    frames(2, 0.25f);
    EXPECT_EQ(node->updates, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(director().getDeltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(director().getTotalTime(), 0.5);
}

TEST_F(DirectorFrameTest, InputComesFirstAndStoppedAnimationSkipsFrames) {
    Scene* scene = runScene();
    ProbeNode* node = ProbeNode::create(&log, "node");
    scene->addChild(node);
    node->scheduleUpdate();
    node->onUpdate = [&](float) { log.push_back("update"); };
    director().setFrameInputHandler([&] { log.push_back("input"); });
    // Drops the node.enter line written when the node joined the scene.
    log.clear();
    frames(1);
    director().stopAnimation();
    // These three frames run no input, update or draw and are not counted, which leaves a total of
    // 2.
    frames(3);
    director().startAnimation();
    frames(1);
    EXPECT_EQ(log, (Log{"input", "update", "node.draw", "input", "update", "node.draw"}));
    EXPECT_EQ(director().getTotalFrames(), 2u);
}

TEST_F(DirectorFrameTest, DrawGoesThroughTheInstalledRenderer) {
    engine::NullRenderer renderer;
    director().setRenderer(&renderer);
    runScene();
    frames(3);
    EXPECT_EQ(renderer.frames, 3u);
    // The renderer is a local that dies with this body, before TearDown, so the director must stop
    // pointing at it here. The count staying at 3 proves the detachment.
    director().setRenderer(nullptr);
    frames(1);
    EXPECT_EQ(renderer.frames, 3u);
}

TEST_F(DirectorFrameTest, AutoreleasedObjectsDieAtTheEndOfTheFrameUnlessHeld) {
    Scene* scene = runScene();
    bool droppedDestroyed = false, keptDestroyed = false;
    ProbeNode* driver = ProbeNode::create();
    scene->addChild(driver);
    // Creating the nodes inside a scheduled call puts them in the pool in the middle of a frame,
    // so the drain at the end of that same frame decides their fate.
    driver->scheduleOnce(
        [&](float) {
            ProbeNode* dropped = ProbeNode::create();
            dropped->destroyed = &droppedDestroyed;
            ProbeNode* kept = ProbeNode::create();
            kept->destroyed = &keptDestroyed;
            scene->addChild(kept);
        },
        0, "spawn");
    frames(1);
    EXPECT_TRUE(droppedDestroyed);
    EXPECT_FALSE(keptDestroyed);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);
    // The kept node outlives this body (the scene goes in TearDown): forget the local flag.
    static_cast<ProbeNode*>(scene->getChildren().back())->destroyed = nullptr;
}

TEST_F(DirectorFrameTest, EndRequestedInsideAFrameTakesEffectAfterIt) {
    Scene* scene = runScene();
    // Held so that its running state can still be read after the director has ended.
    RefPtr<ProbeNode> node = ProbeNode::create();
    scene->addChild(node);
    node->scheduleOnce([&](float) { director().end(); }, 0, "quit");
    frames(1);
    EXPECT_TRUE(director().hasEnded());
    EXPECT_FALSE(node->isRunning());
}

// A frame at k ticks: input once, then k scheduler steps of dt x time scale, then one draw; k
// lowered inside a step ends that frame's steps.
TEST_F(DirectorFrameTest, TicksPerFrameRepeatStepsBetweenOneInputAndOneDraw) {
    Scene* scene = runScene();
    ProbeNode* node = ProbeNode::create(&log, "node");
    scene->addChild(node);
    node->scheduleUpdate();
    node->onUpdate = [&](float) {
        log.push_back("update");
        // The current step is already recorded in updates when this callback runs, so the size is
        // 2 during the second step. That step lowers the ticks from 3 to 1, the third step is
        // dropped, and the next frame makes one step: three updates of 0.2 * 0.5 = 0.1.
        if (node->updates.size() == 2) director().setTicksPerFrame(1);
    };
    director().setFrameInputHandler([&] { log.push_back("input"); });
    director().setTicksPerFrame(3);
    director().setTimeScale(0.5f);
    log.clear();
    frames(2, 0.2f);
    EXPECT_EQ(log, (Log{"input", "update", "update", "node.draw", "input", "update", "node.draw"}));
    EXPECT_EQ(node->updates, (std::vector<float>{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(director().getTotalFrames(), 2u);
    // Values below one tick are raised: 0 reads back as 1.
    director().setTicksPerFrame(0);
    EXPECT_EQ(director().getTicksPerFrame(), 1);
}

TEST_F(DirectorFrameTest, EndInsideAStepSkipsTheRemainingTicksAndKeepsTheExitCode) {
    Scene* scene = runScene();
    RefPtr<ProbeNode> node = ProbeNode::create();
    scene->addChild(node);
    node->scheduleUpdate();
    node->onUpdate = [&](float) { director().end(2); };
    director().setTicksPerFrame(3);
    frames(1);
    // One update instead of three: the end request stops the loop after the step that made it.
    EXPECT_EQ(node->updates.size(), 1u);
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().getExitCode(), 2);
}

}  // namespace
