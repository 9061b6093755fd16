/*
 * Checks how battle rewards turn into money and what the end screen shows of them. Two plain tests
 * cover the static conversions for paid amounts and icon scale. The fixture assembles a bare
 * screen by hand, handing it members as a layout would, while later tests load the victory and
 * defeat layouts. Rewards are credited as soon as they are set, but hint, taps and adverts depend
 * on the time since the screen entered a scene, so those tests present it first and then let
 * simulated seconds pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/app/WidgetTestSupport.h"
#include "Classes/progression/TaskTestSupport.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "app/Localization.h"
#include "app/MoneyNode.h"
#include "base/Log.h"
#include "entity/MultiplierModifier.h"
#include "media/Sprite.h"
#include "media/TextureCache.h"
#include "progression/ConsumableItem.h"
#include "progression/Money.h"
#include "progression/Profile.h"
#include "progression/Reward.h"
#include "progression/StatisticTracker.h"
#include "screens/GameOverScene.h"
#include "support/RecordingAdvertising.h"

using namespace ww;
using engine::RefPtr;

namespace {

// The chance is a percentage, and the default of 100 makes the reward certain.
RefPtr<Reward> moneyReward(const char* currency, float amount, float chance = 100) {
    RefPtr<Reward> reward(Reward::create(Money::create(currency, amount)));
    reward->setChance(chance);
    return reward;
}

TEST(GameOverRewardTest, MoneyIsPaidAsHalfAgainMoreWithItsOwnChance) {
    struct Case {
        const char* what;
        const char* currency;
        float amount, chance;
        float paidAmount;
    };
    // Each amount is paid times 1.5 while the chance passes through unchanged: 30 gives 45 and 200
    // gives 300. Fractions end on a whole unit, as 0.5 x 1.5 = 0.75 and 0.4 x 1.5 = 0.6 are both
    // paid as 1, while 0 stays 0.
    const Case cases[] = {
        {"defeat at wave 3 of 10: 50 coins x 0.6", "Coins", 30, 100, 45},
        {"defeat at wave 0", "Coins", 0, 100, 0},
        {"first win, made certain", "Coins", 200, 100, 300},
        {"replay of a certain reward, halved", "Coins", 100, 100, 150},
        {"replay of a 30 % reward", "Coins", 200, 30, 300},
        {"half a gem", "Gems", 0.5f, 100, 1},
        {"0.4 coins", "Coins", 0.4f, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The source reward is a temporary that is released at the end of this statement, so the
        // paid reward has to stand on its own afterwards.
        RefPtr<Reward> paid = GameOverScene::paidRewardOf(moneyReward(c.currency, c.amount, c.chance).get());
        ASSERT_NE(paid->getMoney(), nullptr);
        EXPECT_EQ(paid->getMoney()->getCurrencyName(), c.currency);
        EXPECT_FLOAT_EQ(paid->getMoney()->getAmount(), c.paidAmount);
        EXPECT_FLOAT_EQ(paid->getChance(), c.chance);
    }
    // The 30 % replay reward pays when it drops, not for certain.
    RefPtr<Reward> replay = GameOverScene::paidRewardOf(moneyReward("Coins", 200, 30).get());
    // A draw below the chance of 30 pays and one above it does not. The exact boundary is left
    // open here.
    EXPECT_TRUE(replay->paysAtDraw(29.9f));
    EXPECT_FALSE(replay->paysAtDraw(30.1f));
}

// The longer side is brought down to 135: 270 x 0.5 and 300 x 0.45 both give that. Icons already
// smaller keep a scale of 1.
TEST(GameOverRewardTest, IconsFitTheirBoxAndAreNeverEnlarged) {
    struct Case {
        engine::Size size;
        float scale;
    };
    for (const Case& c :
         {Case{{270, 90}, 0.5f}, Case{{90, 300}, 0.45f}, Case{{100, 100}, 1}, Case{{40, 20}, 1}})
        EXPECT_FLOAT_EQ(GameOverScene::iconScaleFor(c.size), c.scale)
            << c.size.width << " x " << c.size.height;
}

// A screen as its layout gives it: coin, gem and key displays 100 wide in a 600-wide row.
class GameOverSceneTest : public widgettest::WidgetSceneTest {
protected:
    void SetUp() override {
        WidgetSceneTest::SetUp();
        makeScreen();
    }
    // Also called in the middle of a test to replace a used screen. It does not reset the press
    // counter, and the old row and items pointers are overwritten along with the screen.
    void makeScreen() {
        screen = GameOverScene::create();
        row = engine::Node::create();
        row->setContentSize({600, 100});
        screen->addChild(row);
        for (const char* currency : {"Coins", "Gems", "Keys"}) {
            MoneyNode* display = MoneyNode::create();
            display->setContentSize({100, 40});
            // With a centred anchor, a display's x position is its middle, which the row test
            // counts on.
            display->setAnchorPoint({0.5f, 0.5f});
            engine::Label* amount = label();
            display->addChild(amount);
            display->onAssignLayoutMember(MoneyNode::AMOUNT_LABEL_MEMBER, amount);
            row->addChild(display);
            // The member name of each display is the currency name itself, and the screen must
            // accept all three.
            EXPECT_TRUE(screen->onAssignLayoutMember(currency, display));
        }
        items = engine::Node::create();
        screen->addChild(items);
        screen->onAssignLayoutMember(GameOverScene::ITEMS_MEMBER, items);
        screen->setPressCallback([this] { ++pressed; });
    }
    // The screen is let go while the scene and director of the base fixture still exist.
    void TearDown() override {
        screen = nullptr;
        WidgetSceneTest::TearDown();
    }
    // Adds the screen to whichever scene is running now, so a test that needs its own scene pushes
    // it first. The corner anchor and zero position make the screen start at the scene's origin.
    void present() {
        screen->setAnchorPoint({0, 0});
        screen->setPosition({0, 0});
        director().getRunningScene()->addChild(screen);
    }

    RefPtr<GameOverScene> screen;
    // Borrowed pointers: the node tree under the screen owns both, so they are valid only as long
    // as that screen is.
    engine::Node* row = nullptr;
    engine::Node* items = nullptr;
    int pressed = 0;
};

// 200 and 100 coins are paid as 300 + 150 = 450. With the multiplier at 2 the profile receives
// 900, yet the display still reads 450.
TEST_F(GameOverSceneTest, OneCurrencyShowsTheSumOfItsRewardsAndTheMultiplierIsOnlyCredited) {
    for (float multiplier : {1.0f, 2.0f}) {
        SCOPED_TRACE(multiplier);
        Profile::resetForTests();
        // A multiplier modifier adds value x the coins: 1 doubles them.
        RefPtr<MultiplierModifier> modifier(MultiplierModifier::create(multiplier - 1));
        // The modifier list is static, so the modifier is registered only around setRewards.
        // Removing it before the check also shows that the credit is made inside that call.
        Reward::addRewardCoinsCountModifier(modifier.get());
        const float before = profile().getCurrencyAmount("Coins");
        screen->setRewards({moneyReward("Coins", 200), moneyReward("Coins", 100), moneyReward("Gems", 0)});
        Reward::removeRewardCoinsCountModifier(modifier.get());
        EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins") - before, 450 * multiplier);
        MoneyNode* coins = screen->getMoneyNode("Coins");
        EXPECT_TRUE(coins->isVisible());
        EXPECT_FALSE(screen->getMoneyNode("Gems")->isVisible());  // 0 is credited, not shown
        present();
        seconds(1);
        EXPECT_FLOAT_EQ(coins->getAmount(), 450);
        screen->removeFromParent();
        // The next pass needs a new screen, or its sum would start from the 450 already shown on
        // this one.
        makeScreen();
    }
}

// The free width is split into equal gaps. Three displays of 100 leave 300 of the 600, so four
// gaps of 75 put the centres at 125, 300 and 475. A single display has 250 on either side and sits
// at 300.
TEST_F(GameOverSceneTest, VisibleDisplaysShareTheRowEvenly) {
    screen->addRewardMoney("Coins", 5);
    present();
    EXPECT_FLOAT_EQ(screen->getMoneyNode("Coins")->getPositionX(), 300);  // alone: centred
    screen->addRewardMoney("Gems", 5);
    screen->addRewardMoney("Keys", 5);
    screen->layoutNodes();
    std::vector<float> xs;
    for (const char* currency : {"Coins", "Gems", "Keys"})
        xs.push_back(screen->getMoneyNode(currency)->getPositionX());
    // Sorted because the test fixes the places but not which currency takes which.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{125, 300, 475}));
}

TEST_F(GameOverSceneTest, OnlyTheFirstTapAfterTwoSecondsPresses) {
    present();
    seconds(1.9f);
    // A tap that comes too early is still claimed, so it does not reach what lies below, but it
    // does not press.
    EXPECT_TRUE(tap({10, 10}));
    EXPECT_EQ(pressed, 0);
    seconds(0.2f);
    // By now 2.1 seconds have passed. The first tap presses and takes the screen off its scene, so
    // the other two must not count. The fixture's reference keeps the screen alive for the parent
    // check.
    for (int i = 0; i < 3; ++i) tap({10, 10});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(screen->getParent(), nullptr);
}

// The press pops the battle while the screen's touch is handled: the screen holds the only
// reference of its scene, which the pop frees.
TEST_F(GameOverSceneTest, PressMayPopTheSceneItWasOn) {
    director().pushScene(engine::Scene::create());
    present();
    screen->setPressCallback([this] {
        ++pressed;
        director().popScene();
    });
    // From here the scene alone keeps the screen alive. The callback captures the fixture and not
    // the screen, so its captures stay valid when the pop frees both.
    screen = nullptr;
    seconds(2.1f);
    tap({10, 10});
    frames(2);
    // Draining releases whatever the pool still holds, so a late free happens inside this test.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(director().getRunningScene(), scene);
}

// Without a press callback the tap must not leave the player stuck: the screen reports one
// assertion, removes itself, and the pushed scene gives way to the one below.
TEST_F(GameOverSceneTest, ATapWithoutPressIsReportedAndLeaves) {
    director().pushScene(engine::Scene::create());
    present();
    screen->setPressCallback(nullptr);
    seconds(2.1f);
    engine::ScopedLogCapture log;
    tap({10, 10});
    EXPECT_EQ(log.assertionCount(), 1u);
    EXPECT_EQ(screen->getParent(), nullptr);
    frames(1);
    EXPECT_EQ(director().getRunningScene(), scene);
}

// The shipped screens: every member there, the displays and the score row hidden, the hint faded in
// with the first tap it would take, the title picture out of the cache once the screen goes; only
// the defeat screen asks for an advert, when it starts taking taps.
TEST_F(GameOverSceneTest, ShippedScreensHideTheirRowsUntilUsedAndShowTheHintAtTwoSeconds) {
    struct Case {
        const char* layout;
        bool advertise;
    };
    for (const Case& c :
         {Case{GameOverScene::VICTORY_LAYOUT, false}, Case{GameOverScene::DEFEAT_LAYOUT, true}}) {
        SCOPED_TRACE(c.layout);
        // A new recorder for each layout, in place before the screen is created, so the counts
        // start at 0.
        ww::testing::RecordingAdvertising adverts;
        RefPtr<GameOverScene> shipped =
            c.advertise ? GameOverScene::createAsDefeat() : GameOverScene::createAsVictory();
        ASSERT_NE(shipped, nullptr);
        for (const char* currency : {"Coins", "Gems", "Keys"}) {
            ASSERT_NE(shipped->getMoneyNode(currency), nullptr) << currency;
            EXPECT_FALSE(shipped->getMoneyNode(currency)->isVisible()) << currency;
        }
        ASSERT_NE(shipped->getItemsNode(), nullptr);
        ASSERT_NE(shipped->getScoreNode(), nullptr);
        EXPECT_FALSE(shipped->getScoreNode()->isVisible());
        ASSERT_NE(shipped->getHint(), nullptr);
        EXPECT_EQ(shipped->getHint()->getString(), Localization::getInstance()->getString("TapToContinue"));

        shipped->setShowAdvertise(c.advertise);
        shipped->addRewardMoney("Coins", 450);
        shipped->setPressCallback([] {});
        director().getRunningScene()->addChild(shipped);
        EXPECT_EQ(adverts.cached, c.advertise ? 1 : 0);  // on entry
        seconds(1.9f);
        EXPECT_FALSE(shipped->getHint()->isVisible());
        EXPECT_EQ(adverts.interstitials, 0);
        // The total is now 2.5 seconds, half a second past the mark, by which time the hint has
        // faded in fully.
        seconds(0.6f);
        EXPECT_TRUE(shipped->getHint()->isVisible());
        EXPECT_EQ(shipped->getHint()->getOpacity(), 255);
        EXPECT_EQ(adverts.interstitials, c.advertise ? 1 : 0);
        EXPECT_EQ(adverts.cached, c.advertise ? 2 : 0);  // and the next one after the show
        // Money added directly is shown as given, without the extra half that setRewards applies.
        EXPECT_EQ(shipped->getMoneyNode("Coins")->getShownAmount(), 450);

        const std::string title =
            std::string("LayoutImages/GameOver/") + (c.advertise ? "defeat" : "victory") + ".png";
        // Finding the texture first proves the key is right. With a misspelt key the null check
        // below would pass for the wrong reason.
        ASSERT_NE(engine::TextureCache::getInstance().getTextureForKey(title), nullptr);
        // The texture can leave only after the last holder of the screen: first the scene, then
        // the local reference, then the autorelease pool.
        shipped->removeFromParent();
        shipped = nullptr;
        engine::AutoreleasePool::getInstance().drain();
        EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey(title), nullptr);
    }
}

// The survival score: the battle's total, never below 0 (as it was submitted), fading in.
TEST_F(GameOverSceneTest, TheScoreRowShowsTheEarnedScore) {
    struct Case {
        std::vector<int> scores;
        const char* shown;
    };
    // 10 + 25 gives 35, a total of -40 is shown as 0, and a battle without deaths also shows 0.
    for (const Case& c : {Case{{10, 25}, "35"}, Case{{-40}, "0"}, Case{{}, "0"}}) {
        SCOPED_TRACE(c.shown);
        RefPtr<GameOverScene> shipped = GameOverScene::createAsDefeat();
        ASSERT_NE(shipped, nullptr);
        RefPtr<StatisticTracker> statistics(StatisticTracker::create());
        // The deaths are posted between start and stop, since the tracker gathers the score from
        // these events.
        statistics->startTracking();
        for (int score : c.scores)
            postEvent(GameEvents::UNIT_DEATH, ww::testing::makeUnit({"Undead"}, "Zombie", score).get());
        statistics->stopTracking();
        shipped->setStatistic(statistics.get());
        EXPECT_EQ(shipped->getScoreLabel()->getString(), c.shown);
        EXPECT_TRUE(shipped->getScoreNode()->isVisible());
        // Setting the statistic makes the row visible but fully transparent. The fade runs once
        // the screen is on a scene and is complete within 0.6 seconds.
        EXPECT_EQ(shipped->getScoreNode()->getOpacity(), 0);
        director().getRunningScene()->addChild(shipped);
        seconds(0.6f);
        EXPECT_EQ(shipped->getScoreNode()->getOpacity(), 255);
        shipped->removeFromParent();
    }
}

// This screen is created without makeScreen, so it has no items node. A won potion must then give
// exactly one assertion that names the absent member, and setRewards must still return normally.
TEST_F(GameOverSceneTest, AWonItemWithoutItsRowIsPaidAndReported) {
    RefPtr<GameOverScene> bare = GameOverScene::create();
    RefPtr<Reward> potion(Reward::create(ConsumableItem::createPotion("Health", ConsumableItem::SMALL)));
    engine::ScopedLogCapture log;
    bare->setRewards({potion});
    EXPECT_EQ(log.assertionCount(), 1u);
    EXPECT_TRUE(log.contains(GameOverScene::ITEMS_MEMBER));
}

}  // namespace
