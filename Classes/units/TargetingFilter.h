#pragma once

#include "base/Variant.h"

namespace engine {
class Node;
}

namespace ww {

class Target;

// Which targets a spell accepts, as authored: a kind of target and, for positions, nodes and the
// hero, the side it must be on. A plain value; copy freely.
//
// Data keys: "Type" ("Position", "Node", "Self", "Wall", "Hero"), "Team" ("Enemy", "Ally"; read
// and required for "Position", "Node" and "Hero"). Unknown strings are reported and leave the
// field as it was.
struct TargetingFilter {
    enum Type { POSITION = 0, NODE = 1, SELF = 2, WALL = 3, HERO = 4 };
    enum Team { ENEMY = 0, ALLY = 1 };

    static constexpr const char* TYPE_KEY = "Type";
    static constexpr const char* TEAM_KEY = "Team";

    int type = POSITION;
    int team = ENEMY;

    // False (after the assertion line) when a key is missing or unknown.
    bool setupWithDictionary(const engine::VariantMap& dictionary);
    static bool readsTeam(int type) { return type == POSITION || type == NODE || type == HERO; }

    // Whether `target` suits a cast by `caster` under this filter.
    bool isTargetSuitable(const engine::Node* caster, Target* target) const;
};

}  // namespace ww
