/*
 * Checks which listeners are offered a touch, in what order, and what happens when nodes or
 * listeners change while the touch is under way. A touch is offered from front to back when it
 * begins; a listener that returns true claims it and gets the later moves and the end or cancel,
 * and a swallowing claimer keeps it from those behind. Tables of cases cover drawing order and
 * unavailable nodes. The lifetime tests drain the autorelease pool before dispatching, so that a
 * removal inside a callback really drops the last outside hold on an object.
 */
#include <gtest/gtest.h>

#include <functional>

#include "InputTestScene.h"
#include "support/TestNames.h"

namespace engine::testing_input {
namespace {

using TouchDispatchTest = InputSceneTest;

TEST_F(TouchDispatchTest, SwallowingFrontNodeKeepsTheTouchFromTheBack) {
    listenTouches(box(scene, "back"));
    // Both boxes have z 0 and the same place, so the later one is in front. It swallows by
    // default, and "back" is not even asked.
    listenTouches(box(scene, "front"));

    EXPECT_TRUE(dispatcher.dispatchTouchBegan(Vec2(50, 50)));
    EXPECT_TRUE(dispatcher.dispatchTouchMoved(Vec2(60, 50)));
    EXPECT_TRUE(dispatcher.dispatchTouchEnded(Vec2(60, 50)));
    EXPECT_EQ(calls, (Calls{"front:began", "front:moved", "front:ended"}));
}

TEST_F(TouchDispatchTest, NonSwallowingFrontLetsTheBackClaimToo) {
    listenTouches(box(scene, "back"));
    listenTouches(box(scene, "front"), /*swallow=*/false);

    dispatcher.dispatchTouchBegan(Vec2(50, 50));
    dispatcher.dispatchTouchEnded(Vec2(50, 50));
    // Both claimed the touch, so both get its end, in the same front-to-back order as the offer.
    EXPECT_EQ(calls, (Calls{"front:began", "back:began", "front:ended", "back:ended"}));
}

TEST_F(TouchDispatchTest, TouchOutsideTheFrontFallsThroughToTheBack) {
    listenTouches(box(scene, "back", 0, Vec2(0, 0)));
    // This box covers x from 80 to 180, so a touch at x 50 misses it and hits "back", which covers
    // 0 to 100.
    listenTouches(box(scene, "front", 0, Vec2(80, 0)));

    EXPECT_TRUE(dispatcher.dispatchTouchBegan(Vec2(50, 50)));
    dispatcher.dispatchTouchEnded(Vec2(50, 50));
    // "front" has a began entry because it was asked, but no ended entry because it refused.
    EXPECT_EQ(calls, (Calls{"front:began", "back:began", "back:ended"}));
    calls.clear();

    EXPECT_FALSE(dispatcher.dispatchTouchBegan(Vec2(500, 500)));
    // With no claimer, the end is delivered to nobody and reports false.
    EXPECT_FALSE(dispatcher.dispatchTouchEnded(Vec2(500, 500)));
    EXPECT_EQ(calls, (Calls{"front:began", "back:began"}));
}

// Each case builds a tree under the scene; nothing claims, so every listener is offered the touch
// and `calls` shows the front-to-back order.
struct OrderCase {
    const char* description;
    // Runs inside the test body with the fixture passed in, because the cases are created before
    // any fixture exists.
    std::function<void(InputSceneTest&, Node* scene)> build;
    Calls expected;
};

class TouchOrderTest : public InputSceneTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(TouchOrderTest, FrontMostIsOfferedFirst) {
    GetParam().build(*this, scene);
    // A hit would let the front box claim and swallow the touch, which would cut the recorded
    // order short.
    dispatcher.dispatchTouchBegan(Vec2(500, 500));  // outside every box
    EXPECT_EQ(calls, GetParam().expected) << GetParam().description;
}

INSTANTIATE_TEST_SUITE_P(
    DrawingOrder, TouchOrderTest,
    testing::Values(OrderCase{"equal z: the later sibling is in front",
                              [](InputSceneTest& t, Node* s) {
                                  t.listenTouches(t.box(s, "a"));
                                  t.listenTouches(t.box(s, "b"));
                              },
                              {"b:began", "a:began"}},
                    OrderCase{"higher z wins over order of arrival",
                              [](InputSceneTest& t, Node* s) {
                                  // The higher box is added first, so order of arrival alone would
                                  // put "low" in front and fail the case.
                                  t.listenTouches(t.box(s, "high", 1));
                                  t.listenTouches(t.box(s, "low", 0));
                              },
                              {"high:began", "low:began"}},
                    OrderCase{"children below z 0 are behind their parent, the others in front",
                              [](InputSceneTest& t, Node* s) {
                                  Node* parent = t.box(s, "parent");
                                  t.listenTouches(parent);
                                  // Expected order: "over" with z 0 comes before the parent, and
                                  // "under" with z -1 after it. Zero therefore counts as in front
                                  // of the parent.
                                  t.listenTouches(t.box(parent, "under", -1));
                                  t.listenTouches(t.box(parent, "over", 0));
                              },
                              {"over:began", "parent:began", "under:began"}},
                    OrderCase{"z is local: a child of the back node stays behind the front sibling",
                              [](InputSceneTest& t, Node* s) {
                                  Node* back = t.box(s, "back", 0);
                                  // The z of 1000 is compared among the children of "back" only.
                                  // Between the siblings it is 0 against 1, so "front" and its
                                  // subtree come first.
                                  t.listenTouches(t.box(back, "child", 1000));
                                  t.listenTouches(t.box(s, "front", 1));
                              },
                              {"front:began", "child:began"}},
                    OrderCase{"reordering a child moves it",
                              [](InputSceneTest& t, Node* s) {
                                  Node* a = t.box(s, "a");
                                  t.listenTouches(a);
                                  t.listenTouches(t.box(s, "b"));
                                  // Without this, "b" would be in front as the later sibling. With
                                  // z 5 against 0, "a" moves ahead although its listener was
                                  // registered first.
                                  s->reorderChild(a, 5);
                              },
                              {"a:began", "b:began"}}),
    [](const auto& info) { return testsupport::testNameOf(info.param.description); });

// Each case makes the node "target" unable to hear; the node behind it must get the touch.
struct SkipCase {
    const char* description;
    // Gets the target itself; a case that acts on the parent reaches it through `getParent()`,
    // which is the "holder" box and not the scene.
    std::function<void(Node* target)> disable;
};

class TouchSkipTest : public InputSceneTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(TouchSkipTest, ListenerOfAnUnavailableNodeIsSkipped) {
    listenTouches(box(scene, "back"));
    // "holder" is added after "back", so its child would be offered the touch first and swallow it
    // if it were available. It has no listener of its own and leaves no entry.
    Node* holder = box(scene, "holder");
    Node* target = box(holder, "target");
    listenTouches(target);
    // Keeps the target alive when a case detaches it, so the skip must come from its state and not
    // from its destruction.
    RefPtr<Node> keep(target);

