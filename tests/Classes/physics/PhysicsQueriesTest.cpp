/*
 * Asks the world which bodies lie at a point or in a box, and how far apart shapes are. Queries
 * work on fixtures, but the answers are per component, so several fixtures of one body must be
 * folded into one entry. The expected distances include Box2D's polygon skin of 2 px per shape.
 * Bodies without fixtures must still give usable answers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestWorld.h"
#include "base/Log.h"

using namespace ww;
using namespace ww::testing;
using engine::RefPtr;
using engine::Vec2;

namespace {

// All bodies here share this team, so overlapping ones make no contact and stay where they are
// put.
constexpr CollisionFilter kEnemy{2, 1};

// Returns -1 for a component that isn't in the list, which fails every distance expected here.
float distanceOf(const std::vector<PhysicsSystem::BodyDistance>& found, const PhysicsComponent* component) {
    for (const auto& entry : found) {
        if (entry.component == component) return entry.distance;
    }
    return -1;
}

}  // namespace

using PhysicsQueries = PhysicsWorldTest;

TEST_F(PhysicsQueries, HitAnswersTheTopMostBodyContainingThePoint) {
    PhysicsComponent* front = addBody({100, 100}, kEnemy, "Box", b2_dynamicBody, 5);
    PhysicsComponent* back = addBody({120, 100}, kEnemy, "Box", b2_dynamicBody, 1);
    PhysicsComponent* backmost = addBody({110, 100}, kEnemy, "Box", b2_dynamicBody, 0);
    // At x = 112 all three boxes contain the point, and z-order 5 wins. At 135 front is out, as it
    // ends at 120.
    EXPECT_EQ(physics.queryHit({112, 100}), front);
    EXPECT_EQ(physics.queryHit({135, 100}), back) << "only the lower ones contain it";
    EXPECT_EQ(physics.queryHit({400, 400}), nullptr);
    // The order is read at query time: front drops below the others without its body being
    // touched, and back wins with 1.
    front->getOwner()->setLocalZOrder(-1);
    EXPECT_EQ(physics.queryHit({112, 100}), back);
    (void)backmost;
}

TEST_F(PhysicsQueries, HitFallsBackToABodyNearThePoint) {
    PhysicsComponent* only = addBody({100, 100}, kEnemy);
    // 4 px right of the box: inside the ±0.05 m (10 px) touch box, outside the shape.
    EXPECT_EQ(physics.queryHit({124, 100}), only);
}

TEST_F(PhysicsQueries, DistanceKeepsTheFarthestFixtureOfEachBody) {
    PhysicsComponent* two = addBody({300, 300}, kEnemy, "TwoBoxes");
    PhysicsComponent* near = addBody({300, 330}, kEnemy);
    auto found = physics.queryAABBWithDistance({300, 300}, {200, 200});
    ASSERT_EQ(found.size(), 2u);
    // The two fixtures are 12 and 42 px away, less 2 px of skin each: 10 and 40. The larger one is
    // kept.
    EXPECT_NEAR(distanceOf(found, two), 40, 0.01);
    EXPECT_NEAR(distanceOf(found, near), 8, 0.01);  // box edge at 10 - 2 px of skin
}

TEST_F(PhysicsQueries, BoxQueryAnswersEachBodyOnceAndSkipsThoseOffTheScene) {
    PhysicsComponent* two = addBody({300, 300}, kEnemy, "TwoBoxes");
    PhysicsComponent* gone = addBody({310, 300}, kEnemy);
    // Keeps the node and its component alive, so the body must be skipped for being off the scene.
    RefPtr<engine::Node> keep(gone->getOwner());
    keep->removeFromParent();
    auto found = physics.queryAABB({300, 300}, {200, 200});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], two);
    EXPECT_TRUE(physics.queryAABB({800, 800}, {10, 10}).empty());
}

TEST_F(PhysicsQueries, BodyDistanceIsBetweenShapes) {
    PhysicsComponent* a = addBody({100, 100}, kEnemy);
    PhysicsComponent* b = addBody({200, 100}, kEnemy);
    // 100 px apart, two 40 px boxes, each with a 2 px skin.
    EXPECT_NEAR(a->getDistance(b), 56, 0.05);
    EXPECT_NEAR(b->getDistance(a), 56, 0.05);
    const engine::Rect box = a->getBoundingBox();
    // The bounding box includes the skin too: 100 - 20 - 2 = 78, and 40 + 2 * 2 = 44 wide.
    EXPECT_NEAR(box.origin.x, 78, 0.01);
    EXPECT_NEAR(box.size.width, 44, 0.01);
    EXPECT_TRUE(a->hitTest(a->pointToVec({110, 110})));
    EXPECT_FALSE(a->hitTest(a->pointToVec({130, 100})));
}

TEST_F(PhysicsQueries, BodyWithoutFixturesIsReportedOnceAndHarmless) {
    engine::ScopedLogCapture log;
    PhysicsComponent* shapeless = addBody({100, 100}, kEnemy, "NoSuchShape");
    PhysicsComponent* other = addBody({200, 100}, kEnemy);
    EXPECT_EQ(log.assertionCount(), 1u);
    // Without a shape the distance is taken between the body positions, 200 - 100, not to the edge
    // of the other box.
    EXPECT_NEAR(shapeless->getDistance(other), 100, 0.01);
    EXPECT_NEAR(other->getDistance(shapeless), 100, 0.01);
    EXPECT_EQ(physics.queryHit({100, 100}), nullptr);
    EXPECT_TRUE(physics.queryAABB({100, 100}, {50, 50}).empty());
    EXPECT_EQ(shapeless->getBoundingBox().size.width, 0);
    // hitTest takes metres: 0.5 m is 100 px, the body's own position, and even that misses.
    EXPECT_FALSE(shapeless->hitTest({0.5f, 0.5f}));
    shapeless->setSensor(true);
    EXPECT_TRUE(log.contains("Warning: setting body to be a sensor while no any fixtures attached"));
    step(2);
    // The missing shape was reported at creation; stepping must not report it again.
    EXPECT_EQ(log.assertionCount(), 1u);
}
