#include <gtest/gtest.h>

#include "Classes/screens/DialogTestSupport.h"
#include "base/Log.h"
#include "screens/Dialog.h"
#include "support/TestNames.h"

using namespace ww;

namespace {

// A dialog with a 200 x 100 content panel in the middle of the screen and no timelines.
Dialog* makeDialog() {
    Dialog* dialog = engine::makeAutoreleased<Dialog>();
    dialogtest::layOut(dialog, false);
    return dialog;
}

using DialogTest = battletest::SceneFixture;

TEST_F(DialogTest, LaterDialogsDrawAboveEarlierOnes) {
    const int before = Dialog::getVisibleDialogsCount();
    engine::RefPtr<Dialog> first = makeDialog(), second = makeDialog(), third = makeDialog();
    first->show(false);
    second->show(false);
    EXPECT_EQ(first->getLocalZOrder(), 1002 + before);
    EXPECT_EQ(second->getLocalZOrder(), 1003 + before);
    first->hide(false);
    third->show(false);
    EXPECT_EQ(third->getLocalZOrder(), 1003 + before);
    second->hide(false);
    third->hide(false);
    EXPECT_EQ(Dialog::getVisibleDialogsCount(), before);
}

TEST_F(DialogTest, TouchOutsideHidesAndInsideKeeps) {
    engine::RefPtr<Dialog> dialog = makeDialog();
    dialog->setHideOnTouchOutside(true);
    dialog->show();
    EXPECT_TRUE(tap({500, 380}));
    EXPECT_TRUE(dialog->isShown());
    EXPECT_TRUE(tap({100, 100}));  // claimed: nothing below the dialog sees it
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(dialog->getParent(), nullptr);
}

// Hiding twice (a second button, Back during the hide) runs on disappear once and counts once.
TEST_F(DialogTest, OneHidePerShow) {
    const int before = Dialog::getVisibleDialogsCount();
    engine::RefPtr<Dialog> dialog = makeDialog();
    int gone = 0;
    dialog->setOnDisappear([&] { ++gone; });
    dialog->show();
    dialog->hide(true);
    dialog->hide(true);
    dialog->hide(false);
    pressBack();
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(Dialog::getVisibleDialogsCount(), before);
    dialog->show();
    pressBack();
    EXPECT_EQ(gone, 2);
}

TEST_F(DialogTest, BackWithoutPermissionIsStillConsumed) {
    engine::RefPtr<Dialog> dialog = makeDialog();
    dialog->setAllowHideOnEscape(false);
    dialog->show();
    frames(1);
    EXPECT_TRUE(input().dispatchKeyPressed(engine::KeyCode::BACK));
    EXPECT_TRUE(input().dispatchKeyReleased(engine::KeyCode::BACK));
    EXPECT_TRUE(dialog->isShown());
    dialog->hide(false);
}

// Counts the completed appears, as a loading dialog starts its work there.
class CountingDialog : public Dialog {
public:
    void appearAnimationCompleted() override {
        Dialog::appearAnimationCompleted();
        ++appeared;
    }
    int appeared = 0;
};

using DialogTimelineTest = dialogtest::DialogFixture;

TEST_F(DialogTimelineTest, ShowSoundsEvenWithoutTimelineAndSilentHideDoesNot) {
    engine::RefPtr<Dialog> dialog = engine::makeAutoreleased<Dialog>();
    dialogtest::layOut(dialog, true);
    dialog->show(false);
    EXPECT_EQ(soundsPlayed(Dialog::DEFAULT_SOUND), 1);
    dialog->hide(false);
    EXPECT_EQ(soundsPlayed(Dialog::DEFAULT_SOUND), 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->show(true);
    dialog->hide(true);
    EXPECT_EQ(soundsPlayed(Dialog::DEFAULT_SOUND), 3);
}

// An appear that cannot run (no timeline, or a scene not running) completes at once; a real one
// completes when its timeline ends.
TEST_F(DialogTimelineTest, AppearCompletesOnceEvenWhenItCannotRun) {
    struct Case {
        const char* what;
        bool timelines;
        bool sceneRunning;
        int appearedAtOnce;
    };
    const Case cases[] = {
        {"timeline runs", true, true, 0},
        {"no timeline", false, true, 1},
        {"scene not running", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::RefPtr<CountingDialog> dialog = engine::makeAutoreleased<CountingDialog>();
        dialogtest::layOut(dialog, c.timelines);
        if (!c.sceneRunning) scene->onExit();
        dialog->show();
        EXPECT_EQ(dialog->appeared, c.appearedAtOnce);
        if (!c.sceneRunning) scene->onEnter();
        seconds(dialogtest::TIMELINE_SECONDS + 0.2f);
        EXPECT_EQ(dialog->appeared, 1);
        dialog->hide(false);
    }
}

TEST_F(DialogTimelineTest, HideWithoutDisappearTimelineIsGoneAtOnce) {
    const int before = Dialog::getVisibleDialogsCount();
    engine::RefPtr<Dialog> dialog = makeDialog();
    int gone = 0;
    dialog->setOnDisappear([&] { ++gone; });
    dialog->show();
    dialog->hide(true);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(Dialog::getVisibleDialogsCount(), before);
}

// A screen pushed over a hiding dialog stops its timeline; the hide ends when the screen pops.
TEST_F(DialogTimelineTest, HideLeftUnderAPushedScreenEndsOnReturn) {
    const int before = Dialog::getVisibleDialogsCount();
    engine::RefPtr<Dialog> dialog = engine::makeAutoreleased<Dialog>();
    dialogtest::layOut(dialog, true);
    int gone = 0;
    dialog->setOnDisappear([&] { ++gone; });
    dialog->show(false);
    dialog->hide(true);
    director().pushScene(engine::Scene::create());
    seconds(dialogtest::TIMELINE_SECONDS + 0.5f);
    director().popScene();
    frames(2);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(Dialog::getVisibleDialogsCount(), before);
}

// The scene holds the only reference: the end of the timeline frees the dialog from inside its own
// completion callback, and the on-disappear it runs afterwards is still there.
TEST_F(DialogTimelineTest, DialogHeldOnlyByTheSceneOutlivesItsHide) {
    const int before = Dialog::getVisibleDialogsCount();
    int gone = 0;
    {
        Dialog* dialog = engine::makeAutoreleased<Dialog>();
        dialogtest::layOut(dialog, true);
        dialog->setOnDisappear([&] { ++gone; });
        dialog->show(false);
        engine::AutoreleasePool::getInstance().drain();
        dialog->hide(true);
    }
    seconds(dialogtest::TIMELINE_SECONDS + 0.2f);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(Dialog::getVisibleDialogsCount(), before);
}

// A dialog freed with its scene while shown or hiding leaves the count as it was before it.
TEST_F(DialogTimelineTest, DialogGoingWithItsSceneLeavesTheCount) {
    const int before = Dialog::getVisibleDialogsCount();
    for (bool hiding : {false, true}) {
        SCOPED_TRACE(hiding ? "hiding" : "shown");
        director().pushScene(engine::Scene::create());
        Dialog* dialog = engine::makeAutoreleased<Dialog>();
        dialogtest::layOut(dialog, true);
        dialog->show(false);
        dialog->show(false);
        if (hiding) dialog->hide(true);
        engine::AutoreleasePool::getInstance().drain();
        director().popScene();
        frames(1);
        engine::AutoreleasePool::getInstance().drain();
        EXPECT_EQ(Dialog::getVisibleDialogsCount(), before);
    }
}

TEST_F(DialogTimelineTest, BackClosesOnlyTheTopDialog) {
    engine::RefPtr<Dialog> lower = makeDialog(), upper = makeDialog();
    lower->show(false);
    upper->show(false);
    frames(1);
    pressBack();
    EXPECT_TRUE(lower->isShown());
    EXPECT_FALSE(upper->isShown());
    pressBack();
    EXPECT_FALSE(lower->isShown());
}

TEST_F(DialogTest, LayoutWithoutContentNodeIsReported) {
    engine::ScopedLogCapture capture;
    engine::RefPtr<Dialog> dialog = engine::makeAutoreleased<Dialog>();
    dialog->onLayoutNodeLoaded(dialog);
    EXPECT_EQ(capture.assertionCount(), 1u);
}

}  // namespace
