#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "BattleBenchWorld.h"
#include "Figures.h"
#include "base/Ref.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "combat/ActiveUnitControl.h"
#include "render/RecordingRenderer.h"
#include "scene/Director.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr int MEASURED_FRAMES = 600;
// Each a fresh battle; the figures take the median, so one run slowed by the machine does not
// decide them.
constexpr int REPETITIONS = 5;

// A whole battle frame at scale: monsters on all six lines walking and fighting, the hero holding
// its fire on the field so bolts are always in flight, the wall, physics, effects and spawning,
// and the frame drawn into a recording renderer (vertices built and copied as a real one takes them).
class CrowdedBattle {
public:
    explicit CrowdedBattle(int monsters)
        : level_(benchsupport::BattleBenchWorld::waitingLevel("Crowd", "Monsters/Zombie")) {
        battle_ = ww::GameScene::create(level_.get());
        if (!battle_) return;
        engine::Director::getInstance().pushScene(battle_->wrapToScene());
        engine::Director::getInstance().mainLoop(FRAME);
        // Spread over the field and its lines, as a long wave leaves them.
        for (int i = 0; i < monsters; ++i)
            battle_->addEnemyToScene("Monsters/Zombie", {420.0f + static_cast<float>((i * 37) % 560), 0},
                                     true);
        for (int i = 0; i < monsters; ++i) battle_->addEnemyToScene("Monsters/Zombie", i % 6, true);
        if (ww::ActiveUnitControl* control = battle_->getActiveControl()) control->attackBegan({760, 260});
    }
    bool ready() const { return battle_ != nullptr; }
    std::size_t drawCalls() const { return renderer_.draws.size(); }

private:
    engine::RecordingRenderer renderer_;
    benchsupport::BattleBenchWorld world_{"ww-bench-crowd", &renderer_};
    engine::RefPtr<ww::Level> level_;
    engine::RefPtr<ww::GameScene> battle_;
};

void BM_CrowdedBattleFrame(benchmark::State& state) {
    CrowdedBattle battle(static_cast<int>(state.range(0)) / 2);
    if (!battle.ready()) {
        state.SkipWithError("no battle");
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    for (auto _ : state) director.mainLoop(FRAME);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["draw_calls"] = static_cast<double>(battle.drawCalls());
}
BENCHMARK(BM_CrowdedBattleFrame)
    ->Arg(300)
    ->Arg(600)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(REPETITIONS)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_FIGURE("battle_frame_us_300", [](const bench::Results& r) {
    return bench::microseconds(r, "BM_CrowdedBattleFrame/300/iterations:600/repeats:5");
});
BENCH_FIGURE("battle_frame_us_600", [](const bench::Results& r) {
    return bench::microseconds(r, "BM_CrowdedBattleFrame/600/iterations:600/repeats:5");
});
BENCH_FIGURE("battle_scale_600_over_300", [](const bench::Results& r) {
    return bench::ratio(r, "BM_CrowdedBattleFrame/600/iterations:600/repeats:5",
                        "BM_CrowdedBattleFrame/300/iterations:600/repeats:5");
});
BENCH_FIGURE("battle_peak_rss_mb", [](const bench::Results& r) {
    auto found = r.find("BM_CrowdedBattleFrame/600/iterations:600/repeats:5");
    if (found == r.end()) return 0.0;
    auto counter = found->second.counters.find("peak_rss_mb");
    return counter == found->second.counters.end() ? 0.0 : counter->second;
});
