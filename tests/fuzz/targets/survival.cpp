// Survival wave templates: one group file, from which waves are drawn as the survival level
// does, with a fixed seed so that a crash replays.
#include "battle/Survival.h"
#include "app/Random.h"
#include "app/ValueCache.h"
#include "fuzz/FuzzTarget.h"
#include "platform/Plist.h"

WW_FUZZ_TARGET(survival, "GameResources/Survival/*.plist") {
    // The group is read through the data-file cache: the input takes the place of a file there.
    const std::string path = "Survival/fuzz.plist";
    ww::ValueCache::getInstance().addValueMap(path, engine::parsePlistDictionary(fuzz::asText(data, size)));
    ww::seedRandom(1);
    ww::Survival survival;
    for (int group = 0; group < 3; ++group) (void)survival.generateWavesGroup(group, path);
    ww::ValueCache::getInstance().removeCachedValue(path);
}
