/*
 * Checks which animation events a skeleton node reports, and in what order, by turning its
 * listener calls into lines of text. The fixture installs listeners for start, end, complete and
 * keyed events that append to one log, then drives the node by calling update directly, without a
 * scene. Tests compare the whole log, so an extra, lost or misplaced event fails them. Further
 * tests cover listeners that replace themselves during a call and requests for unknown animations
 * or tracks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/skeleton/SkeletonTestData.h"
#include "base/Log.h"
#include "skeleton/SkeletonAnimation.h"

using namespace engine;
using skeleton_test::twoBoneData;

namespace {

// Records every event as "<kind> <track> <animation>[ <event name>]".
class AnimationEventLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = SkeletonAnimation::create(twoBoneData());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use node
        // without checking it.
        ASSERT_NE(node, nullptr);
        node->setStartListener([this](int track, TrackEntry* e) { record("start", track, e); });
        node->setEndListener([this](int track, TrackEntry* e) { record("end", track, e); });
        node->setCompleteListener([this](int track, TrackEntry* e) {
            record("complete", track, e);
            // The line is logged before the hook runs, so anything the hook causes appears after
            // its "complete".
            if (onComplete) onComplete(track, e);
        });
        node->setEventListener([this](int track, TrackEntry* e, const SkeletonEvent& event) {
            record("event", track, e, event.name() + "=" + std::to_string(event.intValue));
        });
    }
    void record(const char* kind, int track, TrackEntry* entry, const std::string& extra = "") {
        std::string line = std::string(kind) + " " + std::to_string(track) + " " + entry->getAnimationName();
        if (!extra.empty()) line += " " + extra;
        log.push_back(line);
    }
    // Advances in steps of dt until the given time is covered; step(2.5f) makes ten updates of
    // 0.25 s. The small tolerance keeps rounding in the sum from adding one more step.
    void step(float seconds, float dt = 0.25f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) node->update(dt);
    }

    SkeletonAnimation* node = nullptr;
    std::vector<std::string> log;
    // Optional hook run inside the complete listener, for tests that change tracks from there.
    std::function<void(int, TrackEntry*)> onComplete;
};

using Log_ = std::vector<std::string>;

TEST_F(AnimationEventLogTest, LoopingAnimationGivesStartThenEventAndCompleteEachLoop) {
    node->setAnimation(0, "Walk", true);
    step(2.5f);
    EXPECT_EQ(log, (Log_{"start 0 Walk", "event 0 Walk Fire=7", "complete 0 Walk", "event 0 Walk Fire=7",
                         "complete 0 Walk", "event 0 Walk Fire=7"}));
}

// A single update of 2.6 s passes two loop ends and must give the same log as the small steps
// above, with nothing merged or skipped.
TEST_F(AnimationEventLogTest, OneLargeStepStillDeliversEveryLoopInOrder) {
    node->setAnimation(0, "Walk", true);
    node->update(2.6f);
    EXPECT_EQ(log, (Log_{"start 0 Walk", "event 0 Walk Fire=7", "complete 0 Walk", "event 0 Walk Fire=7",
                         "complete 0 Walk", "event 0 Walk Fire=7"}));
}

// Fire carries 3 here, while the same event in Walk carries 7.
TEST_F(AnimationEventLogTest, KeyedEventCarriesItsOwnValuesOverTheDefaults) {
    node->setAnimation(2, "Attack", true);
    step(0.25f);
    EXPECT_EQ(log, (Log_{"start 2 Attack", "event 2 Attack Fire=3"}));
}

// The weapon pattern: a complete callback switches the track to another animation. The switch's
// events come after everything already pending (here a keyed event on a higher track in the same
// update), and never inside the complete callback itself.
TEST_F(AnimationEventLogTest, ReplacingATrackFromACompleteCallbackQueuesEndAndStartAfterPendingEvents) {
    node->setAnimation(2, "Attack", true);
    node->setAnimation(3, "Cast", false);
    // Drops the two "start" lines, so the log holds only what the update delivers.
    log.clear();
    std::size_t logSizeInCallback = 0;
    onComplete = [&](int track, TrackEntry* entry) {
        // Cast completes in the same update and calls this hook too; the guard limits the switch
        // to the end of Attack.
        if (track != 2 || entry->getAnimationName() != "Attack") return;
        TrackEntry* reload = node->setAnimation(2, "Reload", true);
        ASSERT_NE(reload, nullptr);
        EXPECT_EQ(node->getCurrent(2), reload) << "the track changes at once";
        // Taken after the switch: a size of 2 means only Attack's event and complete were logged
        // by then, so "end" and "start" were still waiting.
        logSizeInCallback = log.size();
    };
    node->update(0.5f);
    EXPECT_EQ(log, (Log_{"event 2 Attack Fire=3", "complete 2 Attack", "event 3 Cast Step=0",
                         "complete 3 Cast", "end 2 Attack", "start 2 Reload"}));
    EXPECT_EQ(logSizeInCallback, 2u) << "no event was delivered from inside the callback";
    log.clear();
    node->update(0.5f);
    EXPECT_EQ(log, (Log_{"end 3 Cast"})) << "a finished one-shot leaves its track on the next update";
    EXPECT_EQ(node->getCurrent(3), nullptr);
    EXPECT_EQ(node->getCurrent(2)->getAnimationName(), "Reload");
}

TEST_F(AnimationEventLogTest, ClearingTheTrackFromItsOwnEventEndsIt) {
    // Replaces the fixture's event listener, so these lines lack the "Fire=7" part.
    node->setEventListener([this](int track, TrackEntry* e, const SkeletonEvent&) {
        record("event", track, e);
        node->clearTrack(track);
    });
    node->setAnimation(0, "Walk", true);
    // Eight updates, which would cover two loops of Walk; after the clear not even a "complete"
    // may follow.
    step(2);
    EXPECT_EQ(log, (Log_{"start 0 Walk", "event 0 Walk", "end 0 Walk"}));
    EXPECT_EQ(node->getCurrent(0), nullptr);
}

TEST_F(AnimationEventLogTest, SetAnimationOutsideAnUpdateDeliversEndAndStartAtOnce) {
    node->setAnimation(0, "Walk", true);
    node->setAnimation(0, "Attack", false);
    EXPECT_EQ(log, (Log_{"start 0 Walk", "end 0 Walk", "start 0 Attack"}));
}

TEST_F(AnimationEventLogTest, QueuedAnimationStartsAfterThePreviousDuration) {
    node->setAnimation(0, "Attack", false);
    // With a delay of 0 the queued animation takes over when Attack's duration is up, and the
    // "end" and "start" come in the same update as the "complete".
    node->addAnimation(0, "Walk", true, 0);
    step(0.5f);
    EXPECT_EQ(log, (Log_{"start 0 Attack", "event 0 Attack Fire=3", "complete 0 Attack", "end 0 Attack",
                         "start 0 Walk"}));
}

TEST_F(AnimationEventLogTest, ClearTracksEndsEveryTrackInOrder) {
    // Track 4 is filled before track 1, so the expected order shows that clearing goes by track
    // number and not by time of setting.
    node->setAnimation(4, "Walk", true);
    node->setAnimation(1, "Cast", true);
    log.clear();
    node->clearTracks();
    EXPECT_EQ(log, (Log_{"end 1 Cast", "end 4 Walk"}));
}

TEST_F(AnimationEventLogTest, BackwardsPlaybackFiresEventsAndCompletes) {
    // With a time scale of -1 the five updates run the track time backwards, past the event and
    // one loop boundary.
    node->setAnimation(0, "Walk", true)->setTimeScale(-1);
    step(1.25f);
    EXPECT_EQ(log, (Log_{"start 0 Walk", "event 0 Walk Fire=7", "complete 0 Walk"}));
}

// Set when a listener's captured state is destroyed; read from inside the listener, so it must
// not live in the capture itself.
bool listenerStateDestroyed = false;
struct ListenerState {
    ~ListenerState() { listenerStateDestroyed = true; }
};

// Both listeners share one state object and replace themselves while running. Destroying the
// stored function at that moment would free the captures the call is still using, so the state
// must survive until the call returns.
TEST(AnimationListenerLifetimeTest, AListenerThatClearsItselfKeepsItsStateUntilItReturns) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    ASSERT_NE(node, nullptr);
    std::vector<bool> destroyedDuringCall;
    auto state = std::make_shared<ListenerState>();
    listenerStateDestroyed = false;
    node->setCompleteListener([node, &destroyedDuringCall, state](int, TrackEntry*) {
        node->setCompleteListener(nullptr);  // a one-shot listener
        destroyedDuringCall.push_back(listenerStateDestroyed);
    });
    node->setEventListener([node, &destroyedDuringCall, state](int, TrackEntry*, const SkeletonEvent&) {
        node->setEventListener([](int, TrackEntry*, const SkeletonEvent&) {});
        destroyedDuringCall.push_back(listenerStateDestroyed);
    });
    // Drops the test's own reference and leaves the two listeners as owners. The event comes
    // before the complete, so by the time of the second call the complete listener is the last
    // owner.
    state.reset();
    node->setAnimation(0, "Walk", true);
    node->update(1.25f);
    EXPECT_EQ(destroyedDuringCall, (std::vector<bool>{false, false}));
    // Once both calls have returned nothing may hold the state any more, so replaced listeners are
    // not kept around.
    EXPECT_TRUE(listenerStateDestroyed);
}

TEST(AnimationStateErrorsTest, UnknownAnimationOrTrackIsReportedAndKeepsTheTrack) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    node->setAnimation(0, "Walk", true);
    // Capturing starts after the valid call, so the count covers just the three rejected ones.
    ScopedLogCapture log;
    EXPECT_EQ(node->setAnimation(0, "Fly", true), nullptr);
    EXPECT_EQ(node->addAnimation(0, "Fly", true), nullptr);
    EXPECT_EQ(node->setAnimation(-1, "Walk", true), nullptr);
    EXPECT_EQ(log.assertionCount(), 3u);
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "Walk");
    EXPECT_FLOAT_EQ(node->getAnimationDuration("Walk"), 1);
    // An unknown animation has a duration of -1, which sets it apart from one of zero length.
    EXPECT_FLOAT_EQ(node->getAnimationDuration("Fly"), -1);
}

}  // namespace