    GetParam().disable(target);
    EXPECT_TRUE(dispatcher.dispatchTouchBegan(Vec2(50, 50)));
    EXPECT_EQ(calls, (Calls{"back:began"})) << GetParam().description;
}

INSTANTIATE_TEST_SUITE_P(
    Availability, TouchSkipTest,
    testing::Values(SkipCase{"invisible", [](Node* n) { n->setVisible(false); }},
                    SkipCase{"invisible parent", [](Node* n) { n->getParent()->setVisible(false); }},
                    SkipCase{"paused", [](Node* n) { n->pause(); }},
                    SkipCase{"removed from the scene, still alive",
                             [](Node* n) { n->removeFromParentAndCleanup(false); }},
                    SkipCase{"listeners removed from its parent, recursively",
                             [](Node* n) {
                                 // The listener sits on the target and not on the parent, so it
                                 // goes away only if the recursive flag is honoured.
                                 EventDispatcher::getInstance().removeEventListenersForTarget(n->getParent(),
                                                                                              true);
                             }},
                    SkipCase{
                        "its listeners removed",
                        [](Node* n) { EventDispatcher::getInstance().removeEventListenersForTarget(n); }}),
    [](const auto& info) { return testsupport::testNameOf(info.param.description); });

TEST_F(TouchDispatchTest, ClaimerGetsLocationsOfTheWholeTouch) {
    Node* node = box(scene, "node");
    struct Seen {
        Vec2 location, previous, start, delta;
        int id;
    };
    std::vector<Seen> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    auto record = [&](Touch* t) {
        seen.push_back(
            {t->getLocation(), t->getPreviousLocation(), t->getStartLocation(), t->getDelta(), t->getId()});
    };
    // The comma operator records the touch first and then returns true, which claims it.
    listener->onTouchBegan = [&](Touch* t, Event&) { return record(t), true; };
    listener->onTouchMoved = [&](Touch* t, Event&) { record(t); };
    listener->onTouchEnded = [&](Touch* t, Event&) { record(t); };
    dispatcher.addEventListenerWithSceneGraphPriority(listener, node);

    dispatcher.dispatchTouchBegan(Vec2(10, 10));
    dispatcher.dispatchTouchMoved(Vec2(15, 12));
    dispatcher.dispatchTouchEnded(Vec2(20, 20));
    ASSERT_EQ(seen.size(), 3u);
    // At the start there is no earlier point, so the delta is zero.
    EXPECT_EQ(seen[0].delta, Vec2(0, 0));
    EXPECT_EQ(seen[1].location, Vec2(15, 12));
    EXPECT_EQ(seen[1].previous, Vec2(10, 10));
    EXPECT_EQ(seen[1].delta, Vec2(5, 2));
    EXPECT_EQ(seen[2].previous, Vec2(15, 12));
    EXPECT_EQ(seen[2].start, Vec2(10, 10));
    // The delta is counted from the previous event and not from the start: (20, 20) minus (15, 12)
    // gives (5, 8), while the start stays (10, 10).
    EXPECT_EQ(seen[2].delta, Vec2(5, 8));
    EXPECT_EQ(seen[0].id, seen[2].id);
    // The end clears the active touch, so the next begin makes one with a fresh id.
    EXPECT_EQ(dispatcher.getActiveTouch(), nullptr);

    dispatcher.dispatchTouchBegan(Vec2(1, 1));
    EXPECT_NE(seen.back().id, seen[0].id);  // a new touch
}

TEST_F(TouchDispatchTest, MovesWithoutAnActiveTouchAreIgnored) {
    listenTouches(box(scene, "node"));
    EXPECT_FALSE(dispatcher.dispatchTouchMoved(Vec2(50, 50)));
    EXPECT_FALSE(dispatcher.dispatchTouchEnded(Vec2(50, 50)));
    EXPECT_TRUE(calls.empty());
}

TEST_F(TouchDispatchTest, NewTouchCancelsTheUnfinishedOne) {
    listenTouches(box(scene, "node"));
    dispatcher.dispatchTouchBegan(Vec2(50, 50));
    // No end was sent for the first touch. Its claimer must hear the cancel before the second
    // begin, so that it never holds two touches at once.
    dispatcher.dispatchTouchBegan(Vec2(40, 40));
    EXPECT_EQ(calls, (Calls{"node:began", "node:cancelled", "node:began"}));
}

TEST_F(TouchDispatchTest, NodeDestroyedByAnEarlierListenerIsNotOffered) {
    Node* back = box(scene, "back");
    listenTouches(back);
    // The front listener does not swallow, so "back" would be offered the touch next if it still
    // existed.
    auto* front = listenTouches(box(scene, "front"), false);
    // A copy is taken because the next statement replaces the callback; the wrapper calls the copy
    // to keep the recording and the hit test.
    auto began = front->onTouchBegan;
    front->onTouchBegan = [began, back](Touch* t, Event& e) {
        // Destroys a node whose listener is still waiting its turn in the dispatch that is
        // running, so the dispatcher must notice this before it reaches that listener.
        back->removeFromParent();
        return began(t, e);
    };
    AutoreleasePool::getInstance().drain();  // the scene was the back node's only holder

    dispatcher.dispatchTouchBegan(Vec2(50, 50));
    dispatcher.dispatchTouchEnded(Vec2(50, 50));
    EXPECT_EQ(calls, (Calls{"front:began", "front:ended"}));
}

TEST_F(TouchDispatchTest, CancellingTheActiveTouchReachesItsClaimers) {
    listenTouches(box(scene, "node"));
    dispatcher.dispatchTouchBegan(Vec2(50, 50));
    dispatcher.cancelActiveTouch();
    // The cancel already closed the touch, so the late end finds nothing to finish.
    EXPECT_FALSE(dispatcher.dispatchTouchEnded(Vec2(50, 50)));
    EXPECT_EQ(calls, (Calls{"node:began", "node:cancelled"}));
}

TEST_F(TouchDispatchTest, ClaimerPausedDuringTheTouchStillGetsItsEnd) {
    Node* node = box(scene, "node");
    listenTouches(node);
    dispatcher.dispatchTouchBegan(Vec2(50, 50));
    // Being available matters when a touch is offered. A node that has claimed one still gets the
    // end, so it can leave its pressed state.
    node->pause();
    dispatcher.dispatchTouchEnded(Vec2(50, 50));
    EXPECT_EQ(calls, (Calls{"node:began", "node:ended"}));
}

// A node that reports its destruction.
class WatchedNode : public Node {
public:
    // The flag is borrowed and must outlive the node, since the destructor writes to it.
    explicit WatchedNode(bool* destroyed) : destroyed_(destroyed) {}
    ~WatchedNode() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

WatchedNode* watchedBox(Node* parent, bool* destroyed) {
    auto* node = new WatchedNode(destroyed);
    // Hands the creating reference to the pool. After a drain, the parent's reference is what
    // keeps the node alive.
    node->autorelease();
    node->setContentSize(Size(100, 100));
    parent->addChild(node);
    return node;
}

TEST_F(TouchDispatchTest, ListenerMayRemoveItsNodeInOnTouchEnded) {
    listenTouches(box(scene, "back"), false);  // behind the node: never offered, the node swallows
    bool destroyed = false;
    WatchedNode* node = watchedBox(scene, &destroyed);
    AutoreleasePool::getInstance().drain();  // the scene is the node's only holder

    // Held by the test so that the listener can still be queried after its node is gone.
    RefPtr<EventListenerTouchOneByOne> listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event&) { return true; };
    bool aliveInCallback = false;
    listener->onTouchEnded = [&](Touch*, Event& event) {
        event.getCurrentTarget()->removeFromParent();
        // The node has left its parent by now, yet the flag must still be false: the dispatcher
        // has to hold the target during the callback.
        aliveInCallback = !destroyed;
        event.getCurrentTarget()->setVisible(true);  // still usable until the callback returns
    };
    dispatcher.addEventListenerWithSceneGraphPriority(listener, node);

