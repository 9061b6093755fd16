/*
 * Tests the daily treasure offer: when it falls due, how its rewards are sized, drawn and worded,
 * and how the dialog goes from request to payment to closing. The first fixture covers the static
 * rules, and the second shows the dialog over a scene, where a request needs frames to pass before
 * anything appears. The reward table, the pending request, the profile and the time stamps outlive
 * a single call, so they are reset around each test. The order of changing levels and first
 * reading the table matters, because the table keeps its first amounts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/BattleTestSupport.h"
#include "app/Localization.h"
#include "app/Random.h"
#include "app/ValueCache.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "layout/LayoutAnimationManager.h"
#include "media/Label.h"
#include "media/SpriteFrameCache.h"
#include "media/TextureCache.h"
#include "platform/UserDefault.h"
#include "progression/Inventory.h"
#include "progression/InventoryItem.h"
#include "progression/Money.h"
#include "progression/NotificationSchedulerEntryPoints.h"
#include "progression/Profile.h"
#include "progression/TreasuresDialog.h"
#include "scene/Director.h"

namespace {

using namespace ww;
using engine::RefPtr;

// The wait between offers in seconds, taken from the dialog so that the cases follow it if it
// changes. The literal 82800 below does not: it is a day of 86400 less an hour.
constexpr double DAY = TreasuresDialog::TIME_BETWEEN_TREASURES_REWARDS;

// The shipped content, a fresh profile and user settings, a clock that moves only when told.
class TreasuresTest : public battletest::SceneFixture {
protected:
    // The base fixture comes first, then the static state is dropped so that no table or request
    // from an earlier test shows through. The fixed seed makes the draws repeatable.
    void SetUp() override {
        SceneFixture::SetUp();
        ValueCache::getInstance().clear();
        Profile::resetForTests();
        TreasuresDialog::resetRewardTableForTests();
        TreasuresDialog::resetRequestsForTests();
        seedRandom(5);
    }
    // Undoes the set-up in reverse, with the base fixture last.
    void TearDown() override {
        TreasuresDialog::resetRequestsForTests();
        TreasuresDialog::resetRewardTableForTests();
        Profile::resetForTests();
        SceneFixture::TearDown();
    }
    static engine::UserDefault& settings() { return engine::UserDefault::getInstance(); }
    // The first launch `ago` seconds before now, the profile started now.
    void launchedAgo(double ago) {
        // The stamp is written before the profile is first asked for, so the profile starts with
        // it already stored. The call is made for that effect alone and its result is dropped.
        settings().setDoubleForKey(TreasuresDialog::FIRST_LAUNCH_TIME, clock.now() - ago);
        Profile::getInstance();
    }
    // Completion markers up to `count` in all (a new profile already holds its first chapter's).
    static void completeLevels(int count) {
        // The loop watches the profile's own total and not i, so markers already held are
        // included: with one present, a count of 7 adds six. The assertion fails if the profile
        // already holds more than asked for.
        for (int i = 0; Profile::getInstance()->getCompletedLevelsCount() < count; ++i)
            Profile::getInstance()->setLevelCompleted("L-" + std::to_string(i));
        ASSERT_EQ(Profile::getInstance()->getCompletedLevelsCount(), count);
    }

    // A start far from zero keeps stamps such as five days ago positive. The clock is declared
    // before the scoped one that installs it, and both are in place before SetUp runs.
    engine::ManualClock clock{1'750'000'000.0};
    engine::ScopedClock scopedClock{clock};
};

// The last offer decides when there is one, otherwise the first launch, and with neither the full
// day is still to wait. The remaining time may go below zero, and an offer needs it to: at exactly
// 0 there is none, at -1 there is.
TEST_F(TreasuresTest, TimeBeforeTheNextOfferCountsFromTheFirstLaunchThenFromTheLastOffer) {
    struct Case {
        const char* name;
        double firstLaunchAgo;  // < 0: none stored
        double lastShownAgo;    // < 0: none stored
        double remaining;
        bool offered;
    };
    const Case cases[] = {
        {"an hour after the first launch", 3600, -1, 82800, false},
        {"nothing stored", -1, -1, DAY, false},
        {"exactly a day after the last offer", 5 * DAY, DAY, 0, false},
        {"a second more", 5 * DAY, DAY + 1, -1, true},
        {"a day after the first launch, never offered", DAY + 1, -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile and both stamps carry over from one case to the next, so all three are
        // cleared before the case stores its own.
        Profile::resetForTests();
        settings().deleteValueForKey(TreasuresDialog::FIRST_LAUNCH_TIME);
        settings().deleteValueForKey(TreasuresDialog::LAST_TIME_TREASURES_SHOWN);
        if (c.firstLaunchAgo >= 0)
            settings().setDoubleForKey(TreasuresDialog::FIRST_LAUNCH_TIME, clock.now() - c.firstLaunchAgo);
        if (c.lastShownAgo >= 0)
            settings().setDoubleForKey(TreasuresDialog::LAST_TIME_TREASURES_SHOWN,
                                       clock.now() - c.lastShownAgo);
        EXPECT_DOUBLE_EQ(TreasuresDialog::getTimeBeforeNextShow(), c.remaining);
        EXPECT_EQ(TreasuresDialog::shouldShow(), c.offered);
        // The entry point for notifications must give the same time as the dialog, only as a
        // float. It is called directly, with null for both of its Java arguments.
        EXPECT_FLOAT_EQ(
            Java_com_orvanta_wallwarden_Notifications_NotificationScheduler_getDailyRewardRemainingTime(
                nullptr, nullptr),
            static_cast<float>(c.remaining));
    }
}

// An hour after the launch 82800 seconds remain. A wall clock moved a day ahead would make the
// offer due if it were trusted, yet only elapsed time counts, and 82801 seconds of that go one
// past the wait.
TEST_F(TreasuresTest, MovingTheClockDuringARunChangesNothing) {
    launchedAgo(3600);
    clock.shiftWallClock(DAY);  // a day ahead, while the game runs
    EXPECT_DOUBLE_EQ(TreasuresDialog::getTimeBeforeNextShow(), 82800);
    EXPECT_FALSE(TreasuresDialog::shouldShow());
    clock.advance(82801);  // real time passing does count
    EXPECT_TRUE(TreasuresDialog::shouldShow());
}

// Taken as it stands, a stamp seven days ahead would mean eight days of waiting. Counting it as
// now limits that to one day, and storing the corrected value lets the wait run down from there.
TEST_F(TreasuresTest, AStampInTheFutureCountsAsNowAndIsStoredSo) {
    Profile::getInstance();
    settings().setDoubleForKey(TreasuresDialog::LAST_TIME_TREASURES_SHOWN, clock.now() + 7 * DAY);
    engine::ScopedLogCapture capture;
    EXPECT_DOUBLE_EQ(TreasuresDialog::getTimeBeforeNextShow(), DAY);
    EXPECT_TRUE(capture.contains("counted as now"));
    EXPECT_DOUBLE_EQ(settings().getDoubleForKey(TreasuresDialog::LAST_TIME_TREASURES_SHOWN), clock.now());
}

// The base grows with the levels and is then rounded down to a multiple of the second argument. At
// 7 levels 200 gives 293 and so 250, and 800 gives 1173 and so 1150; at 15 levels every base is
// doubled.
TEST_F(TreasuresTest, CoinRewardsGrowWithTheCompletedLevels) {
    struct Case {
        int levels;
        int coins[4];
    };
    // With 7 levels the 500 base gives trunc(500 x 1.4667) = 733 -> 700.
    const Case cases[] = {
        {0, {200, 400, 500, 800}}, {7, {250, 550, 700, 1150}}, {15, {400, 800, 1000, 1600}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        const int bases[] = {200, 400, 500, 800};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(TreasuresDialog::recalcRewardSize(bases[i], 50, c.levels), c.coins[i]);
    }
    // With the third argument left out the size comes from the profile, so this must agree with
    // the 7 level row above.
    completeLevels(7);  // the profile's markers by default
    EXPECT_EQ(TreasuresDialog::recalcRewardSize(200, 50), 250);
}

// Rolls run through the entries' weights in order. The pairs 59/60 and 89/90 sit on either side of
// a border: entry 0 owns 60 rolls, entry 1 the next 30, and 278 falls in the last of the twelve.
TEST_F(TreasuresTest, RollsDrawTheirEntryAndTheTableIsKeptFromTheFirstDraw) {
    struct Case {
        int roll;
        std::size_t entry;
    };
    for (const Case& c : {Case{0, 0}, {59, 0}, {60, 1}, {89, 1}, {90, 2}, {278, 11}})
        EXPECT_EQ(TreasuresDialog::getRewardIndexForRoll(c.roll), c.entry) << c.roll;

    const auto& table = TreasuresDialog::getRewardTable();
    ASSERT_EQ(table.size(), 12u);
    EXPECT_EQ(table[11]->getItem()->getName(), "SpellRechargingPotionLarge");
    EXPECT_FLOAT_EQ(table[0]->getMoney()->getAmount(), 200);
    // Fifteen levels would double the first entry to 400. It stays at 200 because the amounts were
    // fixed when the table was first read above.
    completeLevels(15);
    EXPECT_FLOAT_EQ(TreasuresDialog::getRewardTable()[0]->getMoney()->getAmount(), 200);
    RefPtr<Reward> drawn(TreasuresDialog::getRandomReward());
    ASSERT_TRUE(drawn);
    EXPECT_NE(drawn.get(), TreasuresDialog::getRewardTable()[0].get());  // a clone, never the entry
}

// Amounts show decimals only when they have them, so 250 and 1.5. The flag picks the Open or
// Half_Open prefix; money adds its currency name, while this potion uses the group name Potions.
TEST_F(TreasuresTest, RewardTextsAndTimelines) {
    RefPtr<Reward> coins(Reward::create(Money::create("Coins", 250)));
    RefPtr<Reward> gems(Reward::create(Money::create("Gems", 1.5f)));
    const auto& potion = TreasuresDialog::getRewardTable()[9];
    EXPECT_EQ(TreasuresDialog::getRewardText(*coins), "+250 Coins!");
    EXPECT_EQ(TreasuresDialog::getRewardText(*gems), "+1.5 Gems!");
    // An item shows its own text, keyed by its name as every item's is.
    EXPECT_EQ(TreasuresDialog::getRewardText(*potion),
              Localization::getInstance()->getString("HealthPotionLarge") + "!");
    EXPECT_EQ(TreasuresDialog::getTimelineName(*coins, true), "Open_Coins");
    EXPECT_EQ(TreasuresDialog::getTimelineName(*gems, false), "Half_Open_Gems");
    EXPECT_EQ(TreasuresDialog::getTimelineName(*potion, false), "Half_Open_Potions");
}

// The dialog from its shipped layout, shown over the test scene.
class TreasuresDialogTest : public TreasuresTest {
protected:
    void SetUp() override {
        TreasuresTest::SetUp();
        engine::TextureCache::getInstance().setDecodeOnRequest(true);  // loads end at the next frame
        // Two days since the launch and no offer yet, so the dialog is due as soon as a test asks
        // for it.
        launchedAgo(2 * DAY);
    }
    void TearDown() override {
        // The texture cache is shared, so the switch has to go back or it would change how later
        // tests load.
        engine::TextureCache::getInstance().setDecodeOnRequest(false);
        TreasuresTest::TearDown();
    }
    // Looks only at direct children of the test scene, and gives null once the dialog has been
    // hidden and so removed.
    TreasuresDialog* findDialog() const {
        for (engine::Node* child : scene->getChildren())
            if (auto* dialog = dynamic_cast<TreasuresDialog*>(child)) return dialog;
        return nullptr;
    }
    // Counts them all, since findDialog stops at the first and could not reveal a second.
    int dialogsShown() const {
        int count = 0;
        for (engine::Node* child : scene->getChildren())
            count += dynamic_cast<TreasuresDialog*>(child) != nullptr;
        return count;
    }
    // A chest without an animation manager gives an empty name, so a comparison fails cleanly
    // instead of dereferencing null.
    static std::string runningTimeline(engine::Node* chest) {
        auto* animations = engine::LayoutAnimationManager::getFor(chest);
        return animations ? animations->getRunningTimelineName() : "";
    }
};

TEST_F(TreasuresDialogTest, OpeningTheMiddleChestPaysItAloneAndHalfOpensTheOthers) {
    TreasuresDialog::requestShow();
    // The request only starts the loading; the dialog appears once the loads have ended in a later
    // frame.
    frames(3);
    RefPtr<TreasuresDialog> dialog(findDialog());  // a hidden dialog leaves its scene
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getChests().size(), 3u);
    // Index order must be left to right, or chest 1 used below would not be the middle one.
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_LT(dialog->getChests()[i - 1]->getPositionX(), dialog->getChests()[i]->getPositionX());
    EXPECT_DOUBLE_EQ(settings().getDoubleForKey(TreasuresDialog::LAST_TIME_TREASURES_SHOWN), clock.now());

    pressBack();  // not before a chest is opened
    EXPECT_TRUE(dialog->isShown());

    const float coinsBefore = Profile::getInstance()->getCurrencyAmount("Coins");
    const float gemsBefore = Profile::getInstance()->getCurrencyAmount("Gems");
    // Moves the time on so that the stamp made at opening differs from the one made at showing.
    // The wait for the next offer thus runs from the opening.
    clock.advance(30);
    ASSERT_TRUE(tap(centreOf(dialog->getChests()[1])));
    ASSERT_TRUE(dialog->isOpened());
    EXPECT_DOUBLE_EQ(settings().getDoubleForKey(TreasuresDialog::LAST_TIME_TREASURES_SHOWN), clock.now());

    const auto& rewards = dialog->getShownRewards();
    ASSERT_EQ(rewards.size(), 3u);
    // All three chests show a reward, but only the chosen one plays its full opening; the others
    // half open to show what was missed.
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(rewards[i]) << i;
        EXPECT_EQ(runningTimeline(dialog->getChests()[i]),
                  TreasuresDialog::getTimelineName(*rewards[i], i == 1))
            << i;
    }
    const Reward& paid = *rewards[1];
    if (paid.getKind() == Reward::MONEY) {
        const std::string currency = paid.getMoney()->getCurrencyName();
        // Only coins and gems were read before the tap, so another currency is compared with 0,
        // and keys are left out of the check. An item reward has just its text checked.
        const float before = currency == "Coins" ? coinsBefore : currency == "Gems" ? gemsBefore : 0;
        if (currency != "Keys")
            EXPECT_GE(Profile::getInstance()->getCurrencyAmount(currency) - before,
                      paid.getMoney()->getAmount());
    }
    EXPECT_EQ(dialog->getRewardDescription()->getString(), TreasuresDialog::getRewardText(paid));
    EXPECT_TRUE(dialog->getRewardDescription()->isVisible());
    // Gives the description time to finish growing to its final scale of 0.6.
    seconds(0.5f);
    EXPECT_NEAR(dialog->getRewardDescription()->getScale(), 0.6f, 1e-3);

    tap(centreOf(dialog->getChests()[0]));  // opens nothing more: it closes the dialog
    EXPECT_FALSE(dialog->isShown());
}

TEST_F(TreasuresDialogTest, TheChosenCoinChestPaysItsCoinsOnce) {
    TreasuresDialog::requestShow();
    frames(3);
    RefPtr<TreasuresDialog> dialog(findDialog());  // a hidden dialog leaves its scene
    ASSERT_NE(dialog, nullptr);
    // 7 levels make the first entry worth 250; a seed makes the middle chest draw it.
    TreasuresDialog::resetRewardTableForTests();
    // Comes after the table was dropped and before it is read again. A read in between would fix
    // the first entry at its lower amount.
    completeLevels(7);
    const float before = Profile::getInstance()->getCurrencyAmount("Coins");
    ASSERT_EQ(TreasuresDialog::getRewardTable()[0]->getMoney()->getAmount(), 250);
    // Tries seeds until the second roll falls in entry 0, that is below 60. One roll is thrown
    // away first, for the left chest, and the seed is then set again so that the dialog repeats
    // the same two rolls.
    for (long seed = 1;; ++seed) {
        seedRandom(seed);
        ww::rand(TreasuresDialog::TOTAL_WEIGHT);  // the first chest draws first
        if (TreasuresDialog::getRewardIndexForRoll(ww::rand(TreasuresDialog::TOTAL_WEIGHT)) != 0) continue;
        seedRandom(seed);
        break;
    }
    // Chosen directly and not by a tap, so that no frame can run and use up a roll after the
    // seeding.
    dialog->chooseChest(1);
    ASSERT_EQ(dialog->getShownRewards()[1]->getMoney()->getAmount(), 250);
    EXPECT_EQ(dialog->getRewardDescription()->getString(), "+250 Coins!");
    EXPECT_EQ(runningTimeline(dialog->getChests()[1]), "Open_Coins");
    EXPECT_FLOAT_EQ(Profile::getInstance()->getCurrencyAmount("Coins") - before, 250);
    // A second choice must not pay: the gain since the start is still 250, not 250 plus the other
    // chest.
    dialog->chooseChest(0);
    EXPECT_FLOAT_EQ(Profile::getInstance()->getCurrencyAmount("Coins") - before, 250);

    pressBack();  // allowed once opened
    EXPECT_FALSE(dialog->isShown());
}

// The second request is dropped because the first is still loading, the third because a dialog is
// on screen.
TEST_F(TreasuresDialogTest, OneRequestAtATimeAndNoneWhileShown) {
    TreasuresDialog::requestShow();
    TreasuresDialog::requestShow();
    frames(3);
    EXPECT_EQ(dialogsShown(), 1);
    // Without these two lines the stamp of the first showing would refuse the third request by
    // itself, and the test would not show that the open dialog does.
    settings().deleteValueForKey(TreasuresDialog::LAST_TIME_TREASURES_SHOWN);
    settings().setDoubleForKey(TreasuresDialog::FIRST_LAUNCH_TIME, clock.now() - 3 * DAY);
    TreasuresDialog::requestShow();  // due again, but one is shown
    frames(3);
    EXPECT_EQ(dialogsShown(), 1);
    // A refused request must not stay pending, or it would block later ones.
    EXPECT_FALSE(TreasuresDialog::isRequestPending());
}

// The new scene is pushed before any frame runs, so the loads end with another screen on top. The
// dialog must appear in neither scene, and with no stamp made the player keeps the offer.
TEST_F(TreasuresDialogTest, ALoadEndingAfterTheScreenWasLeftShowsNothingAndStampsNothing) {
    TreasuresDialog::requestShow();
    engine::Scene* battle = engine::Scene::create();
    director().pushScene(battle);
    frames(3);
    EXPECT_EQ(findDialog(), nullptr);
    for (engine::Node* child : battle->getChildren())
        EXPECT_EQ(dynamic_cast<TreasuresDialog*>(child), nullptr);
    // The default of 0 stands for no stamp, so this fails only if a real time was stored.
    EXPECT_FALSE(settings().getDoubleForKey(TreasuresDialog::LAST_TIME_TREASURES_SHOWN, 0) > 0);
    EXPECT_TRUE(TreasuresDialog::shouldShow());
    EXPECT_FALSE(TreasuresDialog::isRequestPending());
}

// Reading the settings again after the dialog closes shows that the stamp was really saved and not
// just held in memory.
TEST_F(TreasuresDialogTest, NothingIsOfferedTwiceOnTheSameDay) {
    TreasuresDialog::requestShow();
    frames(3);
    ASSERT_NE(findDialog(), nullptr);
    findDialog()->chooseChest(2);
    findDialog()->hide(false);
    frames(2);
    // A relaunch the same day.
    Profile::resetForTests();
    engine::UserDefault::getInstance().reload();
    EXPECT_FALSE(TreasuresDialog::shouldShow());
    // Asks without heeding shouldShow, because the request itself has to refuse when nothing is
    // due.
    TreasuresDialog::requestShow();
    frames(3);
    EXPECT_EQ(findDialog(), nullptr);
}

}  // namespace
