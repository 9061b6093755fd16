/*
 * Runs ExtendedSequence on a skeleton unit in a stepped scene, mixing timed, instant and
 * skeleton-animation actions in one sequence and then playing a sequence backwards.
 */
#include <gtest/gtest.h>

#include "Classes/units/UnitsTestSupport.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "units/AnimationComponent.h"
#include "units/ExtendedSequence.h"
#include "units/SkeletonAnimationAction.h"

using namespace ww;

namespace {

class ExtendedSequenceTest : public unitstest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        unit = unitstest::makeSkeletonUnit();
        unit->addComponent(AnimationComponent::create());
        scene->addChild(unit);
    }
    engine::SkeletonAnimation* unit = nullptr;
};

TEST_F(ExtendedSequenceTest, StepsTimedActionsAndEndsZeroOnesAtOnce) {
    unit->runAction(
        ExtendedSequence::create({engine::DelayTime::create(0), engine::FadeOut::create(0.2f),
                                  SkeletonAnimationAction::create("Damage_1"), engine::Hide::create()}));
    step(0.1f);
    // Half of the 0.2 s fade has run, so opacity is near 127.5; the tolerance is what the fade
    // changes in two frames.
    EXPECT_NEAR(unit->getOpacity(), 255 * 0.5f, 255 * 2 * FRAME / 0.2f);  // the zero delay took no time
    step(0.1f + 0.2f + 3 * FRAME);
    EXPECT_FALSE(unit->isVisible());
}

TEST_F(ExtendedSequenceTest, ReversedPlaysItsActionsBackToFront) {
    engine::RefPtr<ExtendedSequence> forwards =
        ExtendedSequence::create({engine::DelayTime::create(0.5f), engine::Hide::create()});
    unit->runAction(forwards->reverse());
    step(2 * FRAME);
    // Hide now runs first, and the 0.5 s delay behind it keeps the sequence running after two
    // frames.
    EXPECT_FALSE(unit->isVisible());
    EXPECT_EQ(unit->getNumberOfRunningActions(), 1u);
}

}  // namespace
