#include <gtest/gtest.h>

#include "Classes/battle/BattleTestSupport.h"
#include "app/GameApplication.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "battle/GameScene.h"
#include "media/TextureCache.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "units/TeamComponent.h"

using namespace ww;

namespace {

using StartBattleTest = battletest::SceneFixture;

// An unknown level starts nothing: the caller ends the run (exit code 2 for the start option).
TEST_F(StartBattleTest, UnknownLevelIsLoggedAndStartsNothing) {
    engine::ScopedLogCapture capture;
    EXPECT_FALSE(GameApplication::startBattle("9-9", ""));
    EXPECT_TRUE(capture.contains("9-9"));
    EXPECT_EQ(director().getSceneStackSize(), 1u);
}

TEST_F(StartBattleTest, KnownLevelPushesTheLoadingScreenThenTheBattle) {
    GameApplication::registerComponentTypes();
    GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");
    // Images decode when asked for, as in the headless runner, so that frames alone drive loading.
    engine::TextureCache::getInstance().setDecodeOnRequest(true);
    ASSERT_TRUE(GameApplication::startBattle("1-1", "Witcher"));
    EXPECT_EQ(director().getSceneStackSize(), 2u);
    // The monsters' atlases, the common files and the battlefield load one a frame or so.
    for (int i = 0; i < 300 && !NodeExtension::findChildOfType<GameScene>(director().getRunningScene()); ++i)
        frames(1);
    engine::TextureCache::getInstance().setDecodeOnRequest(false);
    EXPECT_EQ(director().getSceneStackSize(), 2u);
    EXPECT_NE(NodeExtension::findChildOfType<GameScene>(director().getRunningScene()), nullptr);
    director().popScene();  // back to the first screen
    frames(1);
    EXPECT_EQ(director().getRunningScene(), scene);
    PhysicsSystem::getInstance().stopSimulation();
    PhysicsSystem::getInstance().destroyBodies();
    TeamComponent::reset();
}

}  // namespace
