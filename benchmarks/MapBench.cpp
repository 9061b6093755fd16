/*
 * Times opening the chapter 1 map on a director that is already running, with the sprite sheet and
 * the picture loaded beforehand so that neither counts. Setup points process-wide singletons at a
 * temporary data directory and a profile with one completed level. The loop creates the map, adds
 * it to the scene and runs one main-loop pass on the clock, then takes it down off the clock. The
 * singletons are put back at the end because other benchmarks in the process share them.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Figures.h"
#include "app/FileUtilsExtension.h"
#include "app/GameRegistry.h"
#include "base/Ref.h"
#include "media/SpriteFrameCache.h"
#include "media/TextureCache.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "progression/Profile.h"
#include "scene/Director.h"
#include "screens/CampaignScene.h"
#include "screens/MapScene.h"

namespace {

// Opening chapter 1's map once its picture has loaded: the map layout with its markers and their
// levels, the batch, the frame, and the first frame drawn with every marker's state.
void BM_MapOpen(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ww-bench-map-XXXXXX").string();
    // mkdtemp overwrites the X's inside pattern, which is why pattern is not const and is read
    // only after the call.
    const std::string dataDir = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    engine::Director& director = engine::Director::getInstance();
    director.reset();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
    files.setWritablePath(dataDir);
    engine::UserDefault::getInstance().reload();
    ww::Profile::resetForTests();
    ww::Profile::getInstance()->setLevelCompleted("1-1");
    ww::GameRegistry::registerLayoutClasses();
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(ww::MapScene::MAP_SHEET);
    engine::TextureCache::getInstance().addImage(ww::CampaignScene::getMapPicturePath(1),
                                                 engine::PixelFormat::RGB565);
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    // An untimed frame, so that starting the host scene is not charged to the first iteration.
    director.mainLoop(1.0f / 60);
    for (auto _ : state) {
        ww::MapScene* map = ww::MapScene::create(1);
        scene->addChild(map);
        director.mainLoop(1.0f / 60);
        state.PauseTiming();
        map->removeFromParent();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    director.reset();
    ww::Profile::resetForTests();
    files.setWritablePath("");
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_MapOpen)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

// Google Benchmark appends a fixed iteration count to the name, so this string must change
// together with Iterations(50) above. Dividing by 1000 turns microseconds into milliseconds.
BENCH_FIGURE("map_open_ms", [](const bench::Results& r) {
    return bench::microseconds(r, "BM_MapOpen/iterations:50") / 1000.0;
});
