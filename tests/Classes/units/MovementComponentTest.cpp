/*
 * Drives MovementComponent on a skeleton unit with a physics body and checks speed, arrival,
 * notifications and the animation on the movement track together. Each test starts or stops a
 * walk, steps the scene frame by frame, then compares the unit's position and speed with what the
 * recording listener heard. MovementTest covers walks that push the body at a velocity, while
 * RootBoneWalkTest covers walks where a planted bone of the animation carries the unit. Several
 * tests act from inside a notification or remove the component mid-walk, so the order of the calls
 * in them matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/units/MovementTestSupport.h"
#include "entity/MultiplierModifier.h"
#include "units/MovementComponent.h"

using namespace ww;
using engine::Vec2;

namespace {

// Writes "begin" and "finish <completed>" in order; may act on the next finish.
struct RecordingMovementListener : MovementListener {
    void onBeginMovement() override { heard.push_back("begin"); }
    void onFinishMovement(bool completed) override {
        heard.push_back(completed ? "finish completed" : "finish stopped");
        // The callback is emptied before it runs, so a finish triggered from inside it cannot call
        // it again. The exchanged temporary keeps the callable alive until it returns.
        if (onFinish) std::exchange(onFinish, nullptr)();
    }
    std::vector<std::string> heard;
    std::function<void()> onFinish;
};

class MovementTest : public unitstest::PhysicsSceneTest {
protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        unit = addUnit({100, 300});
        movement = MovementComponent::create();
        unit->addComponent(movement);
        movement->setupWithDictionary({{"Speed", 100}});
        movement->addListener(&listener);
    }
    void TearDown() override {
        // A test may already have removed the component, which leaves the movement pointer
        // unusable, so it is looked up through the unit. The listener is a fixture member and has
        // to be unregistered before the fixture is destroyed.
        if (MovementComponent* left = findComponent<MovementComponent>(unit)) left->removeListener(&listener);
        PhysicsSceneTest::TearDown();
    }
    AnimationComponent* animation() const { return findComponent<AnimationComponent>(unit); }

    engine::SkeletonAnimation* unit = nullptr;
    MovementComponent* movement = nullptr;
    RecordingMovementListener listener;
};

TEST_F(MovementTest, WalksAtThreeQuartersOfSpeedAndGlidesThroughAHalvingModifier) {
    movement->moveInDirection({1, 0});
    // Three quarters of the Speed of 100, reached at once and without stepping a frame.
    EXPECT_FLOAT_EQ(movement->getCurrentSpeed(), 75);
    EXPECT_EQ(animation()->getCurrentAnimation(AnimationComponent::MOVEMENT_TRACK), "Move");
    const float x0 = unit->getPositionX();
    step(1);
    EXPECT_NEAR(unit->getPositionX() - x0, 75, 1.5f);

    // Held by a RefPtr because the same modifier object is needed again for the removal below.
    engine::RefPtr<Modifier> slow = MultiplierModifier::create(-0.5f);
    movement->addModifier(MovementComponent::SPEED_ATTRIBUTE, slow, Attribute::DEFAULT_ORDER);
    // The modifier halves the attribute from 100 to 50, which is below the walking speed of 75.
    // The speed is therefore expected to settle at 50, not at three quarters of the halved value
    // (37.5).
    float previous = movement->getCurrentSpeed();
    for (int frame = 0; frame < 30; ++frame) {  // brakes smoothly, never jumps
        step(unitstest::SceneTest::FRAME);
        EXPECT_LT(movement->getCurrentSpeed(), previous);
        EXPECT_GT(movement->getCurrentSpeed(), 50);
        EXPECT_LT(previous - movement->getCurrentSpeed(), 1.0f);
        previous = movement->getCurrentSpeed();
    }
    step(6);
    EXPECT_NEAR(movement->getCurrentSpeed(), 50, 0.01f);
    const float x1 = unit->getPositionX();
    step(1);
    EXPECT_NEAR(unit->getPositionX() - x1, 50, 1.5f);

    // With the attribute back at 100 the walk returns to 75 by itself, without a new move call.
    movement->removeModifier(MovementComponent::SPEED_ATTRIBUTE, slow);
    step(6);
    EXPECT_NEAR(movement->getCurrentSpeed(), 75, 0.01f);
    // Changes of speed during a walk are not new movements, so only the first begin is heard.
    EXPECT_EQ(listener.heard, std::vector<std::string>{"begin"});
}

TEST_F(MovementTest, AGoalAtTheSpeedAttributeFollowsIt) {
    movement->moveInDirection({1, 0});
    movement->setSpeed(100, true);  // as projectiles do: ease up to the full speed
    engine::RefPtr<Modifier> slow = MultiplierModifier::create(-0.5f);
    movement->addModifier(MovementComponent::SPEED_ATTRIBUTE, slow, Attribute::DEFAULT_ORDER);
    // The target follows the attribute immediately, 50 and then 100 again, with no frame between.
    // Only the current speed needs time, hence the six seconds before it is checked.
    EXPECT_FLOAT_EQ(movement->getTargetSpeed(), 50);
    movement->removeModifier(MovementComponent::SPEED_ATTRIBUTE, slow);
    EXPECT_FLOAT_EQ(movement->getTargetSpeed(), 100);
    step(6);
    EXPECT_NEAR(movement->getCurrentSpeed(), 100, 0.01f);
}

// One target offset and whether the unit counts as already there. OnePixelUp pins the limit as
// inclusive: exactly 1 px on an axis still arrives, 2 px does not.
struct ArrivalCase {
    const char* name;
    Vec2 offset;  // of the target from the unit
    bool arrived;
};

class ArrivalTest : public MovementTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(ArrivalTest, ArrivedWithinAPixelAlongEachAxis) {
    const Vec2 start = unit->getPosition();
    movement->moveToPosition(start + GetParam().offset);
    // Asked before any frame is stepped, so a target within reach has to complete inside
    // moveToPosition itself.
    EXPECT_EQ(movement->isCompleted(), GetParam().arrived);
    step(unitstest::SceneTest::FRAME);
    // Two entries mean begin and finish were both heard; a unit still on its way has only
    // announced its begin.
    EXPECT_EQ(listener.heard.size() == 2, GetParam().arrived);
}

INSTANTIATE_TEST_SUITE_P(Targets, ArrivalTest,
                         ::testing::Values(ArrivalCase{"HalfAPixelRight", {0.5f, 0}, true},
                                           ArrivalCase{"HalfAPixelDiagonal", {-0.5f, 0.5f}, true},
                                           ArrivalCase{"OnePixelUp", {0, 1}, true},
                                           ArrivalCase{"TwoPixelsLeft", {-2, 0}, false},
                                           ArrivalCase{"FarAway", {300, -40}, false}),
                         [](const ::testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

TEST_F(MovementTest, FollowsAMovingTargetAndNotifiesTheArrivalOnce) {
    engine::Node* goal = engine::Node::create();
    goal->addComponent(NodeLinkComponent::create());
    goal->setPosition(300, 300);
    scene->addChild(goal);
    // Replaces the Speed of 100 from SetUp. At three quarters of 400 the unit covers 300 px/s, so
    // the 200 px to the goal take about 40 frames and the 30 frames below watch it while it is
    // still walking.
    movement->setupWithDictionary({{"Speed", 400}});
    movement->moveToTarget(goal);
    for (int frame = 0; frame < 30; ++frame) {
        goal->setPositionY(goal->getPositionY() + 2);  // drifts up while the unit walks
        step(unitstest::SceneTest::FRAME);
        // Once the unit has arrived there is no heading left to compare with the goal.
        if (!movement->isMoving()) break;
        const Vec2 towards = (goal->getPosition() - unit->getPosition()).normalized();
        EXPECT_NEAR(movement->getDirection().x, towards.x, 0.05f);
        EXPECT_NEAR(movement->getDirection().y, towards.y, 0.05f);
    }
    // Both started at y = 300 and the goal rises 2 px a frame, up to 360. A unit that kept its
    // first heading would still be at 300.
    EXPECT_GT(unit->getPositionY(), 310);  // it turned towards the target
    // Long enough to arrive, and to expose a second notification if resting at the goal caused
    // one.
    step(3);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"begin", "finish completed"}));
    EXPECT_NEAR(unit->getPosition().distance(goal->getPosition()), 0, 10);
    EXPECT_EQ(animation()->getCurrentAnimation(AnimationComponent::MOVEMENT_TRACK), "Stand");
}

// Passing false lets the speed fall gradually, and the finish is announced only at rest; the tests
// that pass true expect the stop within the call. During the glide isMoving stays true, which is
// what the loop relies on.
TEST_F(MovementTest, StoppingWithoutNoticeGlidesToRestThenNotifiesOnce) {
    movement->moveInDirection({-1, 0});
    step(0.5f);
    movement->stopMovement(false);
    float previous = movement->getCurrentSpeed();
    int frames = 0;
    // The limit of 600 frames, ten seconds, keeps a glide that never ends from hanging the test.
    // The check for zero speed below then fails.
    while (movement->isMoving() && frames++ < 600) {
        step(unitstest::SceneTest::FRAME);
        EXPECT_LE(movement->getCurrentSpeed(), previous);
        previous = movement->getCurrentSpeed();
    }
    EXPECT_GT(frames, 60);  // a glide, not a halt
    EXPECT_FLOAT_EQ(movement->getCurrentSpeed(), 0);
    // A further second at rest, so that a repeated finish would show up in the list.
    step(1);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"begin", "finish stopped"}));
    EXPECT_EQ(animation()->getCurrentAnimation(AnimationComponent::MOVEMENT_TRACK), "Stand");
    EXPECT_FLOAT_EQ(findComponent<PhysicsComponent>(unit)->getLinearVelocity().x, 0);
}

TEST_F(MovementTest, AListenerThatWalksOnKeepsTheWalkAnimation) {
    movement->moveInDirection({1, 0});
    listener.onFinish = [this] { movement->moveInDirection({0, 1}); };
    movement->stopMovement(true);
    EXPECT_TRUE(movement->isMoving());
    // The new walk starts inside the finish notification. If the stop put "Stand" on the track
    // after notifying, it would overwrite the animation of that walk.
    EXPECT_EQ(animation()->getCurrentAnimation(AnimationComponent::MOVEMENT_TRACK), "Move");
    // The stop brought it to rest, so the new walk begins again.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"begin", "finish stopped", "begin"}));
}

TEST_F(MovementTest, AListenerMayRemoveTheComponentOnArrival) {
    // 20 px at 75 px/s take roughly 0.27 s, well within the second stepped below.
    movement->moveToPosition(unit->getPosition() + Vec2(20, 0));
    listener.onFinish = [this] {
        // Unregistered here because TearDown will no longer find the component. After the removal
        // the movement pointer must not be used, so the checks go through the unit.
        movement->removeListener(&listener);
        unit->removeComponent(movement);
    };
    step(1);
    EXPECT_EQ(findComponent<MovementComponent>(unit), nullptr);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"begin", "finish completed"}));
}

TEST_F(MovementTest, StandsOnlyOverItsOwnWalk) {
    movement->moveInDirection({1, 0});
    // Takes over the track that the walk was using. Stopping may replace only the component's own
    // "Move", otherwise a dying unit would stand up again.
    animation()->runAnimation("Death", false, AnimationComponent::MOVEMENT_TRACK);
    movement->stopMovement(true);
    EXPECT_EQ(animation()->getCurrentAnimation(AnimationComponent::MOVEMENT_TRACK), "Death");
}

TEST_F(MovementTest, DisablingStopsTheBodyAtOnce) {
    movement->moveInDirection({1, 0});
    step(0.2f);
    // No frame is stepped before the three checks, so disabling itself has to clear the current
    // speed, the target speed and the body's velocity.
    movement->setEnabled(false);
    EXPECT_FLOAT_EQ(movement->getCurrentSpeed(), 0);
    EXPECT_FLOAT_EQ(movement->getTargetSpeed(), 0);
    EXPECT_FLOAT_EQ(findComponent<PhysicsComponent>(unit)->getLinearVelocity().x, 0);
    const float x = unit->getPositionX();
    step(0.5f);
    EXPECT_FLOAT_EQ(unit->getPositionX(), x);
}

// A variance of 0.2 on 100 allows values from 80 up to, but not including, 120. Fifty seeds must
// also get below 90 and above 110, which shows that the draw spreads to both sides.
TEST_F(MovementTest, SpeedVarianceIsDrawnOnceAtSetup) {
    float lowest = 1000, highest = 0;
    for (long seed = 1; seed <= 50; ++seed) {
        seedRandom(seed);
        movement->setupWithDictionary({{"Speed", 100}, {"SpeedVariance", 0.2f}});
        const float base = movement->getSpeedAttribute();
        lowest = std::min(lowest, base);
        highest = std::max(highest, base);
        EXPECT_FLOAT_EQ(movement->getSpeedAttribute(), base);  // reading it draws nothing
    }
    EXPECT_GE(lowest, 80);
    EXPECT_LT(highest, 120);
    EXPECT_LT(lowest, 90);
    EXPECT_GT(highest, 110);
}

// A walk whose "foot" slides 20 px back per second while planted, announced at each loop start.
const char* const kRootWalkJson = R"({
  "skeleton": {"width": 40, "height": 100},
  "bones": [{"name": "root"}, {"name": "foot", "parent": "root"}],
  "slots": [],
  "events": {"foot": {}},
  "animations": {
    "Stand": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}},
    "Move": {"bones": {"foot": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 20, "y": 0}]}},
             "events": [{"time": 0, "name": "foot"}]}
  }
})";

// Fixture for walks driven by the skeleton above. The DesignSpeed of 75 equals the walking speed,
// three quarters of 100, and the distances expected below fit one loop of "Move" per second.
class RootBoneWalkTest : public unitstest::PhysicsSceneTest {
protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        unit = addUnit({500, 300}, engine::SkeletonData::createFromJson(kRootWalkJson, nullptr, 1, "walk"));
        movement = MovementComponent::create();
        unit->addComponent(movement);
        movement->setupWithDictionary({{"Speed", 100}, {"DesignSpeed", 75}, {"AnimationDriven", true}});
    }
    engine::SkeletonAnimation* unit = nullptr;
    MovementComponent* movement = nullptr;
};

// While planted, the foot slides 20 px to the right relative to the root, so holding it in place
// carries the unit left. In 2.5 s that makes 2.5 * 20 = 50 px.
TEST_F(RootBoneWalkTest, ThePlantedBoneCarriesTheUnit) {
    movement->moveInDirection({-1, 0});
    step(2.5f);
    // About 20 px per loop; the body is placed from the node and has no velocity of its own.
    EXPECT_NEAR(unit->getPositionX(), 500 - 50, 4);
    EXPECT_FLOAT_EQ(findComponent<PhysicsComponent>(unit)->getLinearVelocity().x, 0);
    // The body's position is in metres; 200 is the pixels per metre ratio set by PhysicsSceneTest.
    EXPECT_NEAR(findComponent<PhysicsComponent>(unit)->getBody()->GetPosition().x * 200, unit->getPositionX(),
                2);
}

TEST_F(RootBoneWalkTest, RemovalLeavesTheWalkAnimation) {
    movement->moveInDirection({-1, 0});
    step(0.5f);
    auto* animation = findComponent<AnimationComponent>(unit);
    // Asserted first, since the check for nullptr after the removal would prove nothing if the
    // component had never listened.
    ASSERT_EQ(animation->getAnimationListener("Move"), movement);
    unit->removeComponent(movement);
    EXPECT_EQ(animation->getAnimationListener("Move"), nullptr);
    engine::AutoreleasePool::getInstance().drain();  // the component is gone
    step(2);                                         // the walk goes on looping and announcing bones
    EXPECT_EQ(animation->getCurrentAnimation(AnimationComponent::MOVEMENT_TRACK), "Move");
}

TEST_F(RootBoneWalkTest, StoppingForgetsTheBoneAndTheListening) {
    movement->moveInDirection({-1, 0});
    // Stops partway through the second loop, while a bone is planted. If that bone were
    // remembered, the change of animation could still shift the unit, so x has to stay exactly the
    // same.
    step(1.2f);
    movement->stopMovement(true);
    const float x = unit->getPositionX();
    step(1);
    EXPECT_FLOAT_EQ(unit->getPositionX(), x);
    EXPECT_EQ(findComponent<AnimationComponent>(unit)->getAnimationListener("Move"), nullptr);
}

}  // namespace
