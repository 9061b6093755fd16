#pragma once

#include <map>
#include <vector>

#include "entity/BaseComponent.h"

namespace ww {

class TeamsTracker;

// The team an object fights for, and the process-wide registry of the members of every team.
//
// Team numbers: PLAYER_TEAM (1) for the hero and the wall, ENEMIES_TEAM (2) for monsters;
// projectiles carry their shooter's team without being counted. Only counted components enter
// the registry: once when made (while enabled) and again each time the node enters the scene, so
// a unit in the scene normally has two entries; leaving the scene, the start of a death without
// resurrection, removal at the end of a death and the 5 s check each take one away. Trackers hear
// every change with the new number of entries.
//
// The team number also goes into the body's collision filter (once the component is on a node).
class TeamComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Team";
    static constexpr int PLAYER_TEAM = 1;
    static constexpr int ENEMIES_TEAM = 2;
    static constexpr int REGISTRY_TEAM = 0;
    static constexpr float RECHECK_INTERVAL = 5;

    static TeamComponent* create(int team, bool countsAsMember);
    ~TeamComponent() override;

    void onEnter() override;
    void onExit() override;
    void onAdd() override;

    int getTeamNumber() const { return team_; }
    // Re-registers under the new number (while enabled) and updates the body's filter.
    void setTeamNumber(int team);
    bool countsAsMember() const { return countsAsMember_; }
    void updateCollisionsFiltering();
    // Takes one registry entry of this component away.
    void unregister();

    // Counted members of its own team (itself included), once each.
    std::vector<TeamComponent*> getAllies() const;
    // Counted members of every other team, teams in ascending order, once each.
    std::vector<TeamComponent*> getEnemies() const;

    // The registry. Entries are held (retained) until they are removed.
    static void addTeamComponent(TeamComponent* component);
    static void removeTeamComponent(TeamComponent* component);
    static void notifyTrackers(int team, unsigned count);
    // Entries of the team whose component is on a node.
    static unsigned getCountOfMembersInTeam(int team);
    // The components of the team that are on a node, once each, in registration order.
    static std::vector<TeamComponent*> getMembersOfTeam(int team);
    static std::vector<TeamComponent*> getMembersOfTeams(const std::vector<int>& teams);
    static std::vector<int> getAllTeamNumbers();
    // Drops the entries whose component has no node or whose node has no parent.
    static void recheckTeamMembers();
    // Empties the registry (a new battle); trackers and the periodic check stay.
    static void reset();
    // Appends the tracker (a tracker already listed is not added twice).
    static void addTeamsTracker(TeamsTracker* tracker);
    static void removeTeamsTracker(TeamsTracker* tracker);
    // Entries of the team, counting those without a node (tests and diagnostics).
    static unsigned getEntriesCount(int team);

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    TeamComponent() = default;
    bool init(int team, bool countsAsMember);

    using Registry = std::map<int, std::vector<engine::RefPtr<TeamComponent>>>;
    static Registry& registry();
    static std::vector<TeamsTracker*>& trackers();
    static bool isTracker(const TeamsTracker* tracker);
    static void startRecheckOnce();

    int team_ = REGISTRY_TEAM;
    bool countsAsMember_ = false;
};

}  // namespace ww
