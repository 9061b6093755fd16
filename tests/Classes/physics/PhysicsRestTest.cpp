// Bodies that stand still sit steps out asleep inside the world; whatever the game then does to
// them or near them must work as if they had been simulated all along.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestWorld.h"
#include "support/TestNames.h"

using namespace ww;
using namespace ww::testing;
using engine::Vec2;

namespace {

constexpr std::uint32_t LINE_0 = CollisionFilter::lineBit(0);
constexpr std::uint32_t LINE_1 = CollisionFilter::lineBit(1);
constexpr int STILL_STEPS = 10;  // long enough for both bodies to rest

struct WakeCase {
    const char* description;
    Vec2 otherAt;
    CollisionFilter otherFilter;
    bool sensorZone;  // the still body is a sensor, as zones are
    std::function<void(PhysicsComponent* other)> act;
    int stepsAfter;
};

const WakeCase WAKE_CASES[] = {
    {"unit put into a still zone",
     {400, 100},
     {2, LINE_0},
     true,
     [](PhysicsComponent* other) {
         other->getOwner()->setPosition(105, 100);
         other->updatePhysicsFromNode();
     },
     2},
    {"still unit changing to the zones line",
     {110, 100},
     {2, LINE_1},
     true,
     [](PhysicsComponent* other) { other->setLinesMask(LINE_0); },
     2},
    {"still unit changing team",
     {110, 100},
     {1, LINE_0},
     false,
     [](PhysicsComponent* other) { other->setTeam(2); },
     2},
    {"still unit walking into a still one",
     {300, 100},
     {2, LINE_0},
     false,
     [](PhysicsComponent* other) {
         other->setLinearVelocity({-2, 0});
     },
     40},
};

class PhysicsRest : public PhysicsWorldTest, public ::testing::WithParamInterface<WakeCase> {
protected:
    bool everyBodyAwake() {
        for (b2Body* body = physics.getWorld().GetBodyList(); body; body = body->GetNext())
            if (!body->IsAwake()) return false;
        return true;
    }
};

}  // namespace

TEST_P(PhysicsRest, StillBodiesAnswerAsIfSimulated) {
    const WakeCase& c = GetParam();
    PhysicsComponent* still = addBody({100, 100}, {1, LINE_0});
    if (c.sensorZone) still->setSensor(true);
    PhysicsComponent* other = addBody(c.otherAt, c.otherFilter);
    step(STILL_STEPS);
    ASSERT_TRUE(listenerOf(still).heard.empty());
    EXPECT_TRUE(everyBodyAwake());  // resting never shows outside the step

    c.act(other);
    step(c.stepsAfter);
    EXPECT_EQ(listenerOf(still).heard, (std::vector<Heard>{{true, still, other}}));
    EXPECT_EQ(listenerOf(other).heard, (std::vector<Heard>{{true, other, still}}));
    EXPECT_TRUE(everyBodyAwake());
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsRest, ::testing::ValuesIn(WAKE_CASES),
                         [](const auto& info) { return testsupport::testNameOf(info.param.description); });

// A solid unit walking into a still solid one of the other team pushes it, as it would an
// awake one: the still body joins the walker's island.
TEST_F(PhysicsWorldTest, StillSolidBodyIsPushedByAWalker) {
    PhysicsComponent* still = addBody({100, 100}, {1, LINE_0});
    PhysicsComponent* walker = addBody({300, 100}, {2, LINE_0});
    step(STILL_STEPS);
    walker->setLinearVelocity({-2, 0});
    step(60);
    EXPECT_LT(still->getOwner()->getPosition().x, 100.0f);
}
