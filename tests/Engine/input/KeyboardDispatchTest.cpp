/*
 * Checks how key events travel from the dispatcher to listeners, and how queued input is held
 * until it is asked for. Keys go from the front node to the back until a callback stops the event,
 * and the dispatch result tells whether one did. The queue tests fill the singleton queue, call
 * `dispatchQueued` as a frame would, and compare the recorded calls.
 */
#include <gtest/gtest.h>

#include "InputTestScene.h"
#include "input/InputQueue.h"

namespace engine::testing_input {
namespace {

using KeyboardDispatchTest = InputSceneTest;

const std::string BACK = std::to_string(static_cast<int>(KeyCode::BACK));
const std::string KEY_A = std::to_string(static_cast<int>(KeyCode::A));

TEST_F(KeyboardDispatchTest, BackIsConsumedByTheTopMostDialogOnly) {
    Node* screen = box(scene, "screen");
    listenKeys(screen, KeyCode::BACK);
    Node* dialog = box(scene, "dialog", 10);
    listenKeys(dialog, KeyCode::BACK);

    // Sent as ESCAPE but expected under BACK's number, so listeners must see both names as one
    // key. The dialog has z 10 against the screen's 0, so it hears the key first and stops it.
    EXPECT_TRUE(dispatcher.dispatchKeyReleased(KeyCode::ESCAPE));
    EXPECT_EQ(calls, (Calls{"dialog:" + BACK}));
    calls.clear();

    // Keys the dialog does not consume reach the screen below.
    EXPECT_FALSE(dispatcher.dispatchKeyReleased(KeyCode::A));
    EXPECT_EQ(calls, (Calls{"dialog:" + KEY_A, "screen:" + KEY_A}));
    calls.clear();

    dialog->removeFromParent();
    EXPECT_TRUE(dispatcher.dispatchKeyReleased(KeyCode::BACK));
    EXPECT_EQ(calls, (Calls{"screen:" + BACK}));
}

TEST_F(KeyboardDispatchTest, PressAndReleaseGoToTheirOwnCallbacks) {
    auto* listener = EventListenerKeyboard::create();
    std::vector<std::pair<KeyCode, bool>> seen;
    listener->onKeyPressed = [&](KeyCode k, Event&) { seen.push_back({k, true}); };
    listener->onKeyReleased = [&](KeyCode k, Event&) { seen.push_back({k, false}); };
    dispatcher.addEventListenerWithSceneGraphPriority(listener, scene);
    dispatcher.dispatchKeyPressed(KeyCode::SPACE);
    dispatcher.dispatchKeyReleased(KeyCode::SPACE);
    EXPECT_EQ(seen, (std::vector<std::pair<KeyCode, bool>>{{KeyCode::SPACE, true}, {KeyCode::SPACE, false}}));
}

TEST_F(KeyboardDispatchTest, HiddenOrPausedDialogDoesNotHearKeys) {
    listenKeys(box(scene, "screen"), KeyCode::BACK);
    Node* dialog = box(scene, "dialog", 10);
    listenKeys(dialog, KeyCode::BACK);
    // Hiding and pausing are tried one at a time: the dialog is shown again before it is paused,
    // so each release must reach the screen for its own reason.
    dialog->setVisible(false);
    dispatcher.dispatchKeyReleased(KeyCode::BACK);
    dialog->setVisible(true);
    dialog->pause();
    dispatcher.dispatchKeyReleased(KeyCode::BACK);
    EXPECT_EQ(calls, (Calls{"screen:" + BACK, "screen:" + BACK}));
}

TEST_F(KeyboardDispatchTest, ListenerRemovingItsNodeOnBackIsSafe) {
    Node* dialog = box(scene, "dialog");
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode, Event& event) {
        event.getCurrentTarget()->removeFromParent();
        event.stopPropagation();
    };
    dispatcher.addEventListenerWithSceneGraphPriority(listener, dialog);
    // Empties the pool so that no pooled reference keeps the dialog alive; the removal in the
    // callback then drops the scene's hold while the event is still in use.
    AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(dispatcher.dispatchKeyReleased(KeyCode::BACK));
    // The listener went with its node, so nothing is left to consume the second release.
    EXPECT_FALSE(dispatcher.dispatchKeyReleased(KeyCode::BACK));
}

TEST(KeyCodeTest, CharactersMapToTheirKeys) {
    EXPECT_EQ(keyCodeForCharacter('q'), KeyCode::Q);
    EXPECT_EQ(keyCodeForCharacter('Q'), KeyCode::Q);
    EXPECT_EQ(keyCodeForCharacter('7'), KeyCode::DIGIT_7);
    EXPECT_EQ(keyCodeForCharacter(' '), KeyCode::SPACE);
    EXPECT_EQ(keyCodeForCharacter('\r'), KeyCode::ENTER);
    EXPECT_EQ(keyCodeForCharacter('#'), KeyCode::NONE);
    EXPECT_EQ(static_cast<int>(KeyCode::BACK), 27);
}

using InputQueueTest = InputSceneTest;

TEST_F(InputQueueTest, QueuedInputIsDeliveredInOrderWhenTheFrameAsks) {
    InputQueue& queue = InputQueue::getInstance();
    // The queue is a singleton and may hold entries from an earlier test.
    queue.clear();
    Node* node = box(scene, "node");
    listenTouches(node);
    // Consumes NONE, so the A queued below is recorded but not stopped.
    listenKeys(node, KeyCode::NONE);

    queue.touchBegan(50, 50);
    queue.touchMoved(60, 60);
    queue.keyReleased(KeyCode::A);
    queue.touchEnded(60, 60);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(queue.size(), 4u);

    queue.dispatchQueued();
    EXPECT_EQ(calls, (Calls{"node:began", "node:moved", "node:" + KEY_A, "node:ended"}));
    EXPECT_EQ(queue.size(), 0u);
}

TEST_F(InputQueueTest, InputQueuedByACallbackWaitsForTheNextFrame) {
    InputQueue& queue = InputQueue::getInstance();
    queue.clear();
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode key, Event&) {
        calls.push_back("key");
        // B is queued while A is being delivered. The first dispatch must end after A, giving one
        // call, and the second delivers B, giving two.
        if (key == KeyCode::A) queue.keyReleased(KeyCode::B);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(listener, scene);
    queue.keyReleased(KeyCode::A);
    queue.dispatchQueued();
    EXPECT_EQ(calls.size(), 1u);
    queue.dispatchQueued();
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace engine::testing_input
