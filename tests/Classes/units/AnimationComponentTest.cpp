/*
 * Exercises the component that plays a skeleton's animations on numbered tracks and passes their
 * events to listeners. Listeners write each event as a line of text into one shared log, so a test
 * compares both what was heard and in which order. The other tests start animations or apply a
 * settings dictionary, then read tracks, skin and slots back from the unit or the component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/units/UnitsTestSupport.h"
#include "base/Log.h"
#include "units/AnimationComponent.h"

using namespace ww;
using engine::AnimationEventType;

namespace {

// Records "<name>:<kind> <animation>[ <event>]"; optionally runs something on its next event.
struct RecordingListener : AnimationListener {
    // The log is held by reference and must outlive the listener; the fixture's log does, since
    // the listeners are locals of a test.
    RecordingListener(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void onAnimationStateChanged(AnimationEventType type, const std::string& animation,
                                 const engine::SkeletonEvent* data) override {
        // Indexed by the numeric value of the event type, so the words must stay in the order of
        // that enum.
        static const char* const kinds[] = {"start", "end", "complete", "event"};
        // The third word appears only when skeleton event data is passed: "death:event Death Hit"
        // with it, "death:start Death" without.
        log.push_back(name + ":" + kinds[static_cast<int>(type)] + " " + animation +
                      (data ? " " + data->name() : ""));
        // The callback is cleared before it is called, so it runs once even if it sets off another
        // event for this same listener.
        if (onNext) std::exchange(onNext, nullptr)();
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> onNext;
};

class AnimationComponentTest : public unitstest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        unit = unitstest::makeSkeletonUnit();
        animation = AnimationComponent::create();
        unit->addComponent(animation);
        scene->addChild(unit);
    }
    engine::SkeletonAnimation* unit = nullptr;
    AnimationComponent* animation = nullptr;
    std::vector<std::string> log;
};

TEST_F(AnimationComponentTest, NamedListenerHearsItsAnimationThenDefaultsHearEverything) {
    // Both listeners share the log, which makes the order of delivery visible: for each event of
    // "Death" the named listener comes before the default one.
    RecordingListener death("death", log), all("all", log);
    animation->addAnimationListener(&death, "Death");
    animation->addDefaultAnimationListener(&all);
    animation->runAnimation("Death", false, 0);
    // Played on track 3 so that it runs beside "Death" on track 0 instead of replacing it.
    animation->runAnimation("Stand", true, 3);
    // 0.3 s is enough to reach the "Hit" event but not the end of either animation, so no
    // "complete" or "end" line is expected.
    step(0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"death:start Death", "all:start Death", "all:start Stand",
                                             "death:event Death Hit", "all:event Death Hit"}));
}

TEST_F(AnimationComponentTest, RemovingByNameTakesOnlyOnesOwnEntry) {
    RecordingListener holder("holder", log), other("other", log);
    animation->addAnimationListener(&holder, "Death");
    animation->removeAnimationListener(&other, "Death");  // e.g. a component leaving at death
    EXPECT_EQ(animation->getAnimationListener("Death"), &holder);
    animation->removeAnimationListener(&holder, "Death");
    EXPECT_EQ(animation->getAnimationListener("Death"), nullptr);

    // Registers one listener in three places, two by name and one as a default, so that a single
    // removal with an empty name has to clear them all.
    animation->addAnimationListener(&holder, "Death");
    animation->addAnimationListener(&holder, "Stand");
    animation->addDefaultAnimationListener(&holder);
    animation->removeAnimationListener(&holder, "");  // every registration
    animation->runAnimation("Death", false, 0);
    step(0.1f);
    EXPECT_TRUE(log.empty());
}

TEST_F(AnimationComponentTest, ListenerRemovedMidDeliveryIsSkippedAndLeavingStopsEvents) {
    RecordingListener first("first", log), second("second", log);
    animation->addAnimationListener(&first, "Death");
    animation->addDefaultAnimationListener(&second);
    // The first listener removes the second while the start event is being delivered. Named
    // listeners are served first, so the second has not heard it yet and must be skipped in that
    // same round.
    first.onNext = [&] { animation->removeAnimationListener(&second, ""); };
    animation->runAnimation("Death", false, 0);
    // No step is needed before this check: the start event arrives during runAnimation itself.
    EXPECT_EQ(log, (std::vector<std::string>{"first:start Death"}));

    log.clear();
    unit->removeFromParent();
    animation->runAnimation("Stand", false, 0);
    step(0.5f);
    EXPECT_TRUE(log.empty());
}

TEST_F(AnimationComponentTest, SingleTrackPlaysActionTracksOnTrackZero) {
    animation->setupWithDictionary({{"SingleTrack", true}});
    // Each pair is a requested track and the track it must play on in single-track mode. Most
    // collapse to 0, while the skin change, rotation and additional tracks stay apart on 4, 6 and
    // 7.
    const struct {
        int track, played;
    } cases[] = {{AnimationComponent::MOVEMENT_TRACK, 0},    {AnimationComponent::APPEAR_TRACK, 0},
                 {AnimationComponent::WEAPON_TRACK, 0},      {AnimationComponent::CASTING_TRACK, 0},
                 {AnimationComponent::SKIN_CHANGE_TRACK, 4}, {AnimationComponent::TELEPORT_TRACK, 0},
                 {AnimationComponent::ROTATION_TRACK, 6},    {AnimationComponent::ADDITIONAL_TRACKS, 7}};
    for (const auto& c : cases) EXPECT_EQ(animation->convertTrack(c.track), c.played) << c.track;

    // Asked for on the weapon track and read back through the movement track; both convert to 0,
    // so the lookup finds the same animation.
    animation->runAnimation("Move", true, AnimationComponent::WEAPON_TRACK);
    EXPECT_EQ(animation->getCurrentAnimation(AnimationComponent::MOVEMENT_TRACK), "Move");
}

TEST_F(AnimationComponentTest, SetupSkinAdditionalAndStopExceptDefault) {
    // Additional animations take consecutive tracks from 7 in list order, so "Stand" plays on 7
    // and "Move" on 8.
    animation->setupWithDictionary({{"Skin", "Torn"},
                                    {"Additional", engine::VariantList{"Stand", "Move"}},
                                    {"Mix", engine::VariantList{"Stand", "Move"}}});
    EXPECT_EQ(unit->getSkeleton().getSkin()->getName(), "Torn");
    EXPECT_EQ(unit->getCurrent(7)->getAnimationName(), "Stand");
    EXPECT_EQ(unit->getCurrent(8)->getAnimationName(), "Move");
    EXPECT_FLOAT_EQ(unit->getState().getMix("Stand", "Move"), AnimationComponent::MIX_SECONDS);
    // Asks what the skeleton contains, not what is playing: "Death2" is never started in this
    // test.
    EXPECT_TRUE(animation->hasAnimation("Death2"));
    EXPECT_FALSE(animation->hasAnimation("Fly"));

    animation->runAnimation("Move", true, 0);
    animation->runAnimation("Damage_1", false, AnimationComponent::SKIN_CHANGE_TRACK);
    animation->stopAllAnimationsExceptDefault();
    // An empty name means that nothing plays on the track. The range runs to 8 so that it takes in
    // both additional tracks; only track 0 keeps its animation.
    for (int track = 1; track <= 8; ++track) EXPECT_EQ(animation->getCurrentAnimation(track), "") << track;
    EXPECT_EQ(animation->getCurrentAnimation(0), "Move");
}

TEST_F(AnimationComponentTest, RememberedAttachmentsComeBackAfterASkinChange) {
    // An empty attachment is remembered like any other, so the hidden body must stay hidden when
    // the skin changes below.
    animation->setAttachment("body", "");  // hide the body
    EXPECT_EQ(unit->findSlot("body")->getAttachment(), nullptr);
    animation->setSkin("Ragged");  // slots back to the setup pose, then the remembered attachment
    EXPECT_EQ(unit->findSlot("body")->getAttachment(), nullptr);

    // An attachment the slot can't take is reported in the log, with both the attachment and the
    // slot named.
    engine::ScopedLogCapture capture;
    animation->setAttachment("body", "wing");
    EXPECT_TRUE(capture.contains("Can't set attachment: wing to slot: body"));
}

}  // namespace
