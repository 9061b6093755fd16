/*
 * Keeps a static map from team number to retained component entries and tells the listed trackers
 * when it changes. Components enter through setTeamNumber and onEnter, and leave through onExit,
 * setTeamNumber or the periodic check. A component may have several entries, so the member queries
 * remove repeats while the counts do not. Trackers may call back into this class, so the code
 * copies lists and holds components before notifying them.
 */
#include "units/TeamComponent.h"

#include <algorithm>

#include "physics/PhysicsComponent.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"
#include "units/TeamsTracker.h"

namespace ww {

namespace {

const char* const RECHECK_KEY = "TeamMembersRecheck";
// The scheduling target of the periodic check: the registry has no object of its own.
const int recheckTarget = 0;
bool recheckStarted = false;

// Once each, in order, skipping components without a node.
void appendMembers(const std::vector<engine::RefPtr<TeamComponent>>& entries,
                   std::vector<TeamComponent*>& out) {
    for (const auto& entry : entries) {
        if (entry->getOwner() && std::find(out.begin(), out.end(), entry.get()) == out.end())
            out.push_back(entry);
    }
}

}  // namespace

TeamComponent* TeamComponent::create(int team, bool countsAsMember) {
    return engine::makeAutoreleased<TeamComponent>(team, countsAsMember);
}

bool TeamComponent::init(int team, bool countsAsMember) {
    setName(COMPONENT_NAME);
    // Must be set before setTeamNumber, which registers the component through addTeamComponent;
    // that ignores components that do not count.
    countsAsMember_ = countsAsMember;
    setTeamNumber(team);
    return true;
}

TeamComponent::~TeamComponent() = default;

// The static inside the function is built on first use, so the map exists whenever the first
// component registers.
TeamComponent::Registry& TeamComponent::registry() {
    static Registry teams;
    return teams;
}

std::vector<TeamsTracker*>& TeamComponent::trackers() {
    static std::vector<TeamsTracker*> list;
    return list;
}

bool TeamComponent::isTracker(const TeamsTracker* tracker) {
    const auto& list = trackers();
    return std::find(list.begin(), list.end(), tracker) != list.end();
}

void TeamComponent::onAdd() {
    // The team was first set before the component had a node, when there was no physics component
    // to reach, so it is passed on again here.
    updateCollisionsFiltering();
}

void TeamComponent::onEnter() {
    addTeamComponent(this);
}

void TeamComponent::onExit() {
    unregister();
}

void TeamComponent::setTeamNumber(int team) {
    // Unregistering can release the last other reference, and the lines below still use this
    // object.
    engine::RefPtr<TeamComponent> keepAlive(this);
    // Must come before team_ changes, because removal finds the entry under the current number.
    if (isEnabled()) unregister();
    team_ = team;
    updateCollisionsFiltering();
    if (isEnabled()) addTeamComponent(this);
}

void TeamComponent::updateCollisionsFiltering() {
    if (auto* physics = getComponent<PhysicsComponent>()) physics->setTeam(team_);
}

void TeamComponent::unregister() {
    removeTeamComponent(this);
}

std::vector<TeamComponent*> TeamComponent::getAllies() const {
    return getMembersOfTeam(team_);
}

std::vector<TeamComponent*> TeamComponent::getEnemies() const {
    std::vector<TeamComponent*> enemies;
    for (const auto& [team, entries] : registry()) {
        if (team != team_) appendMembers(entries, enemies);
    }
    return enemies;
}

void TeamComponent::startRecheckOnce() {
    engine::Scheduler& scheduler = engine::Director::getInstance().getScheduler();
    // Started once; started again only when the director dropped every schedule (a reset).
    if (recheckStarted && scheduler.isScheduled(RECHECK_KEY, &recheckTarget)) return;
    recheckStarted = true;
    scheduler.schedule([](float) { recheckTeamMembers(); }, &recheckTarget, RECHECK_INTERVAL,
                       engine::REPEAT_FOREVER, 0, false, RECHECK_KEY);
}

void TeamComponent::addTeamComponent(TeamComponent* component) {
    if (!component || !component->countsAsMember_) return;
    engine::RefPtr<TeamComponent> keepAlive(component);
    startRecheckOnce();
    const int team = component->team_;
    auto& entries = registry()[team];
    entries.emplace_back(component);
    // The count includes repeats: the first member of a team is reported as 1 when made while
    // enabled and as 2 when its node enters the scene. A tracker may change the registry here, so
    // entries must not be used after this call.
    notifyTrackers(team, static_cast<unsigned>(entries.size()));
    const std::vector<TeamsTracker*> snapshot = trackers();
    for (TeamsTracker* tracker : snapshot) {
        // A tracker may remove another one during its callback. The copy keeps the loop valid, and
        // this check skips a removed tracker, whose pointer may no longer be good.
        if (isTracker(tracker)) tracker->didAddMemberToTeam(team, component);
    }
}

void TeamComponent::removeTeamComponent(TeamComponent* component) {
    if (!component || !component->countsAsMember_) return;
    // Held throughout: the entry removed may be the last reference.
    engine::RefPtr<TeamComponent> keepAlive(component);
    const int team = component->team_;
    auto found = registry().find(team);
    if (found == registry().end()) return;
    auto& entries = found->second;
    // Finds only the first matching entry, so a component registered twice stays in the team after
    // one removal.
    auto entry = std::find(entries.begin(), entries.end(), component);
    if (entry != entries.end()) entries.erase(entry);
    // Taken before the erase below, which destroys the vector that entries refers to. The local
    // number is what the trackers get.
    const auto count = static_cast<unsigned>(entries.size());
    if (entries.empty()) registry().erase(found);
    notifyTrackers(team, count);
}

void TeamComponent::notifyTrackers(int team, unsigned count) {
    const std::vector<TeamsTracker*> snapshot = trackers();
    for (TeamsTracker* tracker : snapshot) {
        if (isTracker(tracker)) tracker->didChangeCountOfTeamMembers(team, count);
    }
}

// Counts entries, not units: a unit registered twice adds 2 here but appears once in
// getMembersOfTeam.
unsigned TeamComponent::getCountOfMembersInTeam(int team) {
    auto found = registry().find(team);
    if (found == registry().end()) return 0;
    return static_cast<unsigned>(
        std::count_if(found->second.begin(), found->second.end(),
                      [](const auto& entry) { return entry->getOwner() != nullptr; }));
}

unsigned TeamComponent::getEntriesCount(int team) {
    auto found = registry().find(team);
    return found == registry().end() ? 0 : static_cast<unsigned>(found->second.size());
}

std::vector<TeamComponent*> TeamComponent::getMembersOfTeam(int team) {
    std::vector<TeamComponent*> members;
    auto found = registry().find(team);
    if (found != registry().end()) appendMembers(found->second, members);
    return members;
}

std::vector<TeamComponent*> TeamComponent::getMembersOfTeams(const std::vector<int>& teams) {
    std::vector<TeamComponent*> members;
    for (int team : teams) {
        auto found = registry().find(team);
        if (found != registry().end()) appendMembers(found->second, members);
    }
    return members;
}

std::vector<int> TeamComponent::getAllTeamNumbers() {
    std::vector<int> teams;
    // Teams come in ascending order, and a team whose last entry was removed is absent because
    // removal erases its key.
    for (const auto& [team, entries] : registry()) teams.push_back(team);
    return teams;
}

void TeamComponent::recheckTeamMembers() {
    // Gathered first because removing entries changes the containers being walked. A component
    // with two entries is listed twice, so both go.
    std::vector<engine::RefPtr<TeamComponent>> stale;
    for (const auto& [team, entries] : registry()) {
        for (const auto& entry : entries) {
            const engine::Node* owner = entry->getOwner();
            if (!owner || !owner->getParent()) stale.push_back(entry);
        }
    }
    for (const auto& entry : stale) removeTeamComponent(entry);
}

// Trackers are not told, so a count they keep stays as it was until the next change to that team.
void TeamComponent::reset() {
    Registry dropped;
    dropped.swap(registry());  // released after the registry is already empty
}

// The list holds plain pointers and does not own them, so a tracker must be taken off before it is
// destroyed.
void TeamComponent::addTeamsTracker(TeamsTracker* tracker) {
    if (tracker && !isTracker(tracker)) trackers().push_back(tracker);
}

void TeamComponent::removeTeamsTracker(TeamsTracker* tracker) {
    std::erase(trackers(), tracker);
}

}  // namespace ww
