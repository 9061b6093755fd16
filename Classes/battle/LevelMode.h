#pragma once

#include <string_view>

namespace ww {

// How a battle is won. KILL_ALL: the enemies are gone after the last wave. TIME: also when the
// level's time runs out. SURVIVAL: as KILL_ALL, for the generated survival level.
enum class LevelMode { KILL_ALL = 0, TIME = 1, SURVIVAL = 2 };

inline constexpr const char* LEVEL_MODE_TIME = "TIME";
inline constexpr const char* LEVEL_MODE_SURVIVAL = "SURVIVAL";
inline constexpr const char* LEVEL_MODE_KILL_ALL = "KILL_ALL";

// Exactly "TIME" or "SURVIVAL"; anything else (also "time") is KILL_ALL.
inline LevelMode levelModeFromString(std::string_view text) {
    if (text == LEVEL_MODE_TIME) return LevelMode::TIME;
    if (text == LEVEL_MODE_SURVIVAL) return LevelMode::SURVIVAL;
    return LevelMode::KILL_ALL;
}

}  // namespace ww
