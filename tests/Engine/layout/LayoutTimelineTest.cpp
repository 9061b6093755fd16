/*
 * Plays the timelines of a layout by stepping the director's main loop with chosen frame times,
 * then checks poses, callbacks, sounds and completion reports. Most tests show the root first,
 * which starts the autoplay timeline "Spin", and then run "Move", which replaces it. Callback keys
 * end up in the root probe or in the owner, and sound keys in a silent audio backend that lists
 * the calls made to it. The last test reads nested files and checks that each root has its own
 * animation manager.
 */
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "base/Log.h"
#include "layout/LayoutAnimationManager.h"

namespace layouttest {
namespace {

using engine::LayoutAnimationManager;
using engine::Vec2;

class LayoutTimelineTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // The plain pointer has to be taken before the move, because ownership then passes to the
        // audio engine. It is valid until TearDown replaces the backend.
        audio = backend.get();
        engine::AudioEngine::set(std::move(backend));
        root = dynamic_cast<Screen*>(reader.read("Timeline", &owner));
        ASSERT_NE(root, nullptr);
        mover = root->member("Mover");
        manager = LayoutAnimationManager::getFor(root);
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        // The base clean-up drops the scene while an audio backend is still installed; only then
        // is the backend released, after which `audio` must not be used.
        LayoutTest::TearDown();
        engine::AudioEngine::set(nullptr);
    }
    Screen* root = nullptr;
    Node* mover = nullptr;
    LayoutAnimationManager* manager = nullptr;
    engine::NullAudioBackend* audio = nullptr;
};

TEST_F(LayoutTimelineTest, AutoplayStartsWhenTheRootEnters) {
    EXPECT_TRUE(manager->hasTimelines());
    EXPECT_EQ(manager->getAutoplayTimeline(), "Spin");
    // Reading a layout only names the autoplay timeline. It begins when the root enters a running
    // scene.
    EXPECT_FALSE(manager->isRunning());
    show(root);
    EXPECT_EQ(manager->getRunningTimelineName(), "Spin");
    // Ten frames of 0.1 s add up to one second, enough to bring "Spin" to its end at 90 degrees.
    frames(10, 0.1f);
    EXPECT_FLOAT_EQ(root->getRotation(), 90);
    EXPECT_FALSE(manager->isRunning());
}

TEST_F(LayoutTimelineTest, ATimelineMovesItsNodeAndCompletesOnce) {
    show(root);
    std::vector<std::string> completed;
    manager->setCompletedCallback([&](const std::string& name) { completed.push_back(name); });
    ASSERT_TRUE(manager->runAnimation("Move"));
    EXPECT_EQ(mover->getPosition(), Vec2(0, 0));  // the start pose at once
    EXPECT_FALSE(mover->isVisible());
    frames(1, 0.25f);
    // A quarter of a second in, the mover has covered a quarter of the way to (100, 50), which
    // gives (25, 12.5).
    EXPECT_TRUE(mover->getPosition().fuzzyEquals(Vec2(25, 12.5f), 1e-3f));
    frames(1, 0.25f);
    EXPECT_TRUE(mover->isVisible());
    // These frames run well past the end, so a pose that overshoots or a second completion report
    // would show up below.
    frames(10, 0.25f);
    EXPECT_EQ(mover->getPosition(), Vec2(100, 50));
    EXPECT_EQ(completed, (std::vector<std::string>{"Move"}));
}

TEST_F(LayoutTimelineTest, CallbackAndSoundKeysFireOnceAsThePlayheadPassesThem) {
    show(root);
    manager->runAnimation("Move");
    // At 0.6 s the playhead has passed the "PreSetup" key but not the "StartQuest" key. The root
    // resolves the first name; it refuses the second, which therefore reaches the owner.
    frames(1, 0.6f);
    ASSERT_EQ(root->calls.size(), 1u);
    EXPECT_EQ(root->calls[0].first, "PreSetup");
    EXPECT_EQ(root->calls[0].second, root);
    EXPECT_EQ(owner.startQuestCalls, 0);
    // The total is now 2.4 s, so keys that were passed before would have had time to fire again.
    frames(3, 0.6f);
    EXPECT_EQ(root->calls.size(), 1u);
    EXPECT_EQ(owner.startQuestCalls, 1);
    int sounds = 0;
    // Adds one for each recorded call that begins with this text.
    for (const auto& call : audio->getCalls()) sounds += call.find("playEffect whoosh.mp3") == 0;
    EXPECT_EQ(sounds, 1);
}

TEST_F(LayoutTimelineTest, ACompletionCallbackMayRemoveTheManagerItself) {
    show(root);
    std::vector<std::string> completed;
    manager->setCompletedCallback([&](const std::string& name) {
        completed.push_back(name);
        // Destroys the manager from inside its own callback. After this `manager` is dangling, so
        // the last check looks the component up again through the root.
        root->removeComponent(LayoutAnimationManager::COMPONENT_NAME);
    });
    manager->runAnimation("Move");
    frames(20, 0.25f);  // under the address sanitizer this used to read the freed manager
    EXPECT_EQ(completed, (std::vector<std::string>{"Move"}));
    EXPECT_EQ(LayoutAnimationManager::getFor(root), nullptr);
}

