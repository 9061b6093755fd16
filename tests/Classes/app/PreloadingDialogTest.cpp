#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "Classes/battle/BattleTestSupport.h"
#include "app/PreloadingScene.h"
#include "base/Log.h"

using namespace ww;

namespace {

using PreloadingDialogTest = battletest::SceneFixture;

// Back must never end a loading form: its callback would never run and the launch or the battle
// would stop on an empty screen.
TEST_F(PreloadingDialogTest, BackOnEveryLoadingFormIsConsumedAndChangesNothing) {
    struct Form {
        const char* name;
        std::function<PreloadingScene*()> create;
        bool asDialog;
    };
    const Form forms[] = {{"launch", [] { return PreloadingScene::createFromLayout(true); }, false},
                          {"battle", [] { return PreloadingScene::createFromLayout(false); }, false},
                          {"dialog", [] { return PreloadingScene::createAsDialog(); }, true}};
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        engine::RefPtr<PreloadingScene> screen = form.create();
        ASSERT_NE(screen, nullptr);
        screen->preloadResource("LayoutImages/Loading/dim.png");
        int finished = 0;
        screen->setCallback([&] { ++finished; });
        // Back before anything loads: the first frame has not yet delivered the image.
        if (form.asDialog) {
            screen->show();
        } else {
            director().replaceScene(screen->wrapToScene());
        }
        EXPECT_TRUE(input().dispatchKeyPressed(engine::KeyCode::BACK));
        EXPECT_TRUE(input().dispatchKeyReleased(engine::KeyCode::BACK));
        EXPECT_TRUE(tap({10, 10}) || !form.asDialog);
        EXPECT_NE(screen->getParent(), nullptr);
        // The image loads on a worker thread: frames until it is back (bounded).
        for (int i = 0; i < 2000 && !finished; ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(screen->isFinished());
        if (form.asDialog) screen->hide(false);
    }
}

// Shown with show(), the dialog form starts loading once its appear timeline has run.
TEST_F(PreloadingDialogTest, DialogFormStartsAfterItsAppear) {
    engine::RefPtr<PreloadingScene> screen = PreloadingScene::createAsDialog();
    ASSERT_NE(screen, nullptr);
    int finished = 0;
    screen->setCallback([&] { ++finished; });
    screen->show();
    EXPECT_FALSE(screen->isLoading() || screen->isFinished());
    seconds(0.5f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(screen->getLocalZOrder(), Dialog::BASE_Z_ORDER + Dialog::getVisibleDialogsCount());
    screen->hide(false);
}

}  // namespace
