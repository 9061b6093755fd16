/*
 * Checks how a GameListenersHolder connects a registered listener to its named events and when it
 * drops those connections again. Each test registers a CountingListener, posts events by name
 * through the shared EventDispatcherHelper, then compares what the listener heard with what is
 * expected, often together with the connections left. The dispatchers are process-wide singletons,
 * so the fixture removes their listeners before and after each test.
 */
#include <gtest/gtest.h>

#include "app/EventDispatcherHelper.h"
#include "app/GameEvents.h"
#include "app/GameListenersHolder.h"
#include "input/EventDispatcher.h"

using ww::EventDispatcherHelper;
using ww::GameListenersHolder;

namespace {

// Like a tutorial: hears two events and is done after a given number of them.
class CountingListener : public ww::GameListener {
public:
    CountingListener() = default;
    // Takes the number of events to hear before the listener is done; 0 makes it done from the
    // start.
    bool init(int eventsUntilDone) {
        eventsUntilDone_ = eventsUntilDone;
        return true;
    }
    void handleEvent(const std::string& eventName, void*) override {
        heard.push_back(eventName);
        // Counting down inside the handler turns shouldTrack() false while the event is still
        // being delivered: with 1, the first event brings it to 0.
        --eventsUntilDone_;
    }
    bool shouldTrack() override { return eventsUntilDone_ > 0; }
    std::vector<std::string> getEventNames() override {
        return {ww::GameEvents::START_BATTLE.name(), ww::GameEvents::FIX_BARRIER.name()};
    }

    std::vector<std::string> heard;

private:
    int eventsUntilDone_ = 0;
};

class GameListenersHolderTest : public testing::Test {
protected:
    void SetUp() override { engine::EventDispatcher::getInstance().removeAllEventListeners(); }
    void TearDown() override { engine::EventDispatcher::getInstance().removeAllEventListeners(); }
    static void post(const char* name) { EventDispatcherHelper::getInstance().dispatchEvent(name); }
    // Sums both names a CountingListener asks for, so 0 means that neither is still connected.
    static std::size_t connections() {
        return EventDispatcherHelper::getInstance().getListenerCount(ww::GameEvents::START_BATTLE.name()) +
               EventDispatcherHelper::getInstance().getListenerCount(ww::GameEvents::FIX_BARRIER.name());
    }
};

}  // namespace

TEST_F(GameListenersHolderTest, ListenerHearsEachOfItsEvents) {
    GameListenersHolder holder;
    auto* listener = engine::makeAutoreleased<CountingListener>(10);
    holder.registerListener(listener);
    post("StartBattle");
    post("FixBarrier");
    // This name isn't in getEventNames(), so it must not show up in heard.
    post("GameOver");
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"StartBattle", "FixBarrier"}));
}

TEST_F(GameListenersHolderTest, ListenerDoneInsideItsHandlerHearsNoFurtherEventOfAnyName) {
    GameListenersHolder holder;
    auto* listener = engine::makeAutoreleased<CountingListener>(1);
    holder.registerListener(listener);

    post("StartBattle");
    post("StartBattle");
    post("FixBarrier");

    EXPECT_EQ(listener->heard, (std::vector<std::string>{"StartBattle"}));
    EXPECT_EQ(connections(), 0u);
    EXPECT_EQ(holder.getListeners().size(), 1u);  // kept for the rest of the run
}

TEST_F(GameListenersHolderTest, ListenerAlreadyDoneIsKeptButNeverConnected) {
    GameListenersHolder holder;
    auto* listener = engine::makeAutoreleased<CountingListener>(0);
    holder.registerListener(listener);
    post("StartBattle");
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(connections(), 0u);
    EXPECT_EQ(holder.getListeners().size(), 1u);
}

TEST_F(GameListenersHolderTest, DestroyedHolderDisconnectsItsListeners) {
    // The test's own reference keeps the listener alive past the holder's scope, so heard can
    // still be read afterwards.
    engine::RefPtr<CountingListener> listener(engine::makeAutoreleased<CountingListener>(10));
    {
        GameListenersHolder holder;
        holder.registerListener(listener);
    }
    post("StartBattle");
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(connections(), 0u);
}
