#include <gtest/gtest.h>

#include "Classes/battle/BattleTestSupport.h"
#include "base/Log.h"
#include "screens/Dialog.h"

using namespace ww;

namespace {

// A dialog with a 200 x 100 content panel in the middle of the screen and no timelines.
Dialog* makeDialog() {
    Dialog* dialog = engine::makeAutoreleased<Dialog>();
    dialog->setContentSize({1024, 768});
    engine::Node* content = engine::Node::create();
    content->setContentSize({200, 100});
    content->setPosition({412, 334});
    dialog->addChild(content);
    dialog->onAssignLayoutMember(Dialog::CONTENT_MEMBER, content);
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

TEST_F(DialogTest, LayoutWithoutContentNodeIsReported) {
    engine::ScopedLogCapture capture;
    engine::RefPtr<Dialog> dialog = engine::makeAutoreleased<Dialog>();
    dialog->onLayoutNodeLoaded(dialog);
    EXPECT_EQ(capture.assertionCount(), 1u);
}

}  // namespace
