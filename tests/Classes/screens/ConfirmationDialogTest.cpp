/*
 * Checks that a confirmation dialog gives one answer per showing, however its buttons, Back and
 * direct calls are combined while it hides. The fixture builds the dialog by hand, passing it
 * labels and buttons under its member names as a layout reader would, and counts accepts, declines
 * and finished disappearances. Tests show the dialog, wait until its buttons take clicks, tap,
 * then run frames past the hide timeline. The last test uses no fixture and gives the dialog wrong
 * or absent members.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/screens/DialogTestSupport.h"
#include "app/MenuButton.h"
#include "base/Log.h"
#include "media/Label.h"
#include "screens/ConfirmationDialog.h"

using namespace ww;

namespace {

constexpr const char* FONT = "Fonts/MinionBM.fnt";

// The button joins the content node before the dialog is told of it. The dialog is offered the
// name \"Other\" in the same way, and the fixture then sets that button's callback itself.
MenuButton* addButton(ConfirmationDialog* dialog, const char* member, engine::Vec2 position) {
    MenuButton* button = MenuButton::create();
    button->setContentSize({80, 40});
    button->setPosition(position);
    dialog->getContentNode()->addChild(button);
    dialog->onAssignLayoutMember(member, button);
    return button;
}

// A confirmation dialog as its layout gives it: title, message, Accept on the left of the panel,
// Decline on the right, a "Hide" button below them, one-second timelines.
class ConfirmationDialogTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        dialog = ConfirmationDialog::create();
        dialogtest::layOut(dialog, true);
        for (const char* member : {ConfirmationDialog::TITLE_MEMBER, ConfirmationDialog::MESSAGE_MEMBER}) {
            engine::Label* label = engine::Label::create(FONT, "");
            dialog->getContentNode()->addChild(label);
            dialog->onAssignLayoutMember(member, label);
        }
        accept = addButton(dialog, ConfirmationDialog::ACCEPT_MEMBER, {10, 10});
        decline = addButton(dialog, ConfirmationDialog::DECLINE_MEMBER, {110, 10});
        hideButton = addButton(dialog, "Other", {60, 55});
        // Asks the dialog for its hide handler by selector, the way a layout connects a button, so
        // that tapping this button runs the dialog's own hide.
        auto hide = dialog->onResolveLayoutSelector(Dialog::HIDE_SELECTOR, hideButton);
        hideButton->setCallback([hide, this] { hide(hideButton); });
        dialog->setAcceptedCallback([this](ConfirmationDialog*) { ++accepted; });
        dialog->setDeclinedCallback([this](ConfirmationDialog*) { ++declined; });
        // Counts finished hides, not started ones: it goes up after the disappear timeline, while
        // isHiding() is already true from the tap.
        dialog->setOnDisappear([this] { ++gone; });
    }
    void TearDown() override {
        // Releases the dialog while the fixture's environment still stands, before the base
        // teardown takes it down.
        dialog = nullptr;
        DialogFixture::TearDown();
    }
    // The result tells whether something took the touch, which lets a test tell a frozen button
    // from one whose callback did nothing.
    bool tapOn(engine::Node* node) { return tap(centreOf(node)); }
    // Buttons take no click in their first MIN_CLICK_INTERVAL seconds on screen.
    void showAndSettle() {
        dialog->show(false);
        seconds(2 * MenuButton::MIN_CLICK_INTERVAL);
    }

    engine::RefPtr<ConfirmationDialog> dialog;
    MenuButton* accept = nullptr;
    MenuButton* decline = nullptr;
    MenuButton* hideButton = nullptr;
    int accepted = 0, declined = 0, gone = 0;
};

TEST_F(ConfirmationDialogTest, ButtonsChooseAndHide) {
    dialog->show();
    seconds(dialogtest::TIMELINE_SECONDS);
    ASSERT_TRUE(tapOn(accept));
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(dialog->isHiding());
    // The timeline lasts one second; the extra 0.2 seconds leave room for the callback and the
    // removal from the parent that follow it.
    seconds(dialogtest::TIMELINE_SECONDS + 0.2f);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

// Without autohide accepting leaves the dialog to the callback; declining still hides it.
TEST_F(ConfirmationDialogTest, WithoutAutohideAcceptKeepsTheDialogAndDeclineHides) {
    dialog->setAutohideWhenAccepted(false);
    showAndSettle();
    ASSERT_TRUE(tapOn(accept));
    // Waits out the button's double-click guard, so the second tap counts as a click of its own
    // and brings accepted to 2.
    seconds(0.4f);
    ASSERT_TRUE(tapOn(accept));
    EXPECT_EQ(accepted, 2);
    EXPECT_TRUE(dialog->isShown());
    ASSERT_TRUE(tapOn(decline));
    EXPECT_EQ(declined, 1);
    EXPECT_FALSE(dialog->isShown());
}

// Once a choice has started the hide, nothing else in the dialog chooses or hides again.
enum class SecondChoice { AcceptAgain, Decline, Back, HideButton, DirectCalls };

std::string nameOf(const testing::TestParamInfo<SecondChoice>& info) {
    // Indexed by the enum's value, so the names must keep the order of SecondChoice, and a new
    // value needs a name here or the lookup runs past the end.
    static const char* const NAMES[] = {"AcceptAgain", "Decline", "Back", "HideButton", "DirectCalls"};
    return NAMES[static_cast<int>(info.param)];
}

class ConfirmationSecondChoiceTest : public ConfirmationDialogTest,
                                     public testing::WithParamInterface<SecondChoice> {};

TEST_P(ConfirmationSecondChoiceTest, GivesNoSecondCallback) {
    showAndSettle();
    ASSERT_TRUE(tapOn(accept));
    seconds(0.4f);  // past the button's double-click guard
    switch (GetParam()) {
        case SecondChoice::AcceptAgain:
            // The result of the second tap is ignored in these cases. What counts is that the
            // counters below don't move, whether the button refused the touch or the dialog
            // ignored it.
            tapOn(accept);
            break;
        case SecondChoice::Decline:
            tapOn(decline);
            break;
        case SecondChoice::Back:
            pressBack();
            break;
        case SecondChoice::HideButton:
            tapOn(hideButton);
            break;
        case SecondChoice::DirectCalls:
            // Goes round the buttons, so it is the dialog's own check that must refuse, not the
            // freezing of its buttons.
            dialog->onAccept();
            dialog->onDecline();
            break;
    }
    seconds(dialogtest::TIMELINE_SECONDS + 0.2f);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(declined, 0);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Hiding, ConfirmationSecondChoiceTest,
                         testing::Values(SecondChoice::AcceptAgain, SecondChoice::Decline, SecondChoice::Back,
                                         SecondChoice::HideButton, SecondChoice::DirectCalls),
                         nameOf);

// Any button of a hiding dialog is frozen, not only those that check the dialog's state.
TEST_F(ConfirmationDialogTest, OwnButtonsOfAHidingDialogTakeNoTouch) {
    int pressed = 0;
    // Replaces the hide handler with a plain counter, so the first tap leaves the dialog up and
    // proves that the button works. Decline then starts the hide.
    hideButton->setCallback([&] { ++pressed; });
    showAndSettle();
    ASSERT_TRUE(tapOn(hideButton));
    ASSERT_TRUE(tapOn(decline));
    // Past the double-click guard, so a refused tap can be put down to the hiding and not to the
    // guard.
    seconds(0.4f);
    EXPECT_FALSE(tapOn(hideButton));
    EXPECT_EQ(pressed, 1);
}

// The same dialog is shown twice. The freeze put on its buttons by the first hide must be lifted
// by the next show, or the second tap would find them dead.
TEST_F(ConfirmationDialogTest, ShownAgainItsButtonsWorkAgain) {
    showAndSettle();
    ASSERT_TRUE(tapOn(decline));
    seconds(dialogtest::TIMELINE_SECONDS + 0.2f);
    showAndSettle();
    ASSERT_TRUE(tapOn(accept));
    EXPECT_EQ(declined, 1);
    EXPECT_EQ(accepted, 1);
}

TEST_F(ConfirmationDialogTest, TextsReachTheirLabelsAndButtons) {
    dialog->setTitle("Tired");
    dialog->setMessage("Refill?");
    dialog->setMessageFontScale(0.5f);
    dialog->setAcceptButtonTitle("Refill");
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "Tired");
    EXPECT_EQ(dialog->getMessageLabel()->getString(), "Refill?");
    EXPECT_FLOAT_EQ(dialog->getMessageLabel()->getScale(), 0.5f);
}

// A pop of the scene from the accept callback, while the button's touch is being handled.
TEST_F(ConfirmationDialogTest, AcceptCallbackMayPopTheScene) {
    // Gives the accept callback a scene to pop, so that the fixture's own scene is the one left
    // running.
    director().pushScene(engine::Scene::create());
    showAndSettle();
    dialog->setAcceptedCallback([this](ConfirmationDialog*) {
        ++accepted;
        director().popScene();
    });
    {
        // Kept as a plain pointer because the accept member is reached through the fixture, while
        // the dialog's reference is dropped on the next line. It is valid until the tap pops the
        // scene.
        engine::Node* button = accept;
        dialog = nullptr;  // the pushed scene holds the only reference
        ASSERT_TRUE(tap(centreOf(button)));
    }
    // Lets the director finish the scene change. The drain after it releases what is left, so a
    // use of the destroyed dialog would show up inside this test.
    frames(2);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(director().getRunningScene(), scene);
}

// A known member name with a node of the wrong type is still reported as handled, hence the true
// results, but it raises an assertion and the member stays null.
TEST(ConfirmationDialogMembersTest, MissingOrWrongMembersAreReportedAndSettersDoNothing) {
    engine::RefPtr<ConfirmationDialog> dialog = ConfirmationDialog::create();
    dialogtest::layOut(dialog, false);
    engine::ScopedLogCapture capture;
    EXPECT_TRUE(dialog->onAssignLayoutMember(ConfirmationDialog::TITLE_MEMBER, engine::Node::create()));
    EXPECT_TRUE(dialog->onAssignLayoutMember(ConfirmationDialog::ACCEPT_MEMBER, engine::Node::create()));
    EXPECT_EQ(capture.assertionCount(), 2u);
    dialog->onLayoutNodeLoaded(dialog);
    EXPECT_EQ(capture.assertionCount(), 4u);  // no title label, no message label
    // With the members null, each setter has to return without touching them. Getting past these
    // calls is the check.
    dialog->setTitle("a");
    dialog->setMessage("b");
    dialog->setMessageFontScale(2);
    dialog->setAcceptButtonTitle("c");
    dialog->setDeclineButtonTitle("d");
    EXPECT_EQ(dialog->getAcceptButton(), nullptr);
}

}  // namespace
