/*
 * Assembles a level dictionary from random picks and hands it to Level. generateLevel clears the
 * dictionary, then the setup methods each fill their own keys. Waves are built group by group
 * through makeWave, which carries the delay from one wave to the next in nextWaveDelay_, so waves
 * must be made in the order they are to be fought.
 */
#include "battle/Survival.h"

#include <algorithm>
#include <vector>

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "app/Random.h"
#include "base/Log.h"
#include "battle/Level.h"
#include "battle/LevelMode.h"
#include "progression/Profile.h"

namespace ww {

Level* Survival::generateLevel() {
    dictionary_.clear();
    dictionary_["Mode"] = LEVEL_MODE_SURVIVAL;
    setupBattleField();
    setupRewards();
    setupWaves();
    return Level::create(Level::SURVIVAL_LEVEL_NAME, dictionary_);
}

void Survival::setupBattleField() {
    const engine::VariantList fields = Profile::getInstance()->getOpenedBattleFields();
    if (!WW_CHECK(!fields.empty(), "no opened battlefield for survival; fighting on \"%s\"",
                  FALLBACK_BATTLE_FIELD)) {
        dictionary_["BattleField"] = FALLBACK_BATTLE_FIELD;
        return;
    }
    const auto pick = static_cast<std::size_t>(ww::rand(static_cast<int>(fields.size())));
    dictionary_["BattleField"] = getFileName(fields[pick].asString());
}

void Survival::setupRewards() {
    dictionary_["Rewards"] = engine::VariantList{
        engine::VariantMap{{"Currency", Profile::CURRENCY_COINS}, {"Amount", REWARD_COINS}}};
}

void Survival::setupWaves() {
    // Reset here, or the first wave would wait for the last one of an earlier run.
    nextWaveDelay_ = 0;
    // The number of directory entries is taken as the number of groups: 3 entries mean 0.plist,
    // 1.plist and 2.plist. The files must therefore be numbered from 0 without gaps, with nothing
    // else beside them.
    const int groups =
        static_cast<int>(FileUtilsExtension::getInstance().getDirectoryContents(DIRECTORY).size());
    engine::VariantList waves;
    for (int group = 0; group < groups; ++group) {
        const std::string path = std::string(DIRECTORY) + "/" + std::to_string(group) + ".plist";
        for (engine::Variant& wave : generateWavesGroup(group, path)) waves.push_back(std::move(wave));
    }
    dictionary_["Waves"] = std::move(waves);
}

engine::VariantList Survival::generateWavesGroup(int index, const std::string& path) {
    const engine::VariantMap file = FileUtilsExtension::getInstance().getCachedValueMapFromFile(path);
    engine::VariantList waves;
    if (!WW_CHECK(file.count(WAVES_KEY), "survival file \"%s\" without \"%s\"", path.c_str(), WAVES_KEY))
        return waves;

    std::vector<std::string> alternatives{WAVES_KEY};
    // Collects "Waves", "Waves1", "Waves2" and so on up to the first missing number; with "Waves1"
    // and "Waves3" but no "Waves2", "Waves3" is never a choice. One list is then drawn for the
    // whole group.
    for (int n = 1; file.count(WAVES_KEY + std::to_string(n)); ++n)
        alternatives.push_back(WAVES_KEY + std::to_string(n));
    const std::string& key =
        alternatives[static_cast<std::size_t>(ww::rand(static_cast<int>(alternatives.size())))];
    const engine::VariantList& templates = dictionaryGetVector(file, key);
    const int size = static_cast<int>(templates.size());

    if (WW_CHECK(size > 0, "survival file \"%s\": \"%s\" has no templates", path.c_str(), key.c_str())) {
        // Without a count in the file, 8 templates give 8 waves, while 3 templates give a default
        // of 5, which is reported and cut to 3 below.
        int count = dictionaryGetInt(file, WAVES_COUNT_KEY, std::max(size, MIN_DEFAULT_WAVES_COUNT));
        // Templates are drawn without repetition: more than there are can never be drawn.
        if (!WW_CHECK(count <= size, "survival file \"%s\": %d waves asked of %d templates", path.c_str(),
                      count, size))
            count = size;
        // The order of drawing is also the order of the waves, so even a full draw shuffles the
        // templates. A count of 0 or less draws nothing.
        std::vector<int> drawn;
        while (static_cast<int>(drawn.size()) < count) {
            const int pick = ww::rand(size);
            if (std::find(drawn.begin(), drawn.end(), pick) == drawn.end()) drawn.push_back(pick);
        }
        for (int pick : drawn) {
            const engine::Variant& waveTemplate = templates[static_cast<std::size_t>(pick)];
            // A skipped template never reaches makeWave, so the delay from the wave before it
            // stays for the next one.
            if (!WW_CHECK(waveTemplate.isMap(), "survival file \"%s\": template %d is not a dictionary",
                          path.c_str(), pick))
                continue;
            engine::VariantMap wave = makeWave(waveTemplate.asValueMap());
            // Names the wave by its source: group 2, list "Waves1", template 4 gives "2/Waves1/4".
            wave["DName"] = std::to_string(index) + "/" + key + "/" + std::to_string(pick);
            waves.emplace_back(std::move(wave));
        }
    }

    // Boss waves are not drawn: they follow the random ones in file order, even when the chosen
    // list was empty.
    if (file.count(BOSS_WAVES_KEY)) {
        const engine::VariantList& bosses = dictionaryGetVector(file, BOSS_WAVES_KEY);
        for (std::size_t i = 0; i < bosses.size(); ++i) {
            if (!WW_CHECK(bosses[i].isMap(), "survival file \"%s\": boss wave %zu is not a dictionary",
                          path.c_str(), i))
                continue;
            engine::VariantMap wave = makeWave(bosses[i].asValueMap());
            wave["DName"] = std::to_string(index) + "/" + BOSS_WAVES_KEY + "/" + std::to_string(i);
            waves.emplace_back(std::move(wave));
        }
    }
    return waves;
}

engine::VariantMap Survival::makeWave(const engine::VariantMap& waveTemplate) {
    // The old delay is used before it is overwritten. Durations of 20, 15 and 30 give delays of 0,
    // 20 and 15, and the 30 goes to the next group's first wave.
    engine::VariantMap wave{{"Delay", nextWaveDelay_},
                            {"ArrayEnemy", dictionaryGetVector(waveTemplate, "ArrayEnemy")}};
    nextWaveDelay_ = dictionaryGetFloat(waveTemplate, DURATION_KEY);
    return wave;
}

}  // namespace ww
