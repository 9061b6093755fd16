/*
 * Checks the helper that registers custom event listeners under an owner address and dispatches
 * events with pointer or Variant payloads. Listeners go through the helper into the engine's
 * dispatcher, so the tests compare the counts on both sides after removals. Both are process-wide,
 * as is the director whose frames carry delayed events; the fixture therefore clears them around
 * each test. The harder cases are a listener that removes itself while it runs and a Variant event
 * posted while the dispatcher is disabled.
 */
#include <gtest/gtest.h>

#include "app/EventDispatcherHelper.h"
#include "base/Ref.h"
#include "input/EventDispatcher.h"
#include "scene/Director.h"
#include "support/LifetimeProbe.h"

using ww::EventDispatcherHelper;

namespace {

using testsupport::LifetimeProbe;

class EventDispatcherHelperTest : public testing::Test {
protected:
    void SetUp() override {
        engine::EventDispatcher::getInstance().removeAllEventListeners();
        engine::EventDispatcher::getInstance().setEnabled(true);
        engine::Director::getInstance().reset();
    }
    void TearDown() override {
        // Removes through the helper what was registered through it. The owner addresses lie
        // inside the fixture, and a later fixture may get the same memory, so a leftover entry
        // could be taken for one of its own.
        for (const void* target : {ownerA(), ownerB()}) helper().removeEventListenersForTarget(target);
        // A test that failed while the dispatcher was disabled would otherwise leave it so for the
        // tests after it.
        engine::EventDispatcher::getInstance().setEnabled(true);
        engine::EventDispatcher::getInstance().removeAllEventListeners();
        engine::Director::getInstance().reset();
    }

    static EventDispatcherHelper& helper() { return EventDispatcherHelper::getInstance(); }
    // The helper needs an address as identity and nothing more. Two elements of one array are sure
    // to have different ones.
    const void* ownerA() const { return &owners_[0]; }
    const void* ownerB() const { return &owners_[1]; }
    // A listener that counts its calls.
    void listen(const std::string& name, const void* target, int& calls) {
        // The counter is captured by reference, so it must live for as long as events may still
        // reach this listener.
        helper().addEventListener(
            name, [&calls](engine::EventCustom&) { ++calls; }, target);
    }

private:
    int owners_[2] = {};
};

}  // namespace

TEST_F(EventDispatcherHelperTest, RemovingByNameTakesEveryListenerOfThatTargetOnly) {
    int first = 0, second = 0, otherOwner = 0, otherEvent = 0;
    listen("StartBattle", ownerA(), first);
    listen("StartBattle", ownerA(), second);
    listen("StartBattle", ownerB(), otherOwner);
    listen("GameOver", ownerA(), otherEvent);

    helper().removeEventListener("StartBattle", ownerA());
    helper().dispatchEvent("StartBattle");
    helper().dispatchEvent("GameOver");

    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(otherOwner, 1);
    EXPECT_EQ(otherEvent, 1);
    // The remaining one is owner B's listener: removal by name must not clear the event for other
    // owners.
    EXPECT_EQ(engine::EventDispatcher::getInstance().getCustomEventListenerCount("StartBattle"), 1u);
}

TEST_F(EventDispatcherHelperTest, RemovingByTargetTakesEveryEvent) {
    int start = 0, over = 0, kept = 0;
    listen("StartBattle", ownerA(), start);
    listen("GameOver", ownerA(), over);
    listen("GameOver", ownerB(), kept);

    helper().removeEventListenersForTarget(ownerA());
    helper().dispatchEvent("StartBattle");
    helper().dispatchEvent("GameOver");

    EXPECT_EQ(start + over, 0);
    EXPECT_EQ(kept, 1);
    // Both counts matter: an entry dropped from the helper alone would leave the engine calling
    // the handler, and the reverse would leave a stale record.
    EXPECT_EQ(helper().getListenerCount("StartBattle"), 0u);
    EXPECT_EQ(engine::EventDispatcher::getInstance().getCustomEventListenerCount("StartBattle"), 0u);
}

