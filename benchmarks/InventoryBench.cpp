/*
 * Measures building the inventory screen for a well-stocked profile, and releasing it again. The
 * setup points the file layer at an emptied temporary folder, resets the shared state and fills a
 * new profile, all before timing starts. Afterwards the profile is reset and the folder removed.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Figures.h"
#include "app/GameRegistry.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "progression/Inventory.h"
#include "progression/Profile.h"
#include "scene/Director.h"
#include "screens/InventoryScene.h"

namespace {

constexpr int ITEMS = 200;

// Opening the inventory screen for a player with 200 items: its layouts read, the hero and wall
// built from the profile, one grid button per item.
void BM_InventoryOpen200(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "ww-bench-inventory";
    // Clears what an interrupted earlier run may have left behind, so each run starts from an
    // empty folder.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
    files.setWritablePath(data.string() + "/");
    // Comes after the writable path is switched, so the reload does not happen against the
    // previous folder.
    engine::UserDefault::getInstance().reload();
    engine::Director::getInstance().reset();
    ww::GameRegistry::registerComponents();
    ww::GameRegistry::registerLayoutClasses();
    ww::Profile::resetForTests();
    engine::VariantList items;
    const char* kinds[] = {"Equip/Ring/CopperBand", "Equip/Armor/ChainMail", "Equip/Amulet/BoneCharm",
                           "Weapons/Axe/BeardedAxe"};
    // Cycles through the four kinds, which makes 50 items of each.
    for (int i = 0; i < ITEMS; ++i) items.push_back(kinds[i % 4]);
    ww::Profile::getInstance()->getInventory()->addItems(items);

    for (auto _ : state) {
        engine::RefPtr<engine::Node> screen = ww::InventoryScene::createFromLayout();
        if (!screen) {
            // A run marked as failed is skipped by the reporter, so the figure then prints 0.
            state.SkipWithError("no inventory screen");
            break;
        }
        benchmark::DoNotOptimize(screen.get());
        // The timer is not paused here, so releasing the screen and draining the pool count
        // towards the measured time.
        screen = nullptr;
        engine::AutoreleasePool::getInstance().drain();
    }
    ww::Profile::resetForTests();
    files.setWritablePath("");
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_InventoryOpen200)->Unit(benchmark::kMillisecond);

BENCH_FIGURE("inventory_open_ms_200",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_InventoryOpen200") / 1000; });

}  // namespace
