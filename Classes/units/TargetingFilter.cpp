/*
 * Turns authored strings into a filter and tests targets against it. setupWithDictionary stores
 * the position of each name in its table as the enum value, and isTargetSuitable then switches on
 * that number.
 */
#include "units/TargetingFilter.h"

#include <array>
#include <string>

#include "base/Log.h"
#include "entity/BaseComponent.h"
#include "units/Target.h"
#include "units/TeamComponent.h"

namespace ww {

namespace {

// The order must match the Type enum, because the index is stored as the type: "Wall" is at index
// 3, which is WALL.
constexpr std::array<const char*, 5> TYPE_NAMES = {"Position", "Node", "Self", "Wall", "Hero"};
// Same rule for the Team enum: index 0 is ENEMY, 1 is ALLY.
constexpr std::array<const char*, 2> TEAM_NAMES = {"Enemy", "Ally"};

template <std::size_t N>
int indexOf(const std::array<const char*, N>& names, const std::string& text) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

bool TargetingFilter::setupWithDictionary(const engine::VariantMap& dictionary) {
    auto typeEntry = dictionary.find(TYPE_KEY);
    const std::string typeText = typeEntry != dictionary.end() ? typeEntry->second.asString() : "";
    const int typeIndex = indexOf(TYPE_NAMES, typeText);
    if (!WW_CHECK(typeIndex >= 0, "unknown targeting type \"%s\"", typeText.c_str())) return false;
    type = typeIndex;
    if (!readsTeam(type)) return true;
    auto teamEntry = dictionary.find(TEAM_KEY);
    const std::string teamText = teamEntry != dictionary.end() ? teamEntry->second.asString() : "";
    const int teamIndex = indexOf(TEAM_NAMES, teamText);
    if (!WW_CHECK(teamIndex >= 0, "targeting team \"%s\" is not Enemy or Ally", teamText.c_str()))
        return false;
    team = teamIndex;
    return true;
}

bool TargetingFilter::isTargetSuitable(const engine::Node* caster, Target* target) const {
    if (!target) return false;
    engine::Node* node = target->getNode();
    switch (type) {
        case POSITION:
            return true;
        case NODE: {
            if (!node) return false;
            TeamComponent* own = findComponent<TeamComponent>(caster);
            // A caster without a team is reported, while a target without one is just refused on
            // the next lines.
            if (!WW_CHECK(own, "a caster filtering by team has no team")) return false;
            TeamComponent* theirs = findComponent<TeamComponent>(node);
            if (!theirs) return false;
            const bool same = own->getTeamNumber() == theirs->getTeamNumber();
            // With the caster on team 1 and the target on team 2, same is false, so ENEMY accepts
            // and ALLY refuses. A caster aiming at itself counts as an ally.
            return team == ALLY ? same : !same;
        }
        case SELF:
            return node && node == caster;
        case WALL:
        case HERO:
            return node != nullptr;
        // The type is a plain int, so it can hold a number outside the enum; such a filter accepts
        // nothing.
        default:
            return false;
    }
}

}  // namespace ww
