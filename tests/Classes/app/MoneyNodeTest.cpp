/*
 * Checks two currency displays: a plain one that counts its label towards a target, and a profile
 * one that follows the stored amounts and can flash and then hide. makeDisplay() gives either type
 * a label and a currency and puts it in the running scene; the tests then change an amount, let
 * time pass with seconds() and look at the label, the running actions and the visibility. While a
 * count runs, getAmount() already gives the target and the label lags behind it.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "app/ProfileMoneyNode.h"
#include "bridges/RecordingCurrencyScreen.h"
#include "progression/Money.h"

using namespace ww;

namespace {

class MoneyNodeTest : public widgettest::WidgetSceneTest {
protected:
    // Assigns the label before the currency is set and before the node enters the scene, so that
    // it is in place when an amount is first shown.
    template <class Display>
    Display* makeDisplay(const std::string& currency) {
        Display* display = Display::create();
        engine::Label* amount = label();
        display->addChild(amount);
        display->onAssignLayoutMember(MoneyNode::AMOUNT_LABEL_MEMBER, amount);
        display->setCurrency(currency);
        scene->addChild(display);
        return display;
    }
    static std::string shown(const MoneyNode* display) { return display->getAmountLabel()->getString(); }
};

TEST_F(MoneyNodeTest, CountsInWholeStepsToTheStoredTarget) {
    MoneyNode* display = makeDisplay<MoneyNode>("Coins");
    display->setAmount(300, true);
    EXPECT_FLOAT_EQ(display->getAmount(), 300);  // the target at once
    // The count has to be over after 0.7 s in all, so at 0.35 s the label should be near 150, well
    // between the bounds below.
    seconds(0.35f);
    const long half = std::stol(shown(display));
    // std::stol() stops at a decimal point, so a text like "150.5" would come back as "150" and
    // fail this comparison.
    EXPECT_EQ(shown(display), std::to_string(half));  // a whole number
    EXPECT_GT(half, 100);
    EXPECT_LT(half, 200);
    seconds(0.35f);
    EXPECT_EQ(shown(display), "300");

    // Without the second argument the label changes at once. It drops the fraction, while the
    // stored amount keeps it.
    display->setAmount(199.9f);
    EXPECT_EQ(shown(display), "199");
    EXPECT_FLOAT_EQ(display->getAmount(), 199.9f);
}

TEST_F(MoneyNodeTest, NewTargetMidCountReplacesTheCount) {
    MoneyNode* display = makeDisplay<MoneyNode>("Coins");
    display->setAmount(300, true);
    seconds(0.3f);
    display->setAmount(500, true);
    // A single action means that the second count took the place of the first instead of running
    // beside it.
    EXPECT_EQ(display->getNumberOfRunningActions(), 1u);
    EXPECT_NE(display->getActionByTag(MoneyNode::COUNT_ACTION_TAG), nullptr);
    seconds(0.75f);
    EXPECT_EQ(shown(display), "500");
    EXPECT_EQ(display->getNumberOfRunningActions(), 0u);
}

TEST_F(MoneyNodeTest, AddMoreOpensTheCurrencyScreen) {
    RecordingCurrencyScreen screen;
    MoneyNode* display = makeDisplay<MoneyNode>("Gems");
    MenuButton* addMore = MenuButton::create();
    display->addChild(addMore);
    EXPECT_TRUE(display->onAssignLayoutMember(MoneyNode::ADD_MORE_MEMBER, addMore));
    addMore->getCallback()();
    EXPECT_EQ(screen.getOpenedCount(), 1);

    engine::ScopedLogCapture log;
    // A plain node can't serve as the amount label, and assigning one is reported by a single
    // assertion.
    display->onAssignLayoutMember(MoneyNode::AMOUNT_LABEL_MEMBER, engine::Node::create());
    EXPECT_EQ(log.assertionCount(), 1u);
}

// The display is visible, opaque and has no flash running.
testing::AssertionResult steady(const ProfileMoneyNode* display) {
    if (display->isVisible() && display->getOpacity() == 255 &&
        !display->getActionByTag(ProfileMoneyNode::FLASH_ACTION_TAG))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "visible " << display->isVisible() << ", opacity " << int(display->getOpacity())
           << ", flashing " << (display->getActionByTag(ProfileMoneyNode::FLASH_ACTION_TAG) != nullptr);
}

TEST_F(MoneyNodeTest, ProfileDisplayFlashesOnlyForRealChanges) {
    profile().increaseCurrencyAmount("Gems", 2.5f);
    ProfileMoneyNode* gems = makeDisplay<ProfileMoneyNode>("Gems");
    ProfileMoneyNode* coins = makeDisplay<ProfileMoneyNode>("Coins");
    EXPECT_TRUE(gems->isCascadeOpacityEnabled());
    for (ProfileMoneyNode* display : {gems, coins}) display->setAutoVisibility(true);
    seconds(0.1f);
    // A flash is already running here, although no amount has changed since the displays were
    // made.
    EXPECT_NE(gems->getActionByTag(ProfileMoneyNode::FLASH_ACTION_TAG), nullptr);
    seconds(1.6f);  // 0.15 + 0.8 + 0.7 s: the flash ends hidden
    EXPECT_FALSE(gems->isVisible());
    EXPECT_EQ(shown(gems), "2");

    // A coins change leaves the gems display (2.5, not a whole number) still.
    profile().increaseCurrencyAmount("Coins", 10);
    EXPECT_EQ(gems->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(gems->isVisible());
    EXPECT_NE(coins->getActionByTag(ProfileMoneyNode::FLASH_ACTION_TAG), nullptr);
    seconds(2);

    // Under the threshold: the amount follows without a flash.
    profile().increaseCurrencyAmount("Gems", 0.00005f);
    EXPECT_EQ(gems->getActionByTag(ProfileMoneyNode::FLASH_ACTION_TAG), nullptr);
    EXPECT_FLOAT_EQ(gems->getAmount(), profile().getCurrencyAmount("Gems"));
    profile().increaseCurrencyAmount("Gems", 1);
    EXPECT_NE(gems->getActionByTag(ProfileMoneyNode::FLASH_ACTION_TAG), nullptr);
    seconds(0.8f);
    // The amount is now about 2.5 + 1 = 3.5, shown without its fraction.
    EXPECT_EQ(shown(gems), "3");
}

TEST_F(MoneyNodeTest, TurningAutoVisibilityOffShowsTheDisplay) {
    ProfileMoneyNode* display = makeDisplay<ProfileMoneyNode>("Coins");
    struct Case {
        const char* name;
        float after;  // seconds into the flash
    };
    // The fade out runs from 0.95 s (0.15 + 0.8) to 1.65 s, so 1.3 s falls inside it and 2 s comes
    // after the whole flash.
    for (const Case c : {Case{"during the fade out", 1.3f}, Case{"after the flash", 2}}) {
        SCOPED_TRACE(c.name);
        display->setAutoVisibility(true);
        seconds(c.after);
        display->setAutoVisibility(false);
        EXPECT_TRUE(steady(display));
        // Looks again later, to catch a leftover part of the flash that would still hide the
        // display.
        seconds(2);
        EXPECT_TRUE(steady(display));
    }
}

TEST_F(MoneyNodeTest, ProfileDisplayListensOnlyInTheRunningScene) {
    ProfileMoneyNode* display = makeDisplay<ProfileMoneyNode>("Keys");
    // This reference keeps the display alive while it has no parent; it is given back once the
    // scene holds the display again.
    display->retain();
    display->removeFromParent();
    profile().increaseCurrencyAmount("Keys", 4);
    // Outside the scene the display misses the change, so its label stays at the old amount.
    EXPECT_EQ(shown(display), "0");
    scene->addChild(display);  // shows the amount at once on entering
    EXPECT_EQ(shown(display), "4");
    display->release();
    profile().increaseCurrencyAmount("Keys", 1);
    seconds(0.8f);
    EXPECT_EQ(shown(display), "5");
}

}  // namespace
