#pragma once

#include <cstdint>

namespace ww {

// Who a body may touch: bodies of different teams touch only when they share a battlefield line.
struct CollisionFilter {
    int team = -1;                // -1: no team (touches nothing)
    std::uint32_t linesMask = 0;  // bit i: the body occupies battlefield line i

    // The game's contact rule. Same team (including two team-less bodies) never; no shared line never.
    constexpr bool collidesWith(const CollisionFilter& other) const {
        return team != other.team && (linesMask & other.linesMask) != 0;
    }

    // The mask bit of one line; lines outside 0..31 have none.
    static constexpr std::uint32_t lineBit(int line) {
        return line >= 0 && line < 32 ? std::uint32_t{1} << line : 0u;
    }

    constexpr bool operator==(const CollisionFilter&) const = default;
};

}  // namespace ww
