#include <benchmark/benchmark.h>

#include <string>

#include "Figures.h"
#include "app/Collections.h"
#include "app/GameRegistry.h"
#include "app/ValueCache.h"
#include "base/Ref.h"
#include "entity/BaseComponent.h"
#include "entity/ComponentsLoader.h"
#include "entity/Prefab.h"
#include "platform/FileUtils.h"

namespace {

// Stands in for a unit component: one attribute read from its dictionary.
class UnitPartStandIn : public ww::BaseComponent {
public:
    static UnitPartStandIn* create(const std::string& name) {
        auto* component = engine::makeAutoreleased<UnitPartStandIn>();
        component->setName(name);
        component->registerAttribute("Value", ww::Attribute::create(0));
        return component;
    }
    void setupWithDictionary(const engine::VariantMap& dictionary) override {
        setValueForAttribute("Value", ww::dictionaryGetFloat(dictionary, "Value", 1));
    }
};

// Spawning a monster: its unit file (already parsed, from the data-file cache) becomes a prefab
// and then an entity with a skeleton renderer and twelve components. Tag and Info are the real
// framework components; the other ten are stand-ins so the figure measures the framework alone.
void BM_InstantiateUnitPrefab(benchmark::State& state) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
    ww::ComponentsLoader& loader = ww::ComponentsLoader::getInstance();
    ww::GameRegistry::registerComponents();
    engine::VariantMap unit{
        {"Renderer", engine::VariantMap{{"Type", "Skeleton"}, {"Path", "CriticalDamage"}, {"Scale", 0.5f}}},
        {"Tag", engine::VariantMap{{"Tag", ""}}},
        {"Info", engine::VariantMap{{"Name", "Zombie"}, {"Score", 10}}},
    };
    for (const char* name : {"Animation", "Movement", "Physics", "Health", "Death", "Team", "Weapon",
                             "Effects", "Blood", "TargetTracker"}) {
        loader.registerComponentLoader(name, [name] { return UnitPartStandIn::create(name); });
        unit[name] = engine::VariantMap{{"Value", 3}, {"Unused", engine::VariantList{1, 2, 3}}};
    }
    const std::string path = "Units/BenchZombie.plist";
    ww::ValueCache::getInstance().addValueMap(path, unit);

    for (auto _ : state) {
        engine::RefPtr<engine::Node> entity = ww::Prefab::createWithContentsOfFile(path)->instantiate();
        if (!entity) {
            state.SkipWithError("unit prefab did not instantiate");
            break;
        }
        benchmark::DoNotOptimize(entity.get());
        entity = nullptr;
        engine::AutoreleasePool::getInstance().drain();
    }
    ww::ValueCache::getInstance().removeCachedValue(path);
    loader.clearCache();
}
BENCHMARK(BM_InstantiateUnitPrefab);

BENCH_FIGURE("instantiate_us",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_InstantiateUnitPrefab"); });

}  // namespace
