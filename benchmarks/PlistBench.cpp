// Property-list parse throughput: our reader (XML to Variants) against a bare pugixml DOM parse
// and against libplist's XML reader, all on the same generated multi-megabyte document.
// Each iteration includes freeing the result, as it does for the other two. Our reader scans the
// text once and builds the Variants in place; what remains is mostly the Variant tree itself: a
// map node per dictionary entry (plus a block per container and per long string), allocated
// and later freed one by one, where pugixml allocates its DOM in large pages.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>

#include "Figures.h"
#include "platform/Plist.h"

#ifdef WW_HAVE_LIBPLIST
#include <plist/plist.h>
#endif

namespace {

using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

// A unit prefab as the game's data files hold them: nested component dictionaries, lists,
// strings, integers and reals.
VariantMap unitLike(int i) {
    VariantMap health{{"MaxHealth", 100 + i % 50},
                      {"Regeneration", 0.5 + i * 0.001},
                      {"Resistances", VariantMap{{"Physical", 0.1}, {"Magical", 0.25}, {"Fire", 0.0}}}};
    VariantMap movement{{"Speed", 30.0 + (i % 17) * 1.25},
                        {"Lines", VariantList{0, 1, 2, 3, 4, 5}},
                        {"Acceleration", 120.5},
                        {"MovementType", "Walk"}};
    VariantMap weapon{{"Damage", 12 + i % 9},
                      {"DamageType", "Physical"},
                      {"Cooldown", 1.75},
                      {"Range", 80.0},
                      {"Projectile", "Projectiles/Arrow_" + std::to_string(i % 7) + ".plist"},
                      {"Sounds", VariantList{"Sounds/hit_1.mp3", "Sounds/hit_2.mp3"}}};
    VariantList animations;
    for (int a = 0; a < 4; ++a)
        animations.push_back(VariantMap{
            {"Name", "attack_" + std::to_string(a)}, {"Duration", 0.4 + a * 0.1}, {"Loop", a % 2 == 0}});
    return VariantMap{
        {"Name", "Monster_" + std::to_string(i)},
        {"Skeleton", "Skeletons/orc.json"},
        {"Scale", 0.85},
        {"Reward", VariantMap{{"Coins", i % 30}, {"Chance", 35}}},
        {"Components", VariantMap{{"Health", health}, {"Movement", movement}, {"Weapon", weapon}}},
        {"Animations", animations},
        {"Description", "A monster with <brackets> & ampersands, number " + std::to_string(i)}};
}

const std::string& documentText() {
    static const std::string text = [] {
        VariantMap units;
        for (int i = 0; i < 5000; ++i) units.emplace("Unit_" + std::to_string(100000 + i), unitLike(i));
        return engine::writePlist(Variant(VariantMap{{"Units", units}}));
    }();
    return text;
}

void BM_OurPlistParse(benchmark::State& state) {
    const std::string& text = documentText();
    for (auto _ : state) {
        engine::PlistResult result = engine::parsePlist(text);
        if (!result.ok) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_OurPlistParse)->Unit(benchmark::kMillisecond);

void BM_PugixmlDomParse(benchmark::State& state) {
    const std::string& text = documentText();
    for (auto _ : state) {
        pugi::xml_document document;
        pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
        if (!result) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlDomParse)->Unit(benchmark::kMillisecond);

#ifdef WW_HAVE_LIBPLIST
void BM_LibplistParse(benchmark::State& state) {
    const std::string& text = documentText();
    for (auto _ : state) {
        plist_t root = nullptr;
        plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &root);
        if (!root) state.SkipWithError("parse failed");
        plist_free(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LibplistParse)->Unit(benchmark::kMillisecond);
#endif

BENCH_FIGURE("plist_parse_vs_libplist",
             [](const bench::Results& r) { return bench::ratio(r, "BM_LibplistParse", "BM_OurPlistParse"); });
BENCH_FIGURE("plist_parse_vs_pugixml", [](const bench::Results& r) {
    return bench::ratio(r, "BM_PugixmlDomParse", "BM_OurPlistParse");
});

}  // namespace
