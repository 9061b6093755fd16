/*
 * Drives the currency screen through its button callbacks and direct calls, then reads the profile
 * to see what was paid and what is remembered as taken. The fixture registers an opener with
 * CurrencyScreen, so that open() pushes a real scene over the fixture's own. The crash test arms a
 * static crash point, takes one reward, disarms the point and reloads everything, so it compares
 * what reached the disk and not what memory held. Profile, user defaults and crash points outlive
 * a single case, which is why startOver and TearDown put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/app/WidgetTestSupport.h"
#include "app/DescriptionPad.h"
#include "app/GameRegistry.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "bridges/CurrencyScreen.h"
#include "platform/SafeFile.h"
#include "platform/UserDefault.h"
#include "progression/ProfileStorage.h"
#include "screens/CurrencyScene.h"
#include "screens/GameCurrencyScreen.h"

using namespace ww;

namespace {

// What a relaunch finds of one take.
struct Holdings {
    // The defaults describe an untouched profile, so Holdings{} doubles as the expected result
    // when a take is lost.
    float coins = 0;
    float gems = 0;
    bool giftTaken = false;
    bool coinsOfferTaken = false;
    bool operator==(const Holdings&) const = default;
};

// gtest finds this by argument-dependent lookup and prints the four values when a comparison
// fails.
std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    return out << "coins " << h.coins << ", gems " << h.gems << ", gift taken " << h.giftTaken
               << ", coins offer taken " << h.coinsOfferTaken;
}

class CurrencySceneTest : public widgettest::WidgetSceneTest {
protected:
    void SetUp() override {
        WidgetSceneTest::SetUp();
        GameRegistry::registerLayoutClasses();
        CurrencyScreen::setInstance(&opener_);
    }
    // The registered opener is a member of this fixture, so its pointer is withdrawn before the
    // fixture dies. Both crash points are disarmed here as well, so that a test which ends early
    // cannot leave one armed for the next.
    void TearDown() override {
        CurrencyScreen::setInstance(nullptr);
        engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::None);
        ProfileStorage::setCrashAfterGroupWritesForTests(-1);
        WidgetSceneTest::TearDown();
    }
    // The screen pushed over the running scene as the game opens it.
    CurrencyScene* openScreen() {
        const std::size_t before = director().getSceneStackSize();
        CurrencyScreen::open();
        EXPECT_EQ(director().getSceneStackSize(), before + 1);
        frames(1);
        // The screen is a child of the running scene, not the scene itself. When none is found the
        // test is marked failed and null is returned, so callers check the result before using it.
        for (engine::Node* child : director().getRunningScene()->getChildren())
            if (auto* screen = dynamic_cast<CurrencyScene*>(child)) return screen;
        ADD_FAILURE() << "no currency screen is running";
        return nullptr;
    }
    // Memory is cleared before the files, and the store's backup goes with the store, so nothing
    // of an earlier case is left to load. The reload follows the removals because the defaults
    // would otherwise keep their old values in memory.
    void startOver() {
        Profile::resetForTests();
        const std::string root = engine::FileUtils::getInstance().getWritablePath();
        std::filesystem::remove_all(std::filesystem::path(root) / "Profiles");
        const std::string store = engine::UserDefault::getInstance().getFilePath();
        std::filesystem::remove(store);
        std::filesystem::remove(engine::backupPathFor(store));
        engine::UserDefault::getInstance().reload();
        while (director().getSceneStackSize() > 1) director().popScene();
        frames(1);
    }
    // Imitates a new launch: the profile in memory is dropped, pending autoreleases are drained
    // and the defaults are read again before profile() is asked for anything.
    Holdings holdingsAfterRelaunch() {
        Profile::resetForTests();
        engine::AutoreleasePool::getInstance().drain();
        engine::UserDefault::getInstance().reload();
        Profile& p = profile();
        // The gift flag is stored the other way round, as "first visit". A missing setting reads
        // as true and therefore as gift not taken.
        return {p.getCurrencyAmount("Coins"), p.getCurrencyAmount("Gems"),
                !p.getUserSetting(CurrencyScene::FIRST_VISIT_KEY, true).asBool(),
                p.getUserSetting(std::string(CurrencyScene::OFFER_TAKEN_PREFIX) + "Coins", false).asBool()};
    }
    GameCurrencyScreen opener_;
};

TEST_F(CurrencySceneTest, ShowsTheGiftAndTheThreeOffers) {
    CurrencyScene* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getOffersCount(), 3u);
    ASSERT_EQ(screen->getOfferPads().size(), 3u);
    ASSERT_NE(screen->getGiftPad(), nullptr);
    EXPECT_TRUE(screen->getGiftPad()->getActionButton()->isEnabled());
    EXPECT_EQ(screen->getGiftPad()->getMoneyNode()->getAmountLabel()->getString(), "1000");
    // The order matters beyond this test: others take offer 0 as Coins, 1 as Gems and 2 as Keys.
    const char* shown[][2] = {{"Coins", "500"}, {"Gems", "2"}, {"Keys", "1"}};
    for (std::size_t i = 0; i < 3; ++i) {
        MoneyNode* money = screen->getOfferPads()[i]->getMoneyNode();
        EXPECT_EQ(money->getCurrency(), shown[i][0]);
        EXPECT_EQ(money->getAmountLabel()->getString(), shown[i][1]);
    }
}

TEST_F(CurrencySceneTest, GiftAndOffersPayOnce) {
    CurrencyScene* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    MenuButton* gift = screen->getGiftPad()->getActionButton();
    // Calling the callback directly bypasses the disabled button, so the second call pays nothing
    // only if the take itself refuses it.
    gift->getCallback()();
    gift->getCallback()();  // a second take in the same frame
    EXPECT_FALSE(gift->isEnabled());
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), 1000);
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Gems"), 3);

    struct Case {
        std::size_t offer;
        const char* currency;
        float after;
    };
    // The expected amounts include the gift taken above: 1000 + 500 = 1500 coins, 3 + 2 = 5 gems,
    // and 0 + 1 = 1 key.
    for (const Case& c : {Case{0, "Coins", 1500}, Case{1, "Gems", 5}, Case{2, "Keys", 1}}) {
        SCOPED_TRACE(c.currency);
        MenuButton* take = screen->getOfferPads()[c.offer]->getActionButton();
        take->getCallback()();
        take->getCallback()();
        EXPECT_FALSE(take->isEnabled());
        EXPECT_FLOAT_EQ(profile().getCurrencyAmount(c.currency), c.after);
        EXPECT_FALSE(screen->takeOffer(c.offer));
    }

    // A later visit finds everything taken.
    pressBack();
    frames(1);
    CurrencyScene* again = openScreen();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->takeGift());
    EXPECT_FALSE(again->getGiftPad()->getActionButton()->isEnabled());
    for (DescriptionPad* pad : again->getOfferPads()) EXPECT_FALSE(pad->getActionButton()->isEnabled());
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), 1500);
}

// A crash anywhere in a take: the next launch finds the flag and the money both, or neither.
TEST_F(CurrencySceneTest, TakeSurvivesACrashAfterEachWrite) {
    struct Crash {
        std::string name;
        std::function<void()> arm;
        bool completes;
    };
    // In the two failing cases the pending saves never get written in full, so a relaunch has
    // nothing to finish and finds neither flag nor money.
    std::vector<Crash> crashes{
        {"no crash", [] {}, true},
        {"pending saves half written",
         [] { engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::DuringTemporaryWrite); },
         false},
        {"pending saves not renamed",
         [] { engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::BeforeRename); }, false},
    };
    // Here the pending saves are already stored, so even a crash after 0 writes of the group must
    // end with the whole take present. The count is captured by value because the loop variable is
    // gone when arm runs.
    for (int writes = 0; writes < 4; ++writes)
        crashes.push_back({"after " + std::to_string(writes) + " writes",
                           [writes] { ProfileStorage::setCrashAfterGroupWritesForTests(writes); }, true});
    struct Take {
        const char* name;
        std::function<void(CurrencyScene*)> take;
        Holdings after;
    };
    const Take takes[] = {{"gift", [](CurrencyScene* s) { s->takeGift(); }, {1000, 3, true, false}},
                          {"coins offer", [](CurrencyScene* s) { s->takeOffer(0); }, {500, 0, false, true}}};
    // Two takes with seven crash cases each give 14 runs, each from an empty store. That is why
    // the coins offer ends at 500 and not 1500.
    for (const Take& take : takes) {
        for (const Crash& crash : crashes) {
            SCOPED_TRACE(std::string(take.name) + ", " + crash.name);
            startOver();
            CurrencyScene* screen = openScreen();
            ASSERT_NE(screen, nullptr);
            {
                engine::ScopedLogCapture log;
                crash.arm();
                take.take(screen);
                EXPECT_EQ(log.contains("could not write the pending saves"), !crash.completes);
            }
            // Disarmed before the relaunch, whose own writes must not be cut short.
            engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::None);
            ProfileStorage::setCrashAfterGroupWritesForTests(-1);
            EXPECT_EQ(holdingsAfterRelaunch(), crash.completes ? take.after : Holdings{});
            // The second relaunch shows that finishing a take is not repeated: a gift paid again
            // would give 2000 coins instead of 1000.
            EXPECT_EQ(holdingsAfterRelaunch(), crash.completes ? take.after : Holdings{});
        }
    }
}

// Opening the screen while it is already running must leave the scene stack alone, so that one
// Back is enough to return.
TEST_F(CurrencySceneTest, OpeningWhileItRunsPushesNothingAndBackPops) {
    ASSERT_NE(openScreen(), nullptr);
    const std::size_t stacked = director().getSceneStackSize();
    CurrencyScreen::open();
    EXPECT_EQ(director().getSceneStackSize(), stacked);
    pressBack();
    frames(1);
    EXPECT_EQ(director().getSceneStackSize(), stacked - 1);
    EXPECT_EQ(director().getRunningScene(), scene);
    pressBack();  // Back on the screen below is not the currency screen's
    EXPECT_EQ(director().getSceneStackSize(), stacked - 1);
}

}  // namespace
