/*
 * Drives the survival preparation screen through the director. The fixture makes the screen the
 * running scene. The tests then leave it by a pushed scene, a battle or a way back, and check the
 * offered level or how the screen leaves. The menu factory handed to the screen counts its calls
 * and returns a scene the fixture already holds, so a test can recognise the menu by pointer and
 * see that it was asked for once.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleRoadTestSupport.h"
#include "app/FileUtilsExtension.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/PreloadingScene.h"
#include "progression/EnergyHandler.h"
#include "screens/SurvivalPrepareScene.h"

using namespace ww;
using engine::VariantMap;

namespace {

class SurvivalPrepareSceneTest : public preparetest::BattleRoadFixture {
protected:
    // The directory index is filled before the scene is created, so the two templates are already
    // listed whenever the screen looks for them.
    void SetUp() override {
        BattleRoadFixture::SetUp();
        // The shipped wave templates, listed as the directory index lists them.
        FileUtilsExtension::getInstance().setDirectoryIndex(
            VariantMap{{"GameResources",
                        VariantMap{{"Survival", VariantMap{{"0.plist", true}, {"1.plist", true}}}}}},
            engine::FileUtils::getInstance().getSearchPaths());
        menu = engine::Scene::create();
        engine::Scene* survival = SurvivalPrepareScene::createScene([this] {
            ++menusMade;
            return menu.get();
        });
        screen = NodeExtension::findChildOfType<SurvivalPrepareScene>(survival);
        director().replaceScene(survival);
        frames(2);
    }
    Level* offered() const { return screen->getDialog()->getLevel(); }
    // Looks only at direct children of the running scene, so a loading dialog nested deeper is not
    // counted.
    int loadingDialogs() const {
        int count = 0;
        for (engine::Node* child : director().getRunningScene()->getChildren())
            if (dynamic_cast<PreloadingScene*>(child)) ++count;
        return count;
    }

    SurvivalPrepareScene* screen = nullptr;
    // Holds the menu from SetUp on, so the pointer compared at the end of a test still refers to a
    // live scene.
    engine::RefPtr<engine::Scene> menu;
    int menusMade = 0;
};

// A pushed screen keeps the offered level; a battle played from it brings a fresh one.
TEST_F(SurvivalPrepareSceneTest, LevelIsNewAfterABattleAndKeptAfterAPushedScreen) {
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->getDialog());
    // Holding a reference keeps the first level alive. Its address can't be reused by a later
    // level, which makes the pointer comparison after the battle meaningful.
    engine::RefPtr<Level> first = offered();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getLevelMode(), LevelMode::SURVIVAL);
    EXPECT_TRUE(screen->getDialog()->isSurvivalPrepare());

    director().pushScene(engine::Scene::create());
    frames(2);
    director().popScene();
    frames(2);
    EXPECT_EQ(offered(), first.get());

    // Survival costs no energy, and the embedded dialog stays where it is.
    profile().getEnergyHandler()->decreaseEnergy("Witcher", 3);
    screen->getDialog()->play();
    EXPECT_TRUE(screen->isLevelUsed());
    EXPECT_TRUE(screen->getDialog()->getParent());
    ASSERT_TRUE(waitForBattle());
    director().popScene();
    frames(2);
    // The same screen object must be running again after the battle; only its level is replaced,
    // and the used mark is cleared with it.
    ASSERT_EQ(NodeExtension::findChildOfType<SurvivalPrepareScene>(director().getRunningScene()), screen);
    ASSERT_TRUE(offered());
    EXPECT_NE(offered(), first.get());
    EXPECT_FALSE(screen->isLevelUsed());
}

// Back, the dialog's "Menu" and the Back key together leave once, through one loading dialog.
TEST_F(SurvivalPrepareSceneTest, EveryWayBackLeavesOnceThroughOneLoadingDialog) {
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->getDialog()->getCloseButton()->getTitle(),
              Localization::getInstance()->getString("Menu"));
    // All three ways back are taken without a frame in between, so the later ones reach a screen
    // that is already leaving.
    screen->back();
    screen->getDialog()->toMap();
    input().dispatchKeyPressed(engine::KeyCode::BACK);
    input().dispatchKeyReleased(engine::KeyCode::BACK);
    EXPECT_EQ(loadingDialogs(), 1);
    // Waits at most 300 frames and stops early once the menu runs; a screen that never leaves
    // fails the next check instead of hanging the test.
    for (int i = 0; i < 300 && director().getRunningScene() != menu.get(); ++i) frames(1);
    EXPECT_EQ(director().getRunningScene(), menu.get());
    EXPECT_EQ(menusMade, 1);
}

TEST_F(SurvivalPrepareSceneTest, BackKeyAloneLeaves) {
    ASSERT_TRUE(screen);
    input().dispatchKeyPressed(engine::KeyCode::BACK);
    input().dispatchKeyReleased(engine::KeyCode::BACK);
    EXPECT_TRUE(screen->isLeaving());
}

}  // namespace