    dispatcher.dispatchTouchBegan(Vec2(50, 50));
    dispatcher.dispatchTouchEnded(Vec2(50, 50));
    EXPECT_TRUE(aliveInCallback);
    // The hold ends with the dispatch; a node still alive here would be leaked by the dispatcher.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(listener->isRegistered());
    // The surviving listener must not keep a pointer to the destroyed node.
    EXPECT_EQ(listener->getSceneGraphNode(), nullptr);

    EXPECT_TRUE(dispatcher.dispatchTouchBegan(Vec2(50, 50)));  // only the back box is left
    EXPECT_EQ(calls, (Calls{"back:began"}));
}

TEST_F(TouchDispatchTest, ListenerMayRemoveItselfInOnTouchBegan) {
    Node* node = box(scene, "node");
    auto* listener = listenTouches(node);
    auto began = listener->onTouchBegan;
    listener->onTouchBegan = [&, began](Touch* t, Event& e) {
        // The running closure belongs to this listener and `began` is read from it on the next
        // line, so the dispatcher must keep the listener alive until the callback returns.
        dispatcher.removeEventListener(listener);
        return began(t, e);
    };
    AutoreleasePool::getInstance().drain();

    EXPECT_TRUE(dispatcher.dispatchTouchBegan(Vec2(50, 50)));
    // The begin above still counted as claimed, but the claimer is no longer registered and does
    // not get the end.
    EXPECT_FALSE(dispatcher.dispatchTouchEnded(Vec2(50, 50)));
    EXPECT_EQ(calls, (Calls{"node:began"}));
}

TEST_F(TouchDispatchTest, DestroyingTheNodeUnregistersItsListeners) {
    bool destroyed = false;
    Node* holder = box(scene, "holder");
    WatchedNode* node = watchedBox(holder, &destroyed);
    RefPtr<EventListenerTouchOneByOne> listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event&) { return true; };
    dispatcher.addEventListenerWithSceneGraphPriority(listener, node);
    AutoreleasePool::getInstance().drain();

