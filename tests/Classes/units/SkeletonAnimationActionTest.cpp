/*
 * Checks when SkeletonAnimationAction counts as done, using a sequence that hides the unit right
 * after it. Visibility therefore tells whether the action has ended: visible means still playing,
 * hidden means the sequence moved on. The tests cover normal completion, interruption, time scale,
 * an animation the skeleton lacks, and actions stopped midway. Several also check that the action
 * no longer listens for its animation afterwards.
 */
#include <gtest/gtest.h>

#include "Classes/units/UnitsTestSupport.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "base/Log.h"
#include "units/AnimationComponent.h"
#include "units/ExtendedSequence.h"
#include "units/SkeletonAnimationAction.h"

using namespace ww;

namespace {

class SkeletonAnimationActionTest : public unitstest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        unit = unitstest::makeSkeletonUnit();
        animation = AnimationComponent::create();
        unit->addComponent(animation);
        scene->addChild(unit);
    }
    // The animation, then a marker: the sequence reached the marker when the unit is hidden.
    ExtendedSequence* thenHide(SkeletonAnimationAction* action) {
        return ExtendedSequence::create({action, engine::Hide::create()});
    }
    engine::SkeletonAnimation* unit = nullptr;
    AnimationComponent* animation = nullptr;
};

TEST_F(SkeletonAnimationActionTest, DoneWhenItsAnimationCompletesOrEndsEarlyOnce) {
    struct {
        const char* name;
        bool loop;
        void (*interrupt)(AnimationComponent*);  // after 0.1 s, or nullptr
        float doneAfter;                         // seconds
    } const cases[] = {
        {"Completes", false, nullptr, 0.5f},
        {"LoopCompletesItsFirstLap", true, nullptr, 0.5f},
        {"ReplacedOnItsTrack", false, [](AnimationComponent* a) { a->runAnimation("Stand", true, 0); }, 0.1f},
        {"Cleared", true, [](AnimationComponent* a) { a->stopAnimations(0); }, 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ended by hiding the unit, so the marker is reset first.
        unit->setVisible(true);
        SkeletonAnimationAction* death = SkeletonAnimationAction::create("Death");
        death->setLoop(c.loop);
        unit->runAction(thenHide(death));
        step(0.1f);
        if (c.interrupt) c.interrupt(animation);
        // Stops two frames short of a completion due at 0.5 s, counting the 0.1 s already stepped;
        // the three frames afterwards cross that moment. Ending early and ending late both fail.
        step(c.doneAfter - 0.1f - 2 * FRAME);
        EXPECT_TRUE(unit->isVisible());
        step(3 * FRAME);
        EXPECT_FALSE(unit->isVisible());
        EXPECT_EQ(unit->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(animation->getAnimationListener("Death"), nullptr);
        // Empties the tracks, since a looping "Death" or the replacing "Stand" would otherwise run
        // on into the next case.
        animation->stopAllAnimations();
    }
}

TEST_F(SkeletonAnimationActionTest, TheSameAnimationTwiceIsPlayedTwice) {
    // The second replaces the first's finished entry, whose end must not finish the second.
    unit->runAction(
        ExtendedSequence::create({SkeletonAnimationAction::create("Death"),
                                  SkeletonAnimationAction::create("Death"), engine::Hide::create()}));
    // Two plays of 0.5 s end at 1.0 s. If the end of the first entry finished the second action
    // too, the unit would be hidden long before 0.9 s.
    step(0.9f);
    EXPECT_TRUE(unit->isVisible());
    step(0.1f + 3 * FRAME);
    EXPECT_FALSE(unit->isVisible());
}

TEST_F(SkeletonAnimationActionTest, PlaysAtItsTimeScaleAndItsReverseBackwards) {
    // The RefPtr keeps the action usable for reverse() after the sequence that ran it has
    // finished.
    engine::RefPtr<SkeletonAnimationAction> fast = SkeletonAnimationAction::create("Death");
    fast->setTimeScale(2);
    unit->runAction(thenHide(fast));
    // At double speed the 0.5 s animation takes 0.25 s; the two extra frames let the sequence
    // reach the marker.
    step(0.25f + 2 * FRAME);
    EXPECT_FALSE(unit->isVisible());
    EXPECT_FLOAT_EQ(fast->reverse()->getTimeScale(), -2);
}

TEST_F(SkeletonAnimationActionTest, AMissingAnimationIsReportedAndDoneAtOnce) {
    engine::ScopedLogCapture capture;
    unit->runAction(thenHide(SkeletonAnimationAction::create("Fly")));
    step(3 * FRAME);
    // The failure is reported, but the action must still finish, or the rest of its sequence would
    // never run.
    EXPECT_GE(capture.assertionCount(), 1u);
    EXPECT_FALSE(unit->isVisible());
}

TEST_F(SkeletonAnimationActionTest, StoppingOrLosingTheUnitMidwayIsHarmless) {
    unit->runAction(thenHide(SkeletonAnimationAction::create("Death")));
    step(0.1f);
    unit->stopAllActions();
    // Stopping the actions has to unregister the listener at once, without waiting for a frame.
    EXPECT_EQ(animation->getAnimationListener("Death"), nullptr);

    unit->runAction(thenHide(SkeletonAnimationAction::create("Death")));
    step(0.1f);
    unit->removeFromParent();  // cleanup stops its actions, then the unit goes
    engine::AutoreleasePool::getInstance().drain();
    // There is nothing left to compare, and the unit pointer is no longer valid. The second
    // stepped here passes if nothing still calls into the removed unit or its action.
    step(1);
}

}  // namespace
