/*
 * Tests the typed events: which payloads compile, how they reach their handlers, and how long a
 * subscription lives. A typed post and listener share the event's name with the untyped helper, so
 * both ways lead to the same listeners. Each listenEvent returns an EventSubscription whose end
 * removes the listener, and the tests count calls and remaining listeners to see when that
 * happens. The static_asserts are decided at compile time, so breaking one stops the build.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/EventDispatcherHelper.h"
#include "app/EventSubscription.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "media/Sprite.h"
#include "scene/Node.h"

using namespace ww;

namespace {

// Compile-time checks: a post or a listener whose payload does not match the event is rejected.
template <class Event, class... Payload>
concept CanPost = requires(const Event& event, Payload... payload) {
    // The call is checked and never run. Such a check sees the declaration of postEvent but not
    // its body, so a payload must be refused by the signature or its constraints for the concept
    // to become false.
    postEvent(event, payload...);
};
template <class Event, class Handler>
concept CanListen = requires(const Event& event, Handler handler) {
    listenEvent(event, handler);
};

using UnitDeath = std::remove_cvref_t<decltype(GameEvents::UNIT_DEATH)>;
using GameOver = std::remove_cvref_t<decltype(GameEvents::GAME_OVER)>;
using StartBattle = std::remove_cvref_t<decltype(GameEvents::START_BATTLE)>;
using UnlockChapter = std::remove_cvref_t<decltype(GameEvents::UNLOCK_CHAPTER)>;

// A Sprite pointer converts to its base Node and is accepted like one.
static_assert(CanPost<UnitDeath, engine::Node*> && CanPost<UnitDeath, engine::Sprite*>);
// An event with a payload must also refuse a post that leaves it out.
static_assert(!CanPost<UnitDeath, std::string> && !CanPost<UnitDeath>);
static_assert(!CanPost<GameOver, engine::Node*> && CanPost<GameOver>);
// A string literal is allowed where the event carries a string, which spares callers the
// conversion.
static_assert(CanPost<StartBattle, const char*> && !CanPost<StartBattle, int>);
static_assert(!CanPost<UnlockChapter, std::string> && !CanPost<UnlockChapter, engine::Node*>);
static_assert(!CanPost<std::remove_cvref_t<decltype(GameEvents::GOT_ITEM)>, engine::Node*>);

// Function pointer types stand in for handlers here, as the parameter list is what decides.
static_assert(CanListen<UnitDeath, void (*)(engine::Node*)>);
static_assert(!CanListen<UnitDeath, void (*)(const std::string&)> && !CanListen<UnitDeath, void (*)()>);
static_assert(!CanListen<GameOver, void (*)(engine::Node*)>);
static_assert(CanListen<StartBattle, void (*)(const std::string&)> && !CanListen<StartBattle, void (*)(int)>);
static_assert(!CanListen<UnlockChapter, void (*)(const std::string&)>);

// Hears UnitDeath for as long as it lives; its handler may do something to the other owners.
struct Owner {
    int calls = 0;
    // Ends the listener when the owner is destroyed. Being the last member it goes first, so calls
    // is still valid while the listener is being removed.
    EventSubscription subscription;
};

class GameEventTest : public testing::Test {
protected:
    void SetUp() override { engine::EventDispatcher::getInstance().removeAllEventListeners(); }
    void TearDown() override { engine::EventDispatcher::getInstance().removeAllEventListeners(); }
};

// Which of three owners (subscribed in order 0, 1, 2) the first one destroys during the first
// dispatch, and the calls each then has after two dispatches (-1: destroyed).
struct MidDispatchCase {
    const char* name;
    // Index of the owner to destroy; 0 is the one whose handler does it.
    int destroyed;
    int calls[3];
};

class OwnerGoneMidDispatchTest : public GameEventTest, public testing::WithParamInterface<MidDispatchCase> {};

}  // namespace

TEST_P(OwnerGoneMidDispatchTest, DestroyedOwnerIsNeverCalledAgain) {
    const MidDispatchCase& c = GetParam();
    std::unique_ptr<Owner> owners[3];
    // All owners exist before the first subscription, because the handlers below keep plain
    // pointers to them.
    for (auto& owner : owners) owner = std::make_unique<Owner>();
    engine::RefPtr<engine::Node> unit = engine::Node::create();
    bool destroyedOnce = false;
    for (int i = 0; i < 3; ++i) {
        Owner* owner = owners[i].get();
        owner->subscription = listenEvent(GameEvents::UNIT_DEATH, [&, owner, i](engine::Node* dead) {
            EXPECT_EQ(dead, unit.get());
            ++owner->calls;
            // Owner 0 lives on in two of the cases and is called again by the second dispatch, so
            // the flag limits the destruction to the first.
            if (i == 0 && !destroyedOnce) {
                destroyedOnce = true;
                // The count above is raised before this line because the reset may destroy this
                // owner together with the handler's own subscription.
                owners[c.destroyed].reset();  // may be this very owner: touch nothing after
            }
        });
    }

    // With owner 1 as the victim, the first post calls 0, which destroys 1, and then goes on to 2.
    // The second post calls 0 and 2 again, giving 2, -1 and 2. Owner 1 gets no call even though it
    // was still subscribed when the first post began.
    postEvent(GameEvents::UNIT_DEATH, unit.get());
    postEvent(GameEvents::UNIT_DEATH, unit.get());

    for (int i = 0; i < 3; ++i) {
        if (c.calls[i] < 0)
            EXPECT_FALSE(owners[i]) << i;
        else
            EXPECT_EQ(owners[i]->calls, c.calls[i]) << i;
    }
    // The survivors end their subscriptions here, so any listener still counted below must be a
    // leftover of the destroyed owner.
    owners[0].reset();
    owners[1].reset();
    owners[2].reset();
    EXPECT_EQ(EventDispatcherHelper::getInstance().getListenerCount(GameEvents::UNIT_DEATH.name()), 0u);
}

// The case names become part of the test names, where GoogleTest accepts neither spaces nor
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, OwnerGoneMidDispatchTest,
                         testing::Values(MidDispatchCase{"Itself", 0, {-1, 2, 2}},
                                         MidDispatchCase{"NextOwner", 1, {2, -1, 2}},
                                         MidDispatchCase{"LastOwner", 2, {2, 2, -1}}),
                         [](const testing::TestParamInfo<MidDispatchCase>& info) { return info.param.name; });

TEST_F(GameEventTest, EachPayloadKindReachesItsHandler) {
    int lifecycle = 0;
    std::vector<std::string> heroes;
    std::vector<int> chapters;
    engine::Node* dead = nullptr;
    // Declared after the variables its handlers refer to, so the subscriptions end before those
    // variables do.
    std::vector<EventSubscription> subscriptions;
    subscriptions.push_back(listenEvent(GameEvents::GAME_OVER, [&] { ++lifecycle; }));
    subscriptions.push_back(
        listenEvent(GameEvents::START_BATTLE, [&](const std::string& hero) { heroes.push_back(hero); }));
    subscriptions.push_back(
        listenEvent(GameEvents::UNLOCK_CHAPTER, [&](int chapter) { chapters.push_back(chapter); }));
    subscriptions.push_back(listenEvent(GameEvents::UNIT_DEATH, [&](engine::Node* node) { dead = node; }));
    engine::RefPtr<engine::Node> unit = engine::Node::create();

    postEvent(GameEvents::GAME_OVER);
    postEvent(GameEvents::START_BATTLE, "Witcher");
    postEvent(GameEvents::UNLOCK_CHAPTER, 2);
    postEvent(GameEvents::UNIT_DEATH, unit.get());
    // Events named in data take the untyped path and reach the same listeners.
    EventDispatcherHelper::getInstance().dispatchEvent(GameEvents::UNLOCK_CHAPTER.name(), engine::Variant(3));

    EXPECT_EQ(lifecycle, 1);
    EXPECT_EQ(heroes, std::vector<std::string>{"Witcher"});
    // The 2 comes from the typed post and the 3 from the untyped one with a Variant, in the order
    // in which they were sent.
    EXPECT_EQ(chapters, (std::vector<int>{2, 3}));
    EXPECT_EQ(dead, unit.get());
}

TEST_F(GameEventTest, ValueEventPostedWithoutItsValueIsReportedAndNotPassedOn) {
    int heard = 0;
    EventSubscription subscription = listenEvent(GameEvents::UNLOCK_CHAPTER, [&](int) { ++heard; });
    engine::ScopedLogCapture log;
    // The untyped call does not check the payload at compile time, so the missing number is found
    // when the listener runs. The handler is then left out instead of receiving a made-up value.
    EventDispatcherHelper::getInstance().dispatchEvent(GameEvents::UNLOCK_CHAPTER.name());
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(log.assertionCount(), 1u);
    EXPECT_TRUE(log.contains("UnlockChapter"));
}

TEST_F(GameEventTest, SubscriptionEndsWithItsLastHolderAndOnlyOnce) {
    int calls = 0;
    EventSubscription first = listenEvent(GameEvents::FIX_BARRIER, [&] { ++calls; });
    // The listener passes to the new holder, and the empty one can be reset without touching it.
    EventSubscription moved = std::move(first);
    first.reset();  // moved from: ends nothing
    postEvent(GameEvents::FIX_BARRIER);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(first.isActive());

    // Adds 10 instead of 1, so the total tells which listener ran: 1 + 10 gives 11, while a
    // surviving first listener would make it 12.
    EventSubscription other = listenEvent(GameEvents::FIX_BARRIER, [&] { calls += 10; });
    moved = std::move(other);  // the first listener ends, the second lives on in `moved`
    postEvent(GameEvents::FIX_BARRIER);
    EXPECT_EQ(calls, 11);

    moved.reset();
    // Resetting an ended subscription does nothing, so owners may end one early and still be
    // destroyed normally.
    moved.reset();
    postEvent(GameEvents::FIX_BARRIER);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(EventDispatcherHelper::getInstance().getListenerCount(GameEvents::FIX_BARRIER.name()), 0u);
}
