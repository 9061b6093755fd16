/*
 * Places overlapping boxes, steps the world and compares what each side's listener heard, in
 * order. Box2D's begin and end reports are buffered during a world step and handed to the
 * listeners afterwards by the physics system's own step. Tests that call getWorld().Step directly
 * therefore stop between the two halves, and a later step() delivers what has gathered. The rest
 * change filters, remove entities or destroy bodies at awkward moments, and expect one leave for
 * each enter a surviving listener heard. The last tests cover when, and by how much, the
 * simulation advances.
 */
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

using namespace ww;
using namespace ww::testing;
using engine::RefPtr;
using engine::Vec2;

namespace {

// Line n is bit n of the mask, so these are 1, 2 and 4 and can be joined with |.
constexpr std::uint32_t kLine0 = CollisionFilter::lineBit(0);
constexpr std::uint32_t kLine1 = CollisionFilter::lineBit(1);
constexpr std::uint32_t kLine2 = CollisionFilter::lineBit(2);

struct FilterCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // no spaces.
    const char* name;
    CollisionFilter a, b;
    bool touch;
};

class ContactFilter : public PhysicsWorldTest, public ::testing::WithParamInterface<FilterCase> {};

}  // namespace

// Checks the filter rule twice, by the plain function and through the world. The boxes are 40 px
// wide and 10 px apart, so they overlap in every case and silence can come only from the filter.
TEST_P(ContactFilter, DecidesWhoTouches) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(c.a.collidesWith(c.b), c.touch);
    PhysicsComponent* a = addBody({100, 100}, c.a);
    PhysicsComponent* b = addBody({110, 100}, c.b);
    step(2);
    EXPECT_EQ(listenerOf(a).heard.size(), c.touch ? 1u : 0u);
    EXPECT_EQ(listenerOf(b).heard.size(), c.touch ? 1u : 0u);
}