TEST_F(EventDispatcherHelperTest, ListenerRemovingItselfInsideItsHandlerKeepsItsCapturesUntilItReturns) {
    bool destroyed = false;
    bool aliveAfterRemoval = false;
    int selfCalls = 0, neighbourCalls = 0;
    {
        // The new probe starts with a count of 1 and the RefPtr adds another. The release below
        // takes the first away, and the lambda's copy keeps the probe alive once this block has
        // ended.
        engine::RefPtr<LifetimeProbe> probe(new LifetimeProbe(destroyed));
        probe->release();  // the handler's capture is now the only reference
        helper().addEventListener(
            "UnitDeath",
            [&, probe](engine::EventCustom&) {
                ++selfCalls;
                // The handler removes the listener that is running it. The next line still reads
                // captured variables, so the closure must not be destroyed before the handler
                // returns.
                helper().removeEventListenersForTarget(ownerA());
                aliveAfterRemoval = !destroyed && probe->getReferenceCount() > 0;
            },
            ownerA());
    }
    // Registered after the self-removing listener, so it also shows that a removal during dispatch
    // does not make the dispatcher skip the next one.
    listen("UnitDeath", ownerB(), neighbourCalls);

    helper().dispatchEvent("UnitDeath");
    EXPECT_TRUE(aliveAfterRemoval);
    // Draining the pool releases what was kept for the rest of the frame, and with it the closure
    // and its probe.
    engine::AutoreleasePool::getInstance().drain();  // the end of the frame
    EXPECT_TRUE(destroyed);                          // nothing keeps the removed listener
    helper().dispatchEvent("UnitDeath");

    EXPECT_EQ(selfCalls, 1);
    // One call for each of the two dispatches, while the removed listener stays at its single
    // call.
    EXPECT_EQ(neighbourCalls, 2);
}

TEST_F(EventDispatcherHelperTest, PayloadsReachListeners) {
    void* pointerSeen = nullptr;
    engine::Variant valueSeen;
    helper().addEventListener(
        "UnitDeath", [&](engine::EventCustom& event) { pointerSeen = event.getUserData(); }, ownerA());
    // A Variant payload arrives as a pointer to the Variant in the user data, so the handler casts
    // to that type and copies the value out. Using this cast on an event posted with another kind
    // of pointer would be undefined behaviour.
    helper().addEventListener(
        "StartBattle",
        [&](engine::EventCustom& event) { valueSeen = *static_cast<engine::Variant*>(event.getUserData()); },
        ownerA());

    int unit = 7;
    helper().dispatchEvent("UnitDeath", &unit);
    helper().dispatchEvent("StartBattle", engine::Variant("Witcher"));

    EXPECT_EQ(pointerSeen, &unit);
    EXPECT_EQ(valueSeen, engine::Variant("Witcher"));
}

TEST_F(EventDispatcherHelperTest, VariantEventPostedWhileDisabledArrivesOnceWhenEnabledAgain) {
    auto& dispatcher = engine::EventDispatcher::getInstance();
    auto& director = engine::Director::getInstance();
    std::vector<engine::Variant> received;
    helper().addEventListener(
        "OnOpenMap",
        [&](engine::EventCustom& event) {
            received.push_back(*static_cast<engine::Variant*>(event.getUserData()));
        },
        ownerA());
    int pointerCalls = 0;
    listen("GameOver", ownerA(), pointerCalls);

    dispatcher.setEnabled(false);
    helper().dispatchEvent("OnOpenMap", engine::Variant(2));
    helper().dispatchEvent("GameOver");  // a pointer event is simply lost
    // Five frames of 0.06 s let 0.3 s pass, so a delayed post gets its chance to go out too early
    // and be noticed.
    for (int frame = 0; frame < 5; ++frame) director.mainLoop(0.06f);
    EXPECT_TRUE(received.empty());

    dispatcher.setEnabled(true);
    // Runs several frames rather than one, so that a post which is still repeated after its
    // delivery would show up as a second entry.
    for (int frame = 0; frame < 5; ++frame) director.mainLoop(0.06f);

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].asInt(), 2);
    EXPECT_EQ(pointerCalls, 0);
}

TEST_F(EventDispatcherHelperTest, ListenersTheEngineDroppedAreForgotten) {
    int calls = 0;
    listen("GotItem", ownerA(), calls);
    // Goes past the helper on purpose: its own record still names the listener, and the count
    // below must reflect what the engine really holds.
    engine::EventDispatcher::getInstance().removeAllEventListeners();
    EXPECT_EQ(helper().getListenerCount("GotItem"), 0u);

    listen("GotItem", ownerB(), calls);
    helper().dispatchEvent("GotItem");
    // Both owners add to the same counter, so a surviving listener of owner A would make this 2.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(helper().getListenerCount("GotItem"), 1u);
}
