/*
 * Checks the static registry of team members and the notices it sends to its trackers. A counted
 * component is entered when created and again when its node enters the scene, so entry counts,
 * member lists and counts of members with a node can differ. The tests follow these numbers
 * through joining, leaving, resetting and the periodic recheck, and change the registry from
 * inside a notice. The recording tracker keeps every notice, so both the order and the values can
 * be compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Classes/units/UnitsTestSupport.h"
#include "physics/PhysicsComponent.h"
#include "units/TeamComponent.h"
#include "units/TeamsTracker.h"

using namespace ww;
using engine::Node;
using engine::RefPtr;

namespace {

// Records "team:count" notices and may act inside one.
struct Tracker : TeamsTracker {
    void didAddMemberToTeam(int team, TeamComponent* member) override {
        joined.push_back({team, member});
        // The owner is stored at the time of the notice, because a component that has no node yet
        // gets one later.
        ownersAtJoin.push_back(member->getOwner());
        if (onJoin) std::exchange(onJoin, nullptr)();
    }
    void didChangeCountOfTeamMembers(int team, unsigned count) override {
        counts.push_back({team, count});
        // The hook is cleared before it runs, so notices caused by the hook itself do not start it
        // again. The count is recorded first and is kept even if the hook removes this tracker.
        if (onCount) std::exchange(onCount, nullptr)();
    }
    std::vector<std::pair<int, TeamComponent*>> joined;
    std::vector<Node*> ownersAtJoin;
    std::vector<std::pair<int, unsigned>> counts;
    std::function<void()> onJoin, onCount;
};

using Counts = std::vector<std::pair<int, unsigned>>;

class TeamTest : public unitstest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        TeamComponent::reset();
        TeamComponent::addTeamsTracker(&tracker);
        TeamComponent::addTeamsTracker(&tracker);  // listed once
    }
    void TearDown() override {
        // A registry reset keeps its trackers, so both must be taken out by hand before the
        // fixture that holds them is destroyed.
        TeamComponent::removeTeamsTracker(&tracker);
        TeamComponent::removeTeamsTracker(&other);
        TeamComponent::reset();
        SceneTest::TearDown();
    }
    Node* addUnit(int team, bool counted = true) {
        Node* unit = Node::create();
        unit->addComponent(TeamComponent::create(team, counted));
        scene->addChild(unit);
        return unit;
    }
    Tracker tracker, other;
};

TEST_F(TeamTest, AUnitInTheSceneIsListedTwiceAndCountsOnlyWithANode) {
    Node* monster = addUnit(TeamComponent::ENEMIES_TEAM);
    // Creation gives the first entry and entering the scene the second, both for the same
    // component.
    EXPECT_EQ(tracker.counts, (Counts{{2, 1}, {2, 2}}));
    EXPECT_EQ(TeamComponent::getCountOfMembersInTeam(2), 2u);
    EXPECT_EQ(TeamComponent::getMembersOfTeam(2).size(), 1u) << "members are listed once";
    ASSERT_EQ(tracker.joined.size(), 2u);
    EXPECT_EQ(tracker.ownersAtJoin, (std::vector<Node*>{nullptr, monster}))
        << "the first comes before it has a node";

    RefPtr<TeamComponent> loose = TeamComponent::create(2, true);  // never put on a node
    // The loose component raises the entries to 3 but has no node, so the member count stays at 2.
    EXPECT_EQ(TeamComponent::getEntriesCount(2), 3u);
    EXPECT_EQ(TeamComponent::getCountOfMembersInTeam(2), 2u);

    monster->removeFromParent();
    EXPECT_EQ(tracker.counts.back(), (std::pair<int, unsigned>{2, 2}));
}

TEST_F(TeamTest, UncountedComponentsAreNeverListedButStillFilterTheirBody) {
    Node* projectile = Node::create();
    PhysicsComponent* body = PhysicsComponent::create();
    projectile->addComponent(body);
    TeamComponent* team = TeamComponent::create(TeamComponent::PLAYER_TEAM, false);
    // Called before the component has an owner, to show that the missing node is tolerated.
    team->updateCollisionsFiltering();  // no node yet: nothing to filter
    projectile->addComponent(team);
    scene->addChild(projectile);
    EXPECT_TRUE(tracker.counts.empty());
    EXPECT_EQ(TeamComponent::getEntriesCount(TeamComponent::PLAYER_TEAM), 0u);
    EXPECT_EQ(body->getTeam(), TeamComponent::PLAYER_TEAM);
    // Changing the number must reach the physics body at once, without leaving and entering the
    // scene.
    team->setTeamNumber(3);
    EXPECT_EQ(body->getTeam(), 3);
    EXPECT_TRUE(tracker.counts.empty());
}

TEST_F(TeamTest, EnemiesComeTeamByTeamAscendingAndAlliesIncludeOneself) {
    // Team 3 is added first on purpose: the enemies still come out as team 2, then team 3, so the
    // order follows the team numbers and not the joining.
    Node* third = addUnit(3);
    Node* hero = addUnit(TeamComponent::PLAYER_TEAM);
    Node* monster = addUnit(TeamComponent::ENEMIES_TEAM);
    auto* heroTeam = findComponent<TeamComponent>(hero);
    std::vector<Node*> enemies;
    for (TeamComponent* enemy : heroTeam->getEnemies()) enemies.push_back(enemy->getOwner());
    EXPECT_EQ(enemies, (std::vector<Node*>{monster, third}));
    ASSERT_EQ(heroTeam->getAllies().size(), 1u);
    EXPECT_EQ(heroTeam->getAllies()[0], heroTeam);
    EXPECT_EQ(TeamComponent::getAllTeamNumbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(TeamComponent::getMembersOfTeams({3, 1}).size(), 2u);
}

TEST_F(TeamTest, TheCheckEveryFiveSecondsDropsUnitsRemovedWithoutLeaving) {
    RefPtr<Node> holder = Node::create();  // not in the scene: its units never enter or leave
    // This reference keeps the ghost alive after it loses its parent, so the recheck has to drop
    // it for having none.
    RefPtr<Node> ghost = Node::create();
    ghost->addComponent(TeamComponent::create(2, true));
    holder->addChild(ghost);
    holder->removeChild(ghost);  // parentless while still registered
    addUnit(2);
    const unsigned before = TeamComponent::getEntriesCount(2);
    step(4.9f);
    EXPECT_EQ(TeamComponent::getEntriesCount(2), before);
    step(0.2f);
    EXPECT_EQ(TeamComponent::getEntriesCount(2), before - 1);
    EXPECT_EQ(TeamComponent::getCountOfMembersInTeam(2), 2u);
}

TEST_F(TeamTest, ResetEmptiesTheRegistryAndKeepsTrackers) {
    addUnit(2);
    TeamComponent::reset();
    EXPECT_EQ(TeamComponent::getEntriesCount(2), 0u);
    tracker.counts.clear();
    addUnit(1);
    EXPECT_EQ(tracker.counts, (Counts{{1, 1}, {1, 2}}));
}

TEST_F(TeamTest, TrackersMayRemoveThemselvesResetOrAddMembersInsideANotice) {
    TeamComponent::addTeamsTracker(&other);
    // The tracker leaves during its first notice, so it records one count, while the other one
    // hears both entries of the new unit.
    tracker.onCount = [&] { TeamComponent::removeTeamsTracker(&tracker); };
    addUnit(2);
    EXPECT_EQ(tracker.counts.size(), 1u);
    EXPECT_EQ(other.counts.size(), 2u) << "the next tracker still hears it";

    Node* last = addUnit(2);
    other.onCount = [&] { TeamComponent::reset(); };
    last->removeFromParent();
    EXPECT_EQ(TeamComponent::getEntriesCount(2), 0u);

    // The hook fires on the first notice for team 1 and adds a team 2 unit while that notice is
    // still being delivered. Both of its entries must survive.
    other.onCount = [&] { addUnit(2); };  // a new wave from inside the notice
    Node* wave = addUnit(1);
    EXPECT_EQ(TeamComponent::getCountOfMembersInTeam(2), 2u);
    wave->removeFromParent();
}

TEST_F(TeamTest, RemovingTheLastReferenceInsideTheRegistryIsSafe) {
    TeamComponent::create(2, true);
    engine::AutoreleasePool::getInstance().drain();  // now only the registry holds it
    ASSERT_EQ(TeamComponent::getMembersOfTeam(2).size(), 0u);
    // Runs the check directly instead of waiting five seconds. It drops the component without a
    // node, and with it the last reference.
    TeamComponent::recheckTeamMembers();
    EXPECT_EQ(TeamComponent::getEntriesCount(2), 0u);
    EXPECT_EQ(tracker.counts.back(), (std::pair<int, unsigned>{2, 0}));
}

}  // namespace
