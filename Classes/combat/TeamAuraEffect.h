#pragma once

#include "base/Ref.h"
#include "combat/Effect.h"
#include "units/TeamsTracker.h"

namespace ww {

class TeamComponent;

// Lends an effect to the whole team of the unit it runs on ("TeamAura"): every ally, the unit
// itself and members that join the team later, carries the inner effect as a permanent effect
// until the aura ends; decline takes it off every member of that team by identity. The team
// number is learnt from the unit's TeamComponent (-1 until known).
//
// The aura is a teams tracker from apply() to decline() and unregisters on destruction too, so a
// dropped aura is never called. A member announced before it sits on a unit is skipped: it is
// announced again when it enters. Clones share the inner effect.
//
// Data keys: "AuraEffect" (an effect dictionary, required).
class TeamAuraEffect : public Effect, public TeamsTracker {
public:
    static constexpr const char* EFFECT_NAME = "TeamAura";
    static constexpr int TEAM_UNKNOWN = -1;

    static TeamAuraEffect* create(Effect* inner);
    static Effect* createFromDictionary(const engine::VariantMap& dictionary);
    ~TeamAuraEffect() override;

    Effect* clone() const override;
    void apply() override;
    void decline() override;
    void didAddMemberToTeam(int team, TeamComponent* member) override;

    Effect* getInnerEffect() const { return inner_.get(); }
    int getTeamNumber() const { return team_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    explicit TeamAuraEffect(Effect* inner);

    // Learns the team from the target and gives the effect to every ally; false without a team.
    bool reachTargetsTeam();
    void giveTo(TeamComponent* member) const;
    void stopTracking();

    engine::RefPtr<Effect> inner_;
    int team_ = TEAM_UNKNOWN;
    bool tracking_ = false;
};

}  // namespace ww
