/*
 * Checks how a locked chapter is bought with keys or gems: the prices shown, the question asked
 * before paying, and what is left in the profile afterwards. A lock put up by lockFor() opens its
 * dialog from unlockWithKeys() or unlockWithGems(), and accepting that dialog makes the payment
 * and the unlock. The profile is the state they share, so tests change it between question and
 * answer to see that the lock checks again. The last test skips the dialog and interrupts the
 * saving itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CampaignTestSupport.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "bridges/RecordingCurrencyScreen.h"
#include "platform/SafeFile.h"
#include "progression/Cost.h"
#include "progression/ProfileStorage.h"
#include "screens/ChapterLock.h"
#include "screens/MapSelection.h"
#include "screens/ShopScene.h"
#include "screens/UnlockChapterDialog.h"
#include "support/TestNames.h"

using namespace ww;

namespace {

class ChapterLockTest : public campaigntest::CampaignFixture {
protected:
    ChapterLock* lockFor(int chapter) {
        ChapterLock* lock = ChapterLock::createFromLayout({560, 440});
        lock->setChapterNumber(chapter);
        scene->addChild(lock);
        frames(1);
        return lock;
    }
    // Adds to what the profile already holds and does not set it, so the exact amounts expected in
    // the tests rest on the fixture's fresh profile.
    static void give(float keys, float gems) {
        profile().increaseCurrencyAmount(ChapterLock::KEYS, keys);
        profile().increaseCurrencyAmount(ChapterLock::GEMS, gems);
    }
    static float keys() { return profile().getCurrencyAmount(ChapterLock::KEYS); }
    static float gems() { return profile().getCurrencyAmount(ChapterLock::GEMS); }
    // The wait of 0.6 seconds lets the lock finish its fade and remove itself, so the caller can
    // check the end state.
    void accept(ChapterLock* lock) {
        ASSERT_TRUE(lock->getDialog());
        lock->getDialog()->onAccept();
        seconds(0.6f);
    }
};

TEST_F(ChapterLockTest, ANewPlayerSeesChapterOneOpenAndTheOthersLockedAtTheirPrices) {
    MapSelection* selection = MapSelection::createFromLayout();
    ASSERT_TRUE(selection);
    scene->addChild(selection);
    ASSERT_EQ(selection->getChapters().size(), 4u);
    struct Expected {
        float keys, gems;
    };
    // Indexed by page, so entry 1 is chapter 2 at 6 keys or 18 gems. Entry 0 is just a
    // placeholder: chapter 1 has no lock, and the loop moves on before reading it.
    const Expected expected[] = {{0, 0}, {6, 18}, {15, 45}, {30, 90}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("chapter " + std::to_string(i + 1));
        ChapterLock* lock = nullptr;
        for (engine::Node* child : selection->getChapters()[i]->getChildren())
            if (auto* found = dynamic_cast<ChapterLock*>(child)) lock = found;
        ASSERT_EQ(lock != nullptr, i > 0);
        if (!lock) continue;
        EXPECT_FLOAT_EQ(lock->getKeysCost()->getAmount(), expected[i].keys);
        EXPECT_FLOAT_EQ(lock->getGemsCost()->getAmount(), expected[i].gems);
    }
    // Numbers outside the four priced chapters, 0 included, fall back to 10 keys and 10 gems.
    for (int other : {0, 5, 12}) {
        EXPECT_FLOAT_EQ(ChapterLock::getPrices(other).keys, 10) << other;
        EXPECT_FLOAT_EQ(ChapterLock::getPrices(other).gems, 10) << other;
    }
}

TEST_F(ChapterLockTest, ADoubleTapWithSixKeysBuysChapterTwoOnce) {
    // Twice the price of 6, so a second payment would go through and show as 0 keys left. With
    // just 6 keys a double purchase could not be noticed.
    give(12, 0);
    engine::RefPtr<ChapterLock> lock(lockFor(2));  // held: it removes itself once open
    lock->unlockWithKeys();
    lock->unlockWithKeys();  // the second tap finds the question already asked
    UnlockChapterDialog* dialog = lock->getDialog();
    ASSERT_TRUE(dialog);
    EXPECT_FLOAT_EQ(dialog->getCostNode()->getAmount(), 6);
    dialog->onAccept();
    dialog->onAccept();
    EXPECT_FLOAT_EQ(keys(), 6);
    EXPECT_TRUE(profile().isChapterUnlocked(2));
    // The fading lock's buttons are off: a tap during the fade asks nothing and spends nothing.
    lock->unlockWithKeys();
    lock->unlockWithGems();
    seconds(0.6f);
    EXPECT_FLOAT_EQ(keys(), 6);
    EXPECT_EQ(lock->getParent(), nullptr) << "the lock removes itself after its fade";
}

// One purchase attempt on chapter 2, at 6 keys or 18 gems, with the amounts before it and the
// expected result after it.
struct PaymentCase {
    const char* name;
    float keys, gems;       // held when the question is asked
    float keysSpentBefore;  // elsewhere, while the question is shown
    bool useKeys;
    bool unlocked;
    float keysAfter, gemsAfter;
    int currencyScreens;
    bool shop;  // pushed on its keys page
};

class ChapterLockPaymentTest : public ChapterLockTest, public testing::WithParamInterface<PaymentCase> {};

TEST_P(ChapterLockPaymentTest, SpendsOnlyTheChosenCurrencyAndOnlyWhenItSuffices) {
    const PaymentCase& c = GetParam();
    RecordingCurrencyScreen currency;
    give(c.keys, c.gems);
    engine::RefPtr<ChapterLock> lock(lockFor(2));  // held: it removes itself once open
    c.useKeys ? lock->unlockWithKeys() : lock->unlockWithGems();
    // With too little of the chosen currency no question is asked, and the checks below then look
    // at the untouched amounts and at the screen opened instead.
    if (lock->getDialog()) {
        profile().reduceCurrencyAmount(ChapterLock::KEYS, c.keysSpentBefore);
        accept(lock);
    }
    EXPECT_EQ(profile().isChapterUnlocked(2), c.unlocked);
    EXPECT_FLOAT_EQ(keys(), c.keysAfter);
    EXPECT_FLOAT_EQ(gems(), c.gemsAfter);
    EXPECT_EQ(currency.getOpenedCount(), c.currencyScreens);
    ShopScene* shop = NodeExtension::findChildOfType<ShopScene>(director().getRunningScene());
    EXPECT_EQ(shop != nullptr, c.shop);
    if (shop) EXPECT_EQ(shop->getCategory(), ShopScene::CATEGORY_MISC);
}

// In the last row 6 keys are enough for the question, but 1 is spent before the answer. The 5 left
// are too few, so nothing is bought, and the 18 gems stay although they would have covered the
// other price.
const PaymentCase PAYMENT_CASES[] = {
    {"six keys buy with keys", 6, 0, 0, true, true, 0, 0, 0, false},
    {"five keys spend nothing", 5, 100, 0, true, false, 5, 100, 0, true},
    {"eighteen gems buy with gems", 0, 18, 0, false, true, 0, 0, 0, false},
    {"seventeen gems spend nothing", 50, 17, 0, false, false, 50, 17, 1, false},
    {"keys short at accept leave the gems", 6, 18, 1, true, false, 5, 18, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChapterLockPaymentTest, testing::ValuesIn(PAYMENT_CASES),
                         [](const auto& info) { return testsupport::testNameOf(info.param.name); });

TEST_F(ChapterLockTest, AnOpenChapterCostsNothing) {
    give(6, 18);
    engine::RefPtr<ChapterLock> lock(lockFor(2));  // held: it removes itself once open
    lock->unlockWithKeys();
    // The chapter opens between question and answer, so the lock has to look again when accepted.
    // It takes no payment, yet it still goes away.
    profile().unlockChapter(2);  // opened meanwhile (a victory event)
    accept(lock);
    EXPECT_FLOAT_EQ(keys(), 6);
    EXPECT_FLOAT_EQ(gems(), 18);
    EXPECT_EQ(lock->getParent(), nullptr);
}

// Payment and unlock must reach storage together. After a relaunch the chapter is either open with
// 0 keys left or locked with all 10 kept; which of the two depends on where the saving stopped.
TEST_F(ChapterLockTest, ACrashBetweenPaymentAndUnlockLeavesBothOrNeither) {
    struct Crash {
        const char* name;
        std::function<void()> arm;
    };
    const Crash crashes[] = {
        {"no crash", [] {}},
        {"pending saves half written",
         [] { engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::DuringTemporaryWrite); }},
        {"pending saves not renamed",
         [] { engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::BeforeRename); }},
        {"after 0 writes", [] { ProfileStorage::setCrashAfterGroupWritesForTests(0); }},
        {"after 1 write", [] { ProfileStorage::setCrashAfterGroupWritesForTests(1); }},
    };
    // Raised before each use, so the five cases buy chapters 11 to 15. A new chapter per case
    // keeps an unlock saved by one from passing as the result of the next.
    int chapter = 10;  // chapters beyond the shipped four: 10 keys each, still locked
    for (const Crash& crash : crashes) {
        SCOPED_TRACE(crash.name);
        Profile& before = relaunch();
        // A case that ended locked has kept its 10 keys. Clearing them first makes the amount
        // exactly one price again, not 20.
        before.reduceCurrencyAmount(ChapterLock::KEYS, before.getCurrencyAmount(ChapterLock::KEYS));
        before.increaseCurrencyAmount(ChapterLock::KEYS, 10);
        ChapterLock* lock = ChapterLock::create();
        lock->setChapterNumber(++chapter);
        {
            engine::ScopedLogCapture log;
            crash.arm();
            // Called directly, without the dialog, so the armed crash point meets the writes of
            // this purchase. True chooses keys.
            lock->buyChapter(true);
        }
        // Both crash points are disarmed before the relaunch, so that reading back and the next
        // case's preparation run normally.
        engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::None);
        ProfileStorage::setCrashAfterGroupWritesForTests(-1);
        Profile& after = relaunch();
        const bool unlocked = after.isChapterUnlocked(chapter);
        EXPECT_FLOAT_EQ(after.getCurrencyAmount(ChapterLock::KEYS), unlocked ? 0 : 10)
            << "unlocked " << unlocked;
        // The case without a crash must really buy. Otherwise code that saved nothing at all would
        // pass the check above in every case.
        if (std::string(crash.name) == "no crash") EXPECT_TRUE(unlocked);
    }
}

}  // namespace