TEST_F(LayoutTimelineTest, ACallbackKeyMayAddTimelinesWhileItRuns) {
    show(root);
    std::string seen;
    // Taken by reference, since the callback has to be replaced in the manager's own timeline and
    // not in a copy.
    for (auto& timeline : manager->getTimelines()) {
        if (timeline.name != "Move") continue;
        ASSERT_FALSE(timeline.callbacks.empty());
        const std::string label(64, 'x');  // long enough to live on the heap
        timeline.callbacks.front().callback = [this, label, &seen](Node*) {
            // Adding this many makes the manager's timeline list grow while a callback stored in
            // that list is still running.
            for (int i = 0; i < 32; ++i)
                manager->addTimeline(engine::LayoutTimeline{"Extra" + std::to_string(i)});
            seen = label;  // the callback's own captures must still be alive here
        };
    }
    manager->runAnimation("Move");
    frames(4, 0.6f);
    EXPECT_EQ(seen, std::string(64, 'x'));
    EXPECT_NE(manager->getTimeline("Extra31"), nullptr);
}

TEST_F(LayoutTimelineTest, ARemovedCompletionCallbackIsNotCalled) {
    show(root);
    int calls = 0;
    manager->setCompletedCallback([&](const std::string&) { ++calls; });
    manager->removeCompletedCallback();
    manager->runAnimation("Move");
    // 2.5 s is well past the end of "Move", so a callback that was still registered would have
    // been called.
    frames(5, 0.5f);
    EXPECT_EQ(calls, 0);
}

TEST_F(LayoutTimelineTest, APausedRootHoldsItsTimeline) {
    show(root);
    manager->runAnimation("Move");
    frames(1, 0.5f);
    root->pause();
    // Two seconds pass while the root is paused. The mover must stay at (50, 25), the halfway pose
    // reached after 0.5 s.
    frames(4, 0.5f);
    EXPECT_TRUE(manager->isRunning());
    EXPECT_TRUE(mover->getPosition().fuzzyEquals(Vec2(50, 25), 1e-3f));
    root->resume();
    frames(2, 0.5f);
    EXPECT_FALSE(manager->isRunning());
}

TEST_F(LayoutTimelineTest, RunningAnotherTimelineReplacesTheRunningOneWithoutCompleting) {
    show(root);
    std::vector<std::string> completed;
    manager->setCompletedCallback([&](const std::string& name) { completed.push_back(name); });
    manager->runAnimation("Move");
    frames(1, 0.1f);
    manager->runAnimation("Spin");
    frames(10, 0.1f);
    // "Move" was cut off after 0.1 s and must not be reported; only the timeline that reached its
    // end is.
    EXPECT_EQ(completed, (std::vector<std::string>{"Spin"}));
}

TEST_F(LayoutTimelineTest, AnUnknownTimelineIsReportedAndChangesNothing) {
    engine::ScopedLogCapture capture;
    EXPECT_FALSE(manager->runAnimation("Nope"));
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_FALSE(manager->isRunning());
}

TEST_F(LayoutTest, ASubFileKeepsItsOwnTimelines) {
    Node* root = reader.read("Outer", &owner);
    ASSERT_NE(root, nullptr);
    // The count is exact, so only the two markers were offered to the owner and each file's inner
    // names stayed within that file.
    ASSERT_EQ(owner.members.size(), 2u);
    Node* first = owner.members[0].second;
    Node* second = owner.members[1].second;
    ASSERT_NE(first, second);
    EXPECT_EQ(first->getPosition(), Vec2(150, 10));  // the outer position wins over the file's
    EXPECT_EQ(second->getPosition(), Vec2(1, 1));

    auto* outer = LayoutAnimationManager::getFor(root);
    auto* marker = LayoutAnimationManager::getFor(first);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(outer, marker);
    EXPECT_TRUE(outer->hasTimeline("Appear"));
    EXPECT_FALSE(outer->hasTimeline("Active"));
    EXPECT_TRUE(marker->hasTimeline("Active"));

    // Each marker's "Glow" went to its own root, and only that marker's glow animates.
    Node* glow1 = dynamic_cast<Screen*>(first)->member("Glow");
    Node* glow2 = dynamic_cast<Screen*>(second)->member("Glow");
    ASSERT_TRUE(glow1 && glow2);
    // Shown before either timeline is started by hand, so both managers belong to a running scene
    // when the frames are stepped.
    show(root);
    marker->runAnimation("Active");
    outer->runAnimation("Appear");
    frames(3, 0.5f);
    EXPECT_FLOAT_EQ(glow1->getScaleX(), 2);
    EXPECT_FLOAT_EQ(glow1->getScaleY(), 3);
    // The second marker comes from the same kind of file but its timeline wasn't run, so its glow
    // must keep its scale.
    EXPECT_FLOAT_EQ(glow2->getScaleX(), 1);
    EXPECT_EQ(first->getOpacity(), 255);
    // Asked about a node inside the marker, findFor gives the marker's manager and not the outer
    // one.
    EXPECT_EQ(LayoutAnimationManager::findFor(glow1), marker);
}

}  // namespace
}  // namespace layouttest