    // Drops the last reference to the node from outside any dispatch. Its destruction alone must
    // unregister the listener, as no remove call is made on the dispatcher.
    holder->removeAllChildren();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_FALSE(dispatcher.dispatchTouchBegan(Vec2(50, 50)));
}

TEST_F(TouchDispatchTest, FixedPriorityListenersSurroundTheSceneGraph) {
    // Must not swallow, or the listener with priority 1 would never be asked.
    listenTouches(box(scene, "node"), false);
    auto fixed = [&](const std::string& name, int priority) {
        auto* listener = EventListenerTouchOneByOne::create();
        // Returns false after recording, so neither fixed listener claims the touch.
        listener->onTouchBegan = [this, name](Touch*, Event&) { return calls.push_back(name), false; };
        dispatcher.addEventListenerWithFixedPriority(listener, priority);
    };
    // Registered in the reverse of the expected order, so the priorities must decide: -1 runs
    // ahead of the scene graph and 1 after it.
    fixed("after", 1);
    fixed("before", -1);
    dispatcher.dispatchTouchBegan(Vec2(50, 50));
    EXPECT_EQ(calls, (Calls{"before", "node:began", "after"}));
}

TEST_F(TouchDispatchTest, ListenerWithoutBeganOrWithoutNodeIsRejected) {
    ScopedLogCapture log;
    dispatcher.addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne::create(), box(scene, "n"));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event&) { return true; };
    dispatcher.addEventListenerWithSceneGraphPriority(listener, nullptr);
    // One assertion for the missing began callback and one for the null node. Neither listener may
    // be registered, so the begin below finds no claimer.
    EXPECT_EQ(log.assertionCount(), 2u);
    EXPECT_FALSE(dispatcher.dispatchTouchBegan(Vec2(50, 50)));
}

TEST_F(TouchDispatchTest, ListenersSurviveRemovingTheNodesComponents) {
    Node* node = box(scene, "a");
    listenTouches(node);
    EXPECT_TRUE(node->getComponents().empty());  // listeners leave no trace among the components
    node->removeAllComponents();
    EXPECT_TRUE(dispatcher.dispatchTouchBegan(Vec2(50, 50)));
}

}  // namespace
}  // namespace engine::testing_input
