// Level files: the level, then everything the battle and the menus read of it.
#include "battle/Level.h"
#include "fuzz/FuzzTarget.h"
#include "platform/Plist.h"

// Makes a level from the parsed input and calls its getters, dropping the results because the
// calls themselves are what is exercised.
WW_FUZZ_TARGET(level, "GameResources/Levels/*.plist") {
    const engine::RefPtr<ww::Level> level(
        ww::Level::create("Fuzz", engine::parsePlistDictionary(fuzz::asText(data, size))));
    if (!level) return;
    (void)level->getBattleFieldName();
    (void)level->getWinSoundName();
    (void)level->getLoseSoundName();
    (void)level->getLevelMode();
    (void)level->getRequiredTime();
    (void)level->hasLock();
    (void)level->getVictoryEvents();
    // With a count of 3 this asks for -1 through 3, so a negative index and one equal to the count
    // are tried.
    for (int wave = -1; wave <= level->getWavesCount(); ++wave) (void)level->getWaveInfo(wave);
    (void)level->getLevelEnemiesTypes();
    (void)level->getVictoryRewards();
    (void)level->getDefeatRewards();
}