// Two filters touch when their masks share a bit and their teams differ. With masks 2 | 4 = 6 and
// 4, 6 & 4 = 4 is shared, and teams 1 and 2 differ, so they touch. Team -1 follows the same rule:
// it touches the other teams but not another -1. The rows at 12, 13 and 40 hold the rule on both
// sides of the step from small to large team numbers.
INSTANTIATE_TEST_SUITE_P(
    Physics, ContactFilter,
    ::testing::Values(FilterCase{"SameTeamSameLine", {2, kLine1}, {2, kLine1}, false},
                      FilterCase{"NoTeams", {-1, kLine1}, {-1, kLine1}, false},
                      FilterCase{"NoSharedLine", {1, kLine1}, {2, kLine2}, false},
                      FilterCase{"EmptyMask", {1, 0}, {2, ~0u}, false},
                      FilterCase{"SharedLineOtherTeam", {1, kLine1 | kLine2}, {2, kLine2}, true},
                      FilterCase{"TeamAgainstNoTeam", {1, kLine0}, {-1, kLine0}, true},
                      FilterCase{"HighestSmallTeamAgainstNoTeam", {12, kLine0}, {-1, kLine0}, true},
                      FilterCase{"HighestSmallTeamSameTeam", {12, kLine0}, {12, kLine0}, false},
                      FilterCase{"SmallAgainstLargeTeam", {12, kLine0}, {13, kLine0}, true},
                      FilterCase{"LargeTeamsSameTeam", {40, kLine0}, {40, kLine0}, false},
                      FilterCase{"LargeTeamsOtherTeam", {40, kLine0}, {41, kLine0}, true},
                      FilterCase{"NegativeTeamsOtherTeam", {-7, kLine0}, {-1, kLine0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Shifting a 32-bit value by 32 or by -1 is undefined in C++, so those lines must be answered
// before any shift. The result 0 shares no line with any mask.
TEST(CollisionFilterBits, LinesOutsideTheMaskHaveNoBit) {
    EXPECT_EQ(CollisionFilter::lineBit(0), 1u);
    EXPECT_EQ(CollisionFilter::lineBit(31), 0x80000000u);
    EXPECT_EQ(CollisionFilter::lineBit(32), 0u);
    EXPECT_EQ(CollisionFilter::lineBit(-1), 0u);
}

using PhysicsContacts = PhysicsWorldTest;

TEST_F(PhysicsContacts, BeginAndEndOfOneFrameAreBothDeliveredBeginFirst) {
    PhysicsComponent* a = addBody({100, 100}, {1, kLine0});
    PhysicsComponent* b = addBody({110, 100}, {2, kLine0});
    physics.getWorld().Step(1.0f / 60, 8, 3);  // begin buffered, not yet dispatched
    // Moving the node doesn't move the body by itself; updatePhysicsFromNode carries the new place
    // over, and the next world step finds the boxes apart.
    b->getOwner()->setPosition(500, 100);
    b->updatePhysicsFromNode();
    physics.getWorld().Step(1.0f / 60, 8, 3);  // end buffered
    // One begin and one end: an entry stands for a contact event, not for each listener that will
    // hear it.
    EXPECT_EQ(physics.getPendingContactCount(), 2u);
    step();
    EXPECT_EQ(listenerOf(a).heard, (std::vector<Heard>{{true, a, b}, {false, a, b}}));
    EXPECT_EQ(listenerOf(b).heard, (std::vector<Heard>{{true, b, a}, {false, b, a}}));
}

TEST_F(PhysicsContacts, DisabledComponentHearsNothingItsPartnerDoes) {
    PhysicsComponent* a = addBody({100, 100}, {1, kLine0});
    PhysicsComponent* b = addBody({110, 100}, {2, kLine0});
    physics.getWorld().Step(1.0f / 60, 8, 3);
    // The begin is already buffered here, so the enabled state has to count at delivery and not
    // just when the contact arises.
    a->setEnabled(false);
    step();
    EXPECT_TRUE(listenerOf(a).heard.empty());
    EXPECT_EQ(listenerOf(b).heard, (std::vector<Heard>{{true, b, a}}));
}

// The test moves neither body, so a new mask has to make the world filter an existing overlap
// again.
TEST_F(PhysicsContacts, UnitChangingLineStartsAndStopsContacts) {
    PhysicsComponent* wall = addBody({100, 100}, {1, kLine0});
    PhysicsComponent* unit = addBody({110, 100}, {2, kLine1});
    step(3);
    EXPECT_TRUE(listenerOf(unit).heard.empty());

    unit->setLinesMask(kLine0 | kLine1);
    step(3);
    EXPECT_EQ(listenerOf(unit).heard, (std::vector<Heard>{{true, unit, wall}}));
    EXPECT_EQ(listenerOf(wall).heard, (std::vector<Heard>{{true, wall, unit}}));

    // 4 & 1 is 0, so the contact ends although the boxes still overlap.
    unit->setLinesMask(kLine2);
    step(3);
    EXPECT_EQ(listenerOf(unit).heard, (std::vector<Heard>{{true, unit, wall}, {false, unit, wall}}));
    EXPECT_EQ(listenerOf(wall).heard, (std::vector<Heard>{{true, wall, unit}, {false, wall, unit}}));
}

TEST_F(PhysicsContacts, UnitChangingTeamStartsAndStopsContacts) {
    PhysicsComponent* wall = addBody({100, 100}, {1, kLine0});
    PhysicsComponent* unit = addBody({110, 100}, {1, kLine0});
    step(3);
    EXPECT_TRUE(listenerOf(unit).heard.empty());

    unit->setTeam(2);
    step(3);
    EXPECT_EQ(listenerOf(unit).heard, (std::vector<Heard>{{true, unit, wall}}));

    // Changing the other side works as well: both are now on team 2, and the contact ends.
    wall->setTeam(2);
    step(3);
    EXPECT_EQ(listenerOf(unit).heard, (std::vector<Heard>{{true, unit, wall}, {false, unit, wall}}));
}

TEST_F(PhysicsContacts, CustomFilterTeamDecidesForItsHalf) {
    // The body's own team is the unit's; only the half given another team touches it.
    PhysicsComponent* wall = addBody({100, 100}, {2, kLine0}, "Halves", b2_staticBody);
    // The number 1 is the group index of the lower half in the test shapes. That half now has team
    // 1 against the unit's 2, while the upper half keeps team 2.
    wall->setCustomFilterForFixture(1, {1, kLine0});
    PhysicsComponent* unit = addBody({100, 100}, {2, kLine0});  // overlaps both halves
    step(2);
    EXPECT_EQ(listenerOf(unit).heard, (std::vector<Heard>{{true, unit, wall}}));
    // A single enter could also come from two fixture contacts merged for one pair of bodies. The
    // world's own count shows that the other half made no contact.
    EXPECT_EQ(physics.getWorld().GetContactCount(), 1);
}

TEST_F(PhysicsContacts, CustomFilterGivesEachHalfItsOwnLine) {
    // With mask 0 the wall itself touches nothing, so every contact must come from the two custom
    // filters below. The three units share team 2 and don't disturb each other.
    PhysicsComponent* wall = addBody({100, 100}, {1, 0}, "Halves", b2_staticBody);
    wall->setCustomFilterForFixture(1, {1, kLine0});
    wall->setCustomFilterForFixture(2, {1, kLine1});
    PhysicsComponent* lower = addBody({100, 80}, {2, kLine0});   // overlaps both halves
    PhysicsComponent* upper = addBody({100, 120}, {2, kLine1});  // overlaps both halves
    PhysicsComponent* none = addBody({100, 100}, {2, kLine2});
    step(2);
    EXPECT_EQ(listenerOf(lower).heard, (std::vector<Heard>{{true, lower, wall}}));
    EXPECT_EQ(listenerOf(upper).heard, (std::vector<Heard>{{true, upper, wall}}));
    EXPECT_TRUE(listenerOf(none).heard.empty());
}

namespace {

// Remembers the node of each partner it loses, while the call runs.
struct LeaveRecorder : CollisionListener {
    void onEnterCollision(PhysicsComponent*, PhysicsComponent*) override {}
    // The owner is read during the call because the partner may be gone right after it.
    void onLeaveCollision(PhysicsComponent*, PhysicsComponent* other) override {
        leftNodes.push_back(other->getOwner());
    }
    // Use these for comparing addresses only; the nodes may already be destroyed.
    std::vector<engine::Node*> leftNodes;
};

}  // namespace

TEST_F(PhysicsContacts, SurvivorHearsTheLeaveOfADestroyedPartner) {
    PhysicsComponent* survivor = addBody({100, 100}, {1, kLine0});
    PhysicsComponent* dying = addBody({110, 100}, {2, kLine0});
    step();
    // Taken while the component still exists, since listenerOf goes through it. The listener
    // itself belongs to the fixture and outlives the component.
    RecordingListener& dyingListener = listenerOf(dying);
    dyingListener.heard.clear();
    LeaveRecorder leaves;
    survivor->setCollisionListener(&leaves);

    // Body, count and node are noted now, because the component can't be asked for them once it is
    // destroyed.
    b2Body* body = dying->getBody();
    const int bodies = physics.getWorld().GetBodyCount();
    engine::Node* dyingNode = dying->getOwner();
    dyingNode->removeFromParent();
    engine::AutoreleasePool::getInstance().drain();  // nothing but the pending leave holds it now
    step();
    // The partner is still a whole entity while the survivor hears of it.
    EXPECT_EQ(leaves.leftNodes, (std::vector<engine::Node*>{dyingNode}));
    EXPECT_TRUE(dyingListener.heard.empty());
    // Now gone: its body waits in the world for the next step.
    EXPECT_TRUE(physics.isWaitingForDestruction(body));
    EXPECT_EQ(physics.getWorld().GetBodyCount(), bodies);
    step(2);
    EXPECT_EQ(physics.getWorld().GetBodyCount(), bodies - 1);
    // Destroying the body later must not report the same leave a second time.
    EXPECT_EQ(leaves.leftNodes.size(), 1u);
}

TEST_F(PhysicsContacts, QueuedBodyStillReportsUntilTheNextStep) {
    PhysicsComponent* a = addBody({100, 100}, {1, kLine0});
    PhysicsComponent* b = addBody({110, 100}, {2, kLine0});
    step();
    b2Body* body = b->getBody();
    // This only queues the body: until the next physics step it is still counted, found by queries
    // and able to report contacts.
    physics.destroyBodyLater(body);
    EXPECT_EQ(physics.getWorld().GetBodyCount(), 2);
    EXPECT_EQ(physics.queryAABB({110, 100}, {4, 4}).size(), 2u);
    b->getOwner()->setPosition(500, 100);
    b->updatePhysicsFromNode();
    physics.getWorld().Step(1.0f / 60, 8, 3);  // still in the world: its contact ends are reported
    EXPECT_EQ(physics.getPendingContactCount(), 1u);
    step();
    EXPECT_EQ(physics.getWorld().GetBodyCount(), 1);
    EXPECT_EQ(b->getBody(), nullptr) << "a component never keeps a destroyed body";
    // The end was buffered before the body was destroyed, and the destruction adds no second one.
    EXPECT_EQ(listenerOf(a).heard, (std::vector<Heard>{{true, a, b}, {false, a, b}}));
}

// The boxes overlap until the end, so the leave can come only from the destruction, whether it is
// queued or done at once.
TEST_F(PhysicsContacts, BodyDestroyedByHandEndsItsContactsForBothSides) {
    for (bool later : {true, false}) {
        PhysicsComponent* a = addBody({100, 100}, {1, kLine0});
        PhysicsComponent* b = addBody({110, 100}, {2, kLine0});
        step();
        listenerOf(a).heard.clear();
        listenerOf(b).heard.clear();
        // Both entities stay in the scene; only b's body goes.
        if (later)
            physics.destroyBodyLater(b->getBody());
        else
            physics.destroyBody(b->getBody());
        step();
        EXPECT_EQ(b->getBody(), nullptr);
        EXPECT_EQ(listenerOf(a).heard, (std::vector<Heard>{{false, a, b}})) << (later ? "later" : "at once");
        EXPECT_EQ(listenerOf(b).heard, (std::vector<Heard>{{false, b, a}})) << (later ? "later" : "at once");
        // Clears the spot for the second round; the step then lets waiting bodies go, so they
        // can't touch the new pair.
        a->getOwner()->removeFromParent();
        b->getOwner()->removeFromParent();
        step();
    }
}

TEST_F(PhysicsContacts, EntitiesDestroyedDuringDispatch) {
    PhysicsComponent* killer = addBody({100, 100}, {1, kLine0});
    PhysicsComponent* victim = addBody({110, 100}, {2, kLine0});
    PhysicsComponent* bystander = addBody({90, 100}, {2, kLine0});
    // On each touch the killer removes what it touches and swaps its own fixtures, which reports
    // ends while the reports of the step are being handed out.
    listenerOf(killer).onEnter = [](PhysicsComponent* self, PhysicsComponent* other) {
        // By the time a report is delivered the partner may have lost its node, or the node its
        // parent, so both are checked first.
        if (other->getOwner() && other->getOwner()->getParent()) other->getOwner()->removeFromParent();
        self->setBodyShape("Box");
    };
    // References to the listeners are taken up front because victim and bystander are destroyed
    // during the steps. The fixture holds each listener by pointer, so the addresses stay valid.
    RecordingListener& heardByKiller = listenerOf(killer);
    RecordingListener& heardByVictim = listenerOf(victim);
    RecordingListener& heardByBystander = listenerOf(bystander);
    // Drops the pool's references, so that removing a node during dispatch can really destroy it.
    engine::AutoreleasePool::getInstance().drain();
    step(3);
    engine::AutoreleasePool::getInstance().drain();
    step();

    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(physics.getWorld().GetBodyCount(), 1);
    // Each lost partner: one enter, then one leave.
    ASSERT_EQ(heardByKiller.heard.size(), 4u);
    // The pointers serve only as keys here; the components are gone and must not be dereferenced.
    for (PhysicsComponent* other : {victim, bystander}) {
        std::vector<bool> kinds;
        for (const Heard& h : heardByKiller.heard) {
            if (h.other == other) kinds.push_back(h.enter);
        }
        EXPECT_EQ(kinds, (std::vector<bool>{true, false}));
    }
    // The killer, made first, is the first side of both contacts: it hears each touch first and
    // removes the other, which has left before its own turn and, being gone, hears no leave.
    EXPECT_EQ(heardByVictim.heard, std::vector<Heard>{});
    EXPECT_EQ(heardByBystander.heard, std::vector<Heard>{});
}

// The removed box overlaps both others, which share team 1 and ignore each other, so two contacts
// about it are reported. Removing it on the first must leave it alive until the other reports have
// been handled.
TEST_F(PhysicsContacts, ComponentRemovedDuringDispatchOutlivesItsReports) {
    PhysicsComponent* remover = addBody({100, 100}, {1, kLine0});
    PhysicsComponent* removed = addBody({110, 100}, {2, kLine0});
    PhysicsComponent* third = addBody({120, 100}, {1, kLine0});
    // Taking the component off its node drops its last reference while reports about it wait.
    listenerOf(remover).onEnter = [](PhysicsComponent*, PhysicsComponent* other) {
        if (other->getOwner()) other->getOwner()->removeComponent(other);
    };
    RecordingListener& heardByRemover = listenerOf(remover);
    engine::AutoreleasePool::getInstance().drain();
    step(3);
    EXPECT_EQ(heardByRemover.heard,
              (std::vector<Heard>{{true, remover, removed}, {false, remover, removed}}));
    EXPECT_EQ(physics.getWorld().GetBodyCount(), 2);
    (void)third;
}

TEST_F(PhysicsContacts, ComponentMovedToAnotherParentKeepsWorking) {
    PhysicsComponent* a = addBody({100, 100}, {1, kLine0});
    PhysicsComponent* b = addBody({110, 100}, {2, kLine0});
    step();
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    // Holds the node while it has no parent. Removing it without cleanup keeps the component, its
    // body and its contacts as they are.
    RefPtr<engine::Node> moving(b->getOwner());
    moving->removeFromParentAndCleanup(false);
    other->addChild(moving.get());
    step(2);
    EXPECT_EQ(listenerOf(a).heard, (std::vector<Heard>{{true, a, b}})) << "nothing ended";
    EXPECT_EQ(b->getCollisionListener(), &listenerOf(b));

    moving->setPosition(500, 100);
    b->updatePhysicsFromNode();
    step();
    EXPECT_EQ(listenerOf(a).heard, (std::vector<Heard>{{true, a, b}, {false, a, b}}));
    EXPECT_EQ(listenerOf(b).heard, (std::vector<Heard>{{true, b, a}, {false, b, a}}));
}

TEST_F(PhysicsContacts, DestroyBodiesLeavesNoComponentPointingAtABody) {
    PhysicsComponent* a = addBody({100, 100}, {1, kLine0});
    // These references keep component and node alive past destroyBodies, so that both can be
    // examined afterwards.
    RefPtr<PhysicsComponent> kept(addBody({110, 100}, {2, kLine0}));
    RefPtr<engine::Node> node(kept->getOwner());
    physics.getWorld().Step(1.0f / 60, 8, 3);
    // Without something pending, the zero expected below would prove nothing.
    ASSERT_GT(physics.getPendingContactCount(), 0u);
    physics.destroyBodies();
    EXPECT_EQ(physics.getWorld().GetBodyCount(), 0);
    EXPECT_EQ(physics.getPendingContactCount(), 0u);
    EXPECT_EQ(kept->getBody(), nullptr);
    EXPECT_EQ(node->getComponent(PhysicsComponent::COMPONENT_NAME), nullptr);
    kept = nullptr;  // its destruction must not queue a dead body
    step();
    (void)a;
}

TEST_F(PhysicsContacts, SimulationStepsOnlyWhileRunning) {
    PhysicsComponent* a = addBody({100, 100}, {1, kLine0});
    a->setLinearVelocity({1, 0});
    engine::Director::getInstance().mainLoop(1.0f / 60);
    EXPECT_FLOAT_EQ(a->getOwner()->getPositionX(), 100);
    physics.startSimulation();
    // A second start must not step twice per frame: at 1 m/s, 0.05 s moves the node 10 px to 110,
    // while two steps would reach 120. One stop ends it despite two starts.
    physics.startSimulation();
    EXPECT_TRUE(physics.isSimulationRunning());
    engine::Director::getInstance().mainLoop(0.05f);
    EXPECT_NEAR(a->getOwner()->getPositionX(), 110, 0.01);
    physics.stopSimulation();
    engine::Director::getInstance().mainLoop(0.05f);
    EXPECT_NEAR(a->getOwner()->getPositionX(), 110, 0.01);
}

// At 10 m/s and 200 px/m, the clamped 0.05 s gives 100 px, so the node ends at 200. The negative
// step then leaves it there instead of moving it back.
TEST_F(PhysicsContacts, OneStepIsClamped) {
    PhysicsComponent* a = addBody({100, 100}, {1, kLine0});
    a->setLinearVelocity({10, 0});
    physics.step(1.0f);  // a hitch: simulated as 1/20 s
    EXPECT_NEAR(a->getOwner()->getPositionX(), 100 + 10 * 200 * PhysicsSystem::MAX_STEP, 0.05);
    physics.step(-1.0f);
    EXPECT_NEAR(a->getOwner()->getPositionX(), 100 + 10 * 200 * PhysicsSystem::MAX_STEP, 0.05);
}
