/*
 * Follows the offer to refill a hero's energy, from the check before a battle to the payment.
 * offer() drains the hero and shows a dialog put together by hand; accepting it refills for free
 * or for gems, or opens the currency screen when the gems fall short. The number of free refills
 * used is kept in the profile, so it carries over from one dialog to the next. Later tests read
 * the shipped layout, go through PrepareDialog::checkEnergy() and use the developer keys that
 * empty the energy. Energy comes back with time, so the drained values are compared with a limit
 * and not with 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Classes/app/WidgetTestSupport.h"
#include "Classes/screens/DialogTestSupport.h"
#include "app/Localization.h"
#include "app/MainMenuScene.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "base/Log.h"
#include "battle/Level.h"
#include "bridges/RecordingCurrencyScreen.h"
#include "input/EventDispatcher.h"
#include "progression/EnergyHandler.h"
#include "progression/Profile.h"
#include "screens/NotEnergyDialog.h"
#include "screens/PrepareDialog.h"

using namespace ww;

namespace {

constexpr const char* HERO = "Witcher";

class NotEnergyDialogTest : public widgettest::WidgetSceneTest {
protected:
    // The dialog as its layout gives it, offered to a hero without energy.
    engine::RefPtr<NotEnergyDialog> offer() {
        // Takes away a full 3 points, so the dialog has something to refill each time offer() is
        // called.
        profile().getEnergyHandler()->decreaseEnergy(HERO, 3);
        engine::RefPtr<NotEnergyDialog> dialog = NotEnergyDialog::create();
        dialogtest::layOut(dialog, false);
        MoneyNode* cost = MoneyNode::create();
        cost->addChild(label());
        // The label just added is the last child. It is bound by hand, as the layout reader would
        // do, to give the price somewhere to be written.
        cost->onAssignLayoutMember(MoneyNode::AMOUNT_LABEL_MEMBER, cost->getChildren().back());
        dialog->getContentNode()->addChild(cost);
        dialog->onAssignLayoutMember(NotEnergyDialog::COST_MEMBER, cost);
        // Shown last, when the cost node is bound and the price can be put into it.
        dialog->show(false);
        return dialog;
    }
    static float energy() { return profile().getEnergyHandler()->getEnergy(HERO); }
    static float gems() { return profile().getCurrencyAmount(Profile::CURRENCY_GEMS); }
};

TEST_F(NotEnergyDialogTest, TwoFreeRefillsThenTwoGems) {
    profile().increaseCurrencyAmount(Profile::CURRENCY_GEMS, 5);
    struct Step {
        bool free;
        float price;
        float gemsAfter;
    };
    // The passes share one profile: two refills are free and leave 5 gems, the third costs 2 and
    // leaves 3.
    for (const Step& step : {Step{true, 0, 5}, Step{true, 0, 5}, Step{false, 2, 3}}) {
        engine::RefPtr<NotEnergyDialog> dialog = offer();
        EXPECT_EQ(dialog->isFreeRefill(), step.free);
        EXPECT_FLOAT_EQ(dialog->getCostNode()->getAmount(), step.price);
        dialog->onAccept();
        dialog->onAccept();  // tapped again while it closes
        // If the second onAccept() paid as well, the third pass would end with 1 gem instead of 3.
        EXPECT_FLOAT_EQ(energy(), 3);
        EXPECT_FLOAT_EQ(gems(), step.gemsAfter);
        EXPECT_FALSE(dialog->isShown());
    }
}

TEST_F(NotEnergyDialogTest, WithoutTheGemsTheCurrencyScreenOpensAndTheDialogStays) {
    // Marks both free refills as used, so the first dialog already asks for 2 gems; the player has
    // 1.
    profile().setUserSetting(NotEnergyDialog::COUNT_FREE_REFILL, 2);
    profile().increaseCurrencyAmount(Profile::CURRENCY_GEMS, 1);
    RecordingCurrencyScreen currencyScreen;
    engine::RefPtr<NotEnergyDialog> dialog = offer();
    dialog->onAccept();
    EXPECT_EQ(currencyScreen.getOpenedCount(), 1);
    EXPECT_TRUE(dialog->isShown());
    EXPECT_LT(energy(), 1);  // only what regenerates meanwhile
    EXPECT_FLOAT_EQ(gems(), 1);
    // Bought meanwhile: the same dialog now refills.
    profile().increaseCurrencyAmount(Profile::CURRENCY_GEMS, 1);
    // The dialog works out again whether the gems are enough: 1 + 1 covers the price of 2 and
    // leaves 0.
    dialog->onAccept();
    EXPECT_FLOAT_EQ(energy(), 3);
    EXPECT_FLOAT_EQ(gems(), 0);
    EXPECT_FALSE(dialog->isShown());
    // Declining after the dialog has closed must not open the currency screen again, so the count
    // stays at 1.
    dialog->onDecline();
    EXPECT_EQ(currencyScreen.getOpenedCount(), 1);
}

}  // namespace

namespace {

TEST_F(NotEnergyDialogTest, ShippedLayoutBindsTitlesPriceAndButtons) {
    // Starts before the layout is read, so a member that fails to bind is counted as an assertion.
    engine::ScopedLogCapture log;
    engine::RefPtr<NotEnergyDialog> dialog = NotEnergyDialog::createFromLayout();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(log.assertionCount(), 0u);
    ASSERT_NE(dialog->getCostNode(), nullptr);
    EXPECT_FLOAT_EQ(dialog->getCostNode()->getAmount(), 0);  // a new player's refill is free
    EXPECT_NE(dialog->getAcceptButton(), nullptr);
    EXPECT_NE(dialog->getDeclineButton(), nullptr);
    // Accepting must not close the dialog by itself, because it has to stay open when the gems are
    // short.
    EXPECT_FALSE(dialog->getAutohideWhenAccepted());
}

}  // namespace

namespace {

// The battle preparation makes the check before a battle starts.
TEST_F(NotEnergyDialogTest, OnlyATiredHeroIsOfferedTheRefillInsteadOfTheBattle) {
    engine::RefPtr<Level> level = Level::create("1-1");
    engine::RefPtr<PrepareDialog> prepare = PrepareDialog::createFromLayout(level.get());
    ASSERT_TRUE(prepare);
    const int before = Dialog::getVisibleDialogsCount();
    // A rested hero passes and no dialog appears.
    EXPECT_TRUE(prepare->checkEnergy(HERO));
    EXPECT_EQ(Dialog::getVisibleDialogsCount(), before);
    // Leaves about 0.5 of 3 points: a hero is refused with some energy left, not only at 0.
    profile().getEnergyHandler()->decreaseEnergy(HERO, 2.5f);
    EXPECT_FALSE(prepare->checkEnergy(HERO));
    ASSERT_EQ(Dialog::getVisibleDialogsCount(), before + 1);
    NotEnergyDialog* shown = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* dialog = dynamic_cast<NotEnergyDialog*>(child)) shown = dialog;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getAcceptButton()->getTitle(), Localization::getInstance()->getString("Refill"));
    // The number of visible dialogs is kept for the whole class and not per scene, so the offer is
    // closed before the test ends.
    shown->hide(false);
}

}  // namespace

namespace {

TEST_F(NotEnergyDialogTest, DevKeysEmptyTheEnergyAndShowTheLoadingDialog) {
    MainMenuScene::enableDevKeys(scene);
    frames(1);
    const int before = Dialog::getVisibleDialogsCount();
    input().dispatchKeyPressed(engine::KeyCode::L);
    input().dispatchKeyReleased(engine::KeyCode::L);
    EXPECT_EQ(Dialog::getVisibleDialogsCount(), before + 1);
    // It loads, hides and goes.
    for (int i = 0; i < 2000 && Dialog::getVisibleDialogsCount() > before; ++i) {
        frames(1);
        // frames() moves only the scene on; the sleep lets real time pass for the loading.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Dialog::getVisibleDialogsCount(), before);

    input().dispatchKeyPressed(engine::KeyCode::E);
    input().dispatchKeyReleased(engine::KeyCode::E);
    for (const std::string& hero : MainMenuScene::DEV_HEROES)
        EXPECT_LT(profile().getEnergyHandler()->getEnergy(hero), 0.5f) << hero;  // what regenerates meanwhile
    engine::RefPtr<Level> level = Level::create("1-1");
    engine::RefPtr<PrepareDialog> prepare = PrepareDialog::createFromLayout(level.get());
    ASSERT_TRUE(prepare);
    // The keys act on the same energy that the battle check reads, so the hero is now refused.
    EXPECT_FALSE(prepare->checkEnergy(HERO));
}

}  // namespace

namespace {

// The battle starts from the preparation dialog on the campaign map, not on the first screen, and
// the energy comes back a point a second: the keys must act on whatever screen or dialog is up.
TEST_F(NotEnergyDialogTest, DevKeysOnEveryScreenActUnderAnOpenDialog) {
    // The listener is kept because the test has to remove it itself.
    engine::EventListener* keys = MainMenuScene::enableDevKeysOnEveryScreen();
    // An open dialog swallows the keys its node listener sees.
    engine::RefPtr<ConfirmationDialog> open = ConfirmationDialog::create();
    dialogtest::layOut(open, false);
    open->show(false);
    frames(1);
    input().dispatchKeyPressed(engine::KeyCode::E);
    input().dispatchKeyReleased(engine::KeyCode::E);
    // The dispatcher is shared, so a listener left in it would still act on keys pressed in later
    // tests. It goes before the checks, where a failed ASSERT could end the test early.
    engine::EventDispatcher::getInstance().removeEventListener(keys);
    open->hide(false);
    for (const std::string& hero : MainMenuScene::DEV_HEROES)
        EXPECT_LT(profile().getEnergyHandler()->getEnergy(hero), 0.5f) << hero;
    engine::RefPtr<Level> level = Level::create("1-1");
    engine::RefPtr<PrepareDialog> prepare = PrepareDialog::createFromLayout(level.get());
    ASSERT_TRUE(prepare);
    EXPECT_FALSE(prepare->checkEnergy(HERO));
}

}  // namespace
