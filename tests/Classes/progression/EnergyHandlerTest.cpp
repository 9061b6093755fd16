/*
 * Checks hero energy: its limits, its recovery of one point per second, the catch-up after the
 * game was closed, the native queries and the paid refill. Two clocks matter here. The monotonic
 * one drives recovery while the game runs, in the background too, and the wall clock counts when a
 * saved state is loaded. The fixture's clock can advance time or shift the wall clock alone, which
 * lets tests imitate a user changing the device time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileTestFixture.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "base/Log.h"
#include "bridges/AnalyticsService.h"
#include "progression/EnergyHandler.h"
#include "progression/EnergyRefill.h"
#include "progression/NotificationSchedulerEntryPoints.h"
#include "scene/Director.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

constexpr const char* HERO = "Witcher";

// Counts the analytics events it is sent.
class EventCounter : public AnalyticsService {
public:
    void setTrackingId(const std::string&) override {}
    void setDispatchIntervalSeconds(int) override {}
    void setLoggingEnabled(bool) override {}
    void startSession() override {}
    void stopSession() override {}
    // The last two arguments are dropped, so an event is kept as text such as "Energy/PaidRefill".
    void sendEvent(const std::string& category, const std::string& action, const std::string&,
                   long) override {
        events.push_back(category + "/" + action);
    }
    void sendScreenView(const std::string&) override {}
    std::vector<std::string> events;
};

class EnergyTest : public ww::testing::ProfileTest {
protected:
    void TearDown() override {
        AnalyticsService::setInstance(nullptr);  // a test may have installed a local recorder
        // The director is a singleton, so the time scale one test sets would otherwise reach the
        // next.
        engine::Director::getInstance().reset();
        ProfileTest::TearDown();
    }

    // A saved state of one hero, written `age` seconds before now (by the wall clock).
    VariantMap savedState(float energy, double age, engine::Variant maximum = 3) const {
        // The time is saved as text in whole seconds. A negative age puts it in the future, as if
        // the clock had been moved back since.
        const std::string time = std::to_string(static_cast<long long>(clock_.now() - age));
        VariantMap state{
            {"Heroes", VariantList{VariantMap{{"Name", HERO}, {"Energy", energy}, {"Time", time}}}}};
        // A null maximum leaves the key out altogether, which is how a test gets a state without
        // "MaxEnergy".
        if (!maximum.isNull()) state["MaxEnergy"] = maximum;
        return state;
    }

    // A handler apart from the profile's, with a maximum of 3 and this one hero.
    static RefPtr<EnergyHandler> handlerAt(float energy) {
        RefPtr<EnergyHandler> handler = EnergyHandler::create(3);
        handler->trackHero(HERO, energy);
        return handler;
    }

    // Real time passes: frames at the director's time scale, the monotonic clock at full speed.
    void runFrames(double seconds, float frame = 0.1f) {
        // The small margin keeps rounding from adding one more frame when the summed steps end a
        // hair short of the total.
        for (double t = 0; t < seconds - 1e-6; t += frame) {
            clock_.advance(frame);
            engine::Director::getInstance().mainLoop(frame);
        }
    }

    static void post(const GameEvent<void>& event) { postEvent(event); }
};

TEST_F(EnergyTest, QueriesAndChangesKeepEnergyBetweenZeroAndTheMaximum) {
    struct Case {
        const char* name;
        float start;
        std::function<void(EnergyHandler&)> change;
        float energy;
        float nextRestore;
        float fullRestore;
    };
    // Times are in seconds at one point per second. From 2.25 the next whole point is also the
    // maximum, so both times are 0.75. From 0 the next point takes 1 and the full restore 3. A
    // full hero needs 0 for the full restore, yet its next point still reads 1.
    const Case cases[] = {
        {"a quarter short of a point", 2.25f, [](EnergyHandler&) {}, 2.25f, 0.75f, 0.75f},
        {"at the maximum the next point is a whole duration", 3, [](EnergyHandler&) {}, 3, 1, 0},
        {"a point taken at 0.4 leaves 0", 0.4f, [](EnergyHandler& h) { h.decreaseEnergy(HERO, 1); }, 0, 1, 3},
        {"an increase stops at the maximum", 2, [](EnergyHandler& h) { h.increaseEnergy(HERO, 5); }, 3, 1, 0},
        {"a lower maximum lowers the hero", 3, [](EnergyHandler& h) { h.setMaxEnergyAmount(2); }, 2, 1, 0},
        {"tracking is capped too", 3, [](EnergyHandler& h) { h.trackHero(HERO, 7); }, 3, 1, 0},
        {"a refill fills", 0.5f, [](EnergyHandler& h) { h.refillEnergyForAll(); }, 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<EnergyHandler> handler = handlerAt(c.start);
        c.change(*handler);
        EXPECT_FLOAT_EQ(handler->getEnergy(HERO), c.energy);
        EXPECT_FLOAT_EQ(handler->getNextRestoreRemainingTime(HERO), c.nextRestore);
        EXPECT_FLOAT_EQ(handler->getFullRestoreRemainingTime(HERO), c.fullRestore);
        // The form without a name covers the tracked heroes together; with one hero it must equal
        // the value above.
        EXPECT_FLOAT_EQ(handler->getFullRestoreRemainingTime(), c.fullRestore);
    }
}

TEST_F(EnergyTest, NegativeAmountsAreReportedAndStillClamped) {
    RefPtr<EnergyHandler> handler = handlerAt(1);
    engine::ScopedLogCapture log;
    // 1 - 5 would be -4 and is held at 0. The negative decrease then works as an increase, 0 + 5,
    // and is held at 3.
    handler->increaseEnergy(HERO, -5);
    EXPECT_FLOAT_EQ(handler->getEnergy(HERO), 0);
    handler->decreaseEnergy(HERO, -5);
    EXPECT_FLOAT_EQ(handler->getEnergy(HERO), 3);
    EXPECT_EQ(log.assertionCount(), 2u);
}

TEST_F(EnergyTest, LoadingCatchesUpTheClosedTimeWithinZeroAndFull) {
    struct Case {
        const char* name;
        float saved;
        double age;  // now - "Time"
        float loaded;
    };
    // The loaded energy is the saved energy plus one point per second of age, capped at 3: 0 + 2 =
    // 2, while 0 + 60 stops at 3. A saved time in the future adds nothing and takes nothing away,
    // so 1.5 stays 1.5.
    const Case cases[] = {
        {"closed for two seconds", 0, 2, 2},
        {"closed for a minute", 0, 60, 3},
        {"clock moved back an hour", 1.5f, -3600, 1.5f},
        {"clock moved forward a day", 1, 86400, 3},
        {"saved full", 3, 10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<EnergyHandler> handler = EnergyHandler::create(savedState(c.saved, c.age));
        EXPECT_FLOAT_EQ(handler->getEnergy(HERO), c.loaded);
        EXPECT_FLOAT_EQ(handler->getMaxEnergyAmount(), 3);
    }
}

TEST_F(EnergyTest, MissingOrZeroMaximumReadsTheDefaultWithALogLine) {
    // A missing key, zero and a negative number are treated alike. The catch-up still runs against
    // the default maximum: 1 saved a second ago reads 2.
    for (const engine::Variant& maximum : {engine::Variant(), engine::Variant(0), engine::Variant(-2)}) {
        engine::ScopedLogCapture log;
        RefPtr<EnergyHandler> handler = EnergyHandler::create(savedState(1, 1, maximum));
        EXPECT_TRUE(log.contains("MaxEnergy"));
        EXPECT_FLOAT_EQ(handler->getMaxEnergyAmount(), 3);
        EXPECT_FLOAT_EQ(handler->getEnergy(HERO), 2);
    }
}

TEST_F(EnergyTest, RegenerationCountsMonotonicSecondsWhateverTheTimeScale) {
    // At this scale two real seconds are 0.4 seconds of game time. An energy of 2 afterwards shows
    // that recovery ignores the scale.
    engine::Director::getInstance().setTimeScale(0.2f);
    RefPtr<EnergyHandler> handler = handlerAt(0);
    runFrames(2);
    EXPECT_NEAR(handler->getEnergy(HERO), 2, 1e-3);
    // The wall clock moved by the user changes nothing while the game runs.
    clock_.shiftWallClock(-3600);
    EXPECT_NEAR(handler->getEnergy(HERO), 2, 1e-3);
}

TEST_F(EnergyTest, BackgroundAndForegroundFollowTheMonotonicClock) {
    struct Case {
        const char* name;
        bool background;
        double monotonicAway;
        double wallShift;  // beyond the monotonic time
        float energy;
    };
    // Only the monotonic part of the absence counts. With the clock a day ahead, one second away
    // still gives 1 and not the full 3, so moving the clock gains nothing.
    const Case cases[] = {
        {"a second in the background", true, 1, 0, 1},
        {"clock moved back an hour in the background", true, 0.5, -3600, 0.5f},
        {"clock moved forward a day in the background", true, 1, 86400, 1},
        {"a foreground without a background", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<EnergyHandler> handler = handlerAt(0);
        if (c.background) post(GameEvents::DID_ENTER_BACKGROUND);
        clock_.advance(c.monotonicAway);
        clock_.shiftWallClock(c.wallShift);
        // Posted in every case, so the last one checks that a foreground event with no background
        // before it adds no energy.
        post(GameEvents::WILL_ENTER_FOREGROUND);
        EXPECT_NEAR(handler->getEnergy(HERO), c.energy, 1e-4);
    }
}

TEST_F(EnergyTest, SavedTimeIsTheTrustedWallTimeAcrossAClockChange) {
    RefPtr<EnergyHandler> handler = handlerAt(1);
    const double start = clock_.now();
    clock_.advance(0.5);
    clock_.shiftWallClock(-3600);
    VariantMap saved = handler->asValueMap();
    // A reference into saved, which is why the map is kept in a variable of its own.
    const VariantMap& hero = saved.at("Heroes").asValueList().at(0).asValueMap();
    // The saved time follows the monotonic clock, start plus 0.5, and ignores the shift of an
    // hour. Cut to whole seconds, it equals the start.
    EXPECT_EQ(hero.at("Time").asString(), std::to_string(static_cast<long long>(start)));
    EXPECT_FLOAT_EQ(hero.at("Energy").asFloat(), 1.5f);
    EXPECT_FLOAT_EQ(saved.at("MaxEnergy").asFloat(), 3);
}

TEST_F(EnergyTest, NativeEntryPointsAnswerFromTheProfile) {
    profile().getEnergyHandler()->trackHero("Gnome", 2.25f);
    profile().getEnergyHandler()->trackHero(HERO, 1);
    // The null arguments stand for the JNI environment and class, so these functions must answer
    // without them. The slowest hero decides: one needs 3 - 2.25 = 0.75 seconds, the other 3 - 1 =
    // 2.
    EXPECT_FLOAT_EQ(
        Java_com_orvanta_wallwarden_Notifications_NotificationScheduler_getFullRestoreRemainingTime(nullptr,
                                                                                                    nullptr),
        2);
    EXPECT_FLOAT_EQ(
        Java_com_orvanta_wallwarden_Notifications_NotificationScheduler_getOneEnergyRestoreDuration(nullptr,
                                                                                                    nullptr),
        1);
}

TEST_F(EnergyTest, TwoFreeRefillsThenOnePaidWithGems) {
    EventCounter analytics;
    AnalyticsService::setInstance(&analytics);
    // A pointer, because each relaunch below gives another profile and the former one must not be
    // used again.
    Profile* p = &profile();
    p->increaseCurrencyAmount(Profile::CURRENCY_GEMS, 5);
    struct Step {
        bool free;
        float gemsAfter;
    };
    // The third refill costs 2 gems, so 5 becomes 3.
    for (const Step& step : {Step{true, 5}, Step{true, 5}, Step{false, 3}}) {
        p->getEnergyHandler()->decreaseEnergy(HERO, 3);
        // A new offer for each step, because whether it is free is settled when it is made.
        EnergyRefill refill(*p);
        EXPECT_EQ(refill.isFreeRefill(), step.free);
        EXPECT_FLOAT_EQ(refill.getPrice(), step.free ? 0 : 2);
        EXPECT_TRUE(refill.refill());
        EXPECT_FALSE(refill.refill());  // a second accept on the same offer charges nothing
        EXPECT_FLOAT_EQ(p->getCurrencyAmount(Profile::CURRENCY_GEMS), step.gemsAfter);
        // The refill reached the saved state with its payment.
        p = &relaunch();
        EXPECT_FLOAT_EQ(p->getEnergyHandler()->getEnergy(HERO), 3);
        EXPECT_FLOAT_EQ(p->getCurrencyAmount(Profile::CURRENCY_GEMS), step.gemsAfter);
    }
    // The paid refill does not raise the count, so it stays at 2 after three refills.
    EXPECT_EQ(p->getUserSetting(EnergyRefill::COUNT_FREE_REFILL, 0).asInt(), 2);
    EXPECT_EQ(analytics.events, std::vector<std::string>{"Energy/PaidRefill"});  // the paid one only
}

TEST_F(EnergyTest, WithoutTheGemsTheCannotPayCallRunsAndNothingIsAdded) {
    Profile& p = profile();
    // Uses up the free refills, so the offer has a price of 2 against a balance of 1 gem.
    p.setUserSetting(EnergyRefill::COUNT_FREE_REFILL, EnergyRefill::FREE_REFILL_COUNT);
    p.increaseCurrencyAmount(Profile::CURRENCY_GEMS, 1);
    p.getEnergyHandler()->decreaseEnergy(HERO, 3);
    EnergyRefill refill(p);
    int cannotPay = 0;
    // The callback runs inside refill(), so it can capture the local counter by reference.
    refill.setCannotPay([&cannotPay] { ++cannotPay; });
    EXPECT_FALSE(refill.refill());
    EXPECT_EQ(cannotPay, 1);
    EXPECT_FLOAT_EQ(p.getEnergyHandler()->getEnergy(HERO), 0);
    EXPECT_FLOAT_EQ(p.getCurrencyAmount(Profile::CURRENCY_GEMS), 1);
}

TEST_F(EnergyTest, FreeRefillCountIsReadOnceWhenTheOfferIsMade) {
    Profile& p = profile();
    p.setUserSetting(EnergyRefill::COUNT_FREE_REFILL, 1);
    EnergyRefill offer(p);
    // The offer was made at a count of 1 and stays free, although one made now would not be.
    p.setUserSetting(EnergyRefill::COUNT_FREE_REFILL, 2);
    EXPECT_TRUE(offer.isFreeRefill());
    EXPECT_TRUE(offer.refill());
    // Accepting adds one to the count as it stands then, 2 + 1 = 3, not to the 1 read when the
    // offer was made.
    EXPECT_EQ(p.getUserSetting(EnergyRefill::COUNT_FREE_REFILL, 0).asInt(), 3);
}

}  // namespace
