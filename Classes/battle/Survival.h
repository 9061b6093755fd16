#pragma once

#include <string>

#include "base/Variant.h"

namespace ww {

class Level;

// Builds the survival level in memory from the wave-template files "Survival/0.plist",
// "Survival/1.plist", ... (one group each, in order): a random opened battlefield, a fixed coin
// reward, and from each group a random choice of its templates. Each wave waits the "Duration" of
// the template generated just before it, across groups; the first wave starts at once.
//
// Template files are read once per run (through the data-file cache). Every call of
// generateLevel draws anew.
class Survival {
public:
    static constexpr const char* DIRECTORY = "Survival";
    static constexpr const char* WAVES_KEY = "Waves";
    static constexpr const char* WAVES_COUNT_KEY = "WavesCount";
    static constexpr const char* BOSS_WAVES_KEY = "BossWaves";
    static constexpr const char* DURATION_KEY = "Duration";
    static constexpr int MIN_DEFAULT_WAVES_COUNT = 5;
    static constexpr float REWARD_COINS = 1000;
    // Fought on when the profile has opened no battlefield yet.
    static constexpr const char* FALLBACK_BATTLE_FIELD = "Cave";

    // The survival Level ("Survival", mode SURVIVAL).
    Level* generateLevel();

    void setupBattleField();
    void setupRewards();
    void setupWaves();
    // The waves of group `index`, read from `path`.
    engine::VariantList generateWavesGroup(int index, const std::string& path);
    engine::VariantMap makeWave(const engine::VariantMap& waveTemplate);

    const engine::VariantMap& getDictionary() const { return dictionary_; }
    float getNextWaveDelay() const { return nextWaveDelay_; }

private:
    engine::VariantMap dictionary_;
    float nextWaveDelay_ = 0;
};

}  // namespace ww
