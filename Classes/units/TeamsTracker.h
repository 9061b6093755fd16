#pragma once

namespace ww {

class TeamComponent;

// Hears the team registry: a counted member joined (`member` may not be on a node yet: a
// component registers when it is made), and the number of entries of a team changed. Called
// synchronously inside the change; a tracker may remove itself, reset the registry or add members
// from inside a notice. Not owned: a tracker removes itself (TeamComponent::removeTeamsTracker)
// before it goes.
class TeamsTracker {
public:
    virtual ~TeamsTracker() = default;
    virtual void didAddMemberToTeam(int /*team*/, TeamComponent* /*member*/) {}
    virtual void didChangeCountOfTeamMembers(int /*team*/, unsigned /*count*/) {}
};

}  // namespace ww
