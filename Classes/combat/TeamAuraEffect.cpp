/*
 * Spreads one inner effect over a team and keeps spreading it to newcomers. Applying registers the
 * aura as a tracker and serves the present allies; later arrivals come through didAddMemberToTeam.
 * Both ways end in giveTo, which hands out clones, while decline goes through the team's members
 * at that moment and takes the effect off by the inner effect they were cloned from.
 */
#include "combat/TeamAuraEffect.h"

#include <vector>

#include "base/Log.h"
#include "combat/EffectsComponent.h"
#include "combat/EffectsLoader.h"
#include "units/TeamComponent.h"

namespace ww {

namespace {

// Members held while the aura walks them: giving or taking an effect may change the registry.
std::vector<engine::RefPtr<TeamComponent>> heldMembers(const std::vector<TeamComponent*>& members) {
    std::vector<engine::RefPtr<TeamComponent>> held;
    held.reserve(members.size());
    for (TeamComponent* member : members) held.emplace_back(member);
    return held;
}

}  // namespace

TeamAuraEffect::TeamAuraEffect(Effect* inner) : Effect(EFFECT_NAME), inner_(inner) {}

TeamAuraEffect::~TeamAuraEffect() {
    stopTracking();
}

TeamAuraEffect* TeamAuraEffect::create(Effect* inner) {
    if (!WW_CHECK(inner, "team aura without an aura effect")) return nullptr;
    return engine::makeAutoreleased<TeamAuraEffect>(inner);
}

Effect* TeamAuraEffect::createFromDictionary(const engine::VariantMap& dictionary) {
    auto found = dictionary.find("AuraEffect");
    if (!WW_CHECK(found != dictionary.end() && found->second.isMap(), "TeamAura effect without AuraEffect"))
        return nullptr;
    return create(EffectsLoader::getInstance().createEffect(found->second.asValueMap()));
}

Effect* TeamAuraEffect::clone() const {
    // The copy starts with no team and no registration of its own; it gets both through its own
    // apply.
    auto* copy = create(inner_);
    copyBaseTo(*copy);
    return copy;
}

void TeamAuraEffect::apply() {
    // A second apply does not register the aura twice, but it does serve the allies again.
    if (!tracking_) {
        TeamComponent::addTeamsTracker(this);
        tracking_ = true;
    }
    reachTargetsTeam();
}

bool TeamAuraEffect::reachTargetsTeam() {
    // Without a team component on the target, team_ stays unknown and didAddMemberToTeam tries
    // again at the next announcement.
    TeamComponent* own = findComponent<TeamComponent>(getTarget());
    if (!own) return false;
    team_ = own->getTeamNumber();
    for (const auto& ally : heldMembers(own->getAllies())) giveTo(ally.get());
    return true;
}

void TeamAuraEffect::didAddMemberToTeam(int team, TeamComponent* member) {
    if (!isRunning()) return;
    // Giving an effect can run code that drops this aura, and team_ is still read afterwards.
    engine::RefPtr<Effect> keepAlive(this);
    if (team_ == TEAM_UNKNOWN && !reachTargetsTeam()) return;
    if (team == team_) giveTo(member);
}

void TeamAuraEffect::giveTo(TeamComponent* member) const {
    if (!member || !member->getOwner()) return;
    if (EffectsComponent* effects = findComponent<EffectsComponent>(member->getOwner()))
        effects->addPermanentEffect(inner_->clone());
}

void TeamAuraEffect::decline() {
    // Comes first, so a member announced while the effect is being taken off does not receive it
    // again.
    stopTracking();
    // An unknown team means that nothing was handed out.
    if (team_ == TEAM_UNKNOWN) return;
    for (const auto& member : heldMembers(TeamComponent::getMembersOfTeam(team_))) {
        if (!member || !member->getOwner()) continue;
        if (EffectsComponent* effects = findComponent<EffectsComponent>(member->getOwner()))
            effects->removePermanentEffect(inner_);
    }
}

void TeamAuraEffect::stopTracking() {
    if (!tracking_) return;
    // Cleared before unregistering; decline followed by the destructor thus unregisters once.
    tracking_ = false;
    TeamComponent::removeTeamsTracker(this);
}

}  // namespace ww
