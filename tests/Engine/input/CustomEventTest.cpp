/*
 * Checks the delivery of named events through the process-wide dispatcher: order by priority,
 * payload, and what happens when the listener list changes while an event is being sent. Listeners
 * append labels to `calls`, and a test compares that list after one or more dispatches. Several
 * tests drain the autorelease pool first, so that the dispatcher's own references are what keeps
 * the listeners alive. The dispatcher is shared by the whole process, so the fixture clears it
 * around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "input/EventDispatcher.h"

namespace engine {
namespace {

class CustomEventTest : public testing::Test {
protected:
    void SetUp() override { dispatcher.removeAllEventListeners(); }
    void TearDown() override {
        // The recorded lambdas hold `this`, so they have to be gone before the fixture is
        // destroyed. Enabling the dispatcher again keeps a test that switched it off from
        // silencing the next ones.
        dispatcher.removeAllEventListeners();
        dispatcher.setEnabled(true);
    }

    // Registers a listener that records `label` when it hears "Ping".
    EventListenerCustom* record(const std::string& label, int priority = 1) {
        // `label` is captured by value because the listener outlives this call.
        return dispatcher.addCustomEventListener(
            "Ping", [this, label](EventCustom&) { calls.push_back(label); }, priority);
    }

    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    std::vector<std::string> calls;
};

TEST_F(CustomEventTest, LowerPriorityValueFirstAndEqualsInRegistrationOrder) {
    // Registered out of order on purpose: sorting gives -3, 1, 5, 5, 10, and the two fives keep
    // the order b1, b2.
    record("b1", 5);
    record("a", -3);
    record("c", 10);
    record("b2", 5);
    record("default");  // priority 1
    dispatcher.dispatchCustomEvent("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "default", "b1", "b2", "c"}));
}

TEST_F(CustomEventTest, PayloadAndNameReachTheListenerAndOtherNamesAreNotCalled) {
    int payload = 42;
    void* received = nullptr;
    std::string name;
    dispatcher.addCustomEventListener("UnitDeath", [&](EventCustom& e) {
        received = e.getUserData();
        name = e.getEventName();
    });
    record("ping");
    dispatcher.dispatchCustomEvent("UnitDeath", &payload);
    // The listener gets the sender's pointer itself, not a copy, so the payload has to live until
    // the dispatch returns.
    EXPECT_EQ(received, &payload);
    EXPECT_EQ(name, "UnitDeath");
    EXPECT_TRUE(calls.empty());
}

TEST_F(CustomEventTest, ListenerRemovingItselfDuringDispatchIsCalledOnce) {
    EventListenerCustom* self = nullptr;
    // `self` is captured by reference: it gets its value only after this call returns, before the
    // first dispatch.
    self = dispatcher.addCustomEventListener("Ping", [&](EventCustom&) {
        calls.push_back("self");
        dispatcher.removeEventListener(self);
    });
    record("after");
    // With the pool's reference gone, removal inside the callback drops the last known owner while
    // that callback is still running.
    AutoreleasePool::getInstance().drain();  // only the dispatcher holds the listeners now

    dispatcher.dispatchCustomEvent("Ping");
    dispatcher.dispatchCustomEvent("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "after", "after"}));
}

TEST_F(CustomEventTest, ListenerRemovedByAnEarlierOneIsNotCalledInTheSameDispatch) {
    EventListenerCustom* victim = nullptr;
    dispatcher.addCustomEventListener("Ping", [&](EventCustom&) {
        calls.push_back("killer");
        dispatcher.removeEventListener(victim);
    });
    // Registered after the killer, so it comes later in the dispatch and is removed before its
    // turn.
    victim = record("victim");
    AutoreleasePool::getInstance().drain();

    dispatcher.dispatchCustomEvent("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
    EXPECT_EQ(dispatcher.getCustomEventListenerCount("Ping"), 1u);
}

TEST_F(CustomEventTest, RemovingAllListenersOfTheNameDuringDispatchStopsTheRest) {
    dispatcher.addCustomEventListener("Ping", [&](EventCustom&) {
        calls.push_back("first");
        // Removes the running listener as well as the waiting one, hence the count of 0 below.
        dispatcher.removeCustomEventListeners("Ping");
    });
    record("second");
    dispatcher.dispatchCustomEvent("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(dispatcher.getCustomEventListenerCount("Ping"), 0u);
}

TEST_F(CustomEventTest, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    bool added = false;
    dispatcher.addCustomEventListener(
        "Ping",
        [&](EventCustom&) {
            calls.push_back("adder");
            // Adds the pair only once, or the second dispatch would register two more.
            if (!added) {
                added = true;
                record("late", 100);
                // Would sort ahead of the adder, yet it must not be called in the dispatch that is
                // already under way.
                record("early", -100);
            }
        },
        0);
    dispatcher.dispatchCustomEvent("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    calls.clear();
    dispatcher.dispatchCustomEvent("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "adder", "late"}));
}

TEST_F(CustomEventTest, NestedDispatchOfTheSameEventIsSafe) {
    int depth = 0;
    dispatcher.addCustomEventListener("Ping", [&](EventCustom&) {
        calls.push_back("outer" + std::to_string(depth));
        // The outer call logs depth 0, and `depth` becomes 1 before the nested dispatch starts.
        // The inner call therefore logs "outer1", finds the test false and ends the recursion.
        if (depth++ == 0) dispatcher.dispatchCustomEvent("Ping");
    });
    dispatcher.dispatchCustomEvent("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer0", "outer1"}));
}

TEST_F(CustomEventTest, StopPropagationSkipsLaterListeners) {
    // Priority 0 puts it ahead of "later", which has priority 1.
    dispatcher.addCustomEventListener(
        "Ping", [&](EventCustom& e) { calls.push_back("stopper"), e.stopPropagation(); }, 0);
    record("later");
    dispatcher.dispatchCustomEvent("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"stopper"}));
}

TEST_F(CustomEventTest, DisabledDispatcherOrListenerDeliversNothing) {
    EventListenerCustom* listener = record("x");
    dispatcher.setEnabled(false);
    EXPECT_FALSE(dispatcher.isEnabled());
    dispatcher.dispatchCustomEvent("Ping");
    EXPECT_TRUE(calls.empty());

    dispatcher.setEnabled(true);
    listener->setEnabled(false);
    dispatcher.dispatchCustomEvent("Ping");
    EXPECT_TRUE(calls.empty());
    listener->setEnabled(true);
    dispatcher.dispatchCustomEvent("Ping");
    // One call, not three: events sent while the dispatcher or the listener was off are dropped,
    // not queued.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CustomEventTest, DispatcherRetainsListenersUntilRemoved) {
    RefPtr<EventListenerCustom> listener = record("x");
    AutoreleasePool::getInstance().drain();
    // One reference belongs to the RefPtr and one to the dispatcher; the drain has taken away the
    // pool's.
    EXPECT_EQ(listener->getReferenceCount(), 2u);
    EXPECT_TRUE(listener->isRegistered());
    dispatcher.removeEventListener(listener);
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    EXPECT_FALSE(listener->isRegistered());
}

TEST_F(CustomEventTest, MisuseIsReportedAndIgnored) {
    ScopedLogCapture log;
    EventListenerCustom* listener = record("once");
    dispatcher.addEventListenerWithFixedPriority(listener, 3);  // already registered
    dispatcher.addEventListenerWithFixedPriority(nullptr, 3);
    // A listener without a callback is refused like the null one. Together with the repeated
    // registration this makes three reports, and "once" stays registered a single time.
    dispatcher.addEventListenerWithFixedPriority(EventListenerCustom::create("Ping", nullptr), 3);
    EXPECT_EQ(log.assertionCount(), 3u);
    dispatcher.dispatchCustomEvent("Ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
}

}  // namespace
}  // namespace engine
