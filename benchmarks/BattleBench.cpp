#include <benchmark/benchmark.h>

#include <string>

#include "BattleBenchWorld.h"
#include "Figures.h"
#include "base/Ref.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "scene/Director.h"
#include "units/TeamComponent.h"

namespace {

constexpr const char* MONSTER = "Monsters/Zombie";
constexpr float FRAME = 1.0f / 60;

// A battle on the cave with the hero and the wall, over the shipped content; its only wave waits
// for ever, so the battle goes on while we measure.
class BenchBattle {
public:
    BenchBattle() : level_(benchsupport::BattleBenchWorld::waitingLevel("Bench", MONSTER)) {
        battle_ = ww::GameScene::create(level_.get());
        if (battle_) engine::Director::getInstance().pushScene(battle_->wrapToScene());
        engine::Director::getInstance().mainLoop(FRAME);
    }
    ww::GameScene* battle() const { return battle_.get(); }
    void addMonsters(int count) {
        for (int i = 0; i < count; ++i) battle_->addEnemyToScene(MONSTER, i % 6, true);
    }

private:
    benchsupport::BattleBenchWorld world_{"ww-bench-battle"};
    engine::RefPtr<ww::Level> level_;
    engine::RefPtr<ww::GameScene> battle_;
};

// One frame of a battle with 100 monsters inside the field, the wall and the hero, at 1x or 3x
// (the director's ticks per frame).
void BM_BattleFrame100(benchmark::State& state) {
    BenchBattle bench;
    if (!bench.battle()) {
        state.SkipWithError("no battle");
        return;
    }
    bench.addMonsters(100);
    engine::Director& director = engine::Director::getInstance();
    director.mainLoop(FRAME);
    director.setTicksPerFrame(static_cast<int>(state.range(0)));
    for (auto _ : state) director.mainLoop(FRAME);
    director.setTicksPerFrame(1);
}
BENCHMARK(BM_BattleFrame100)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// 50 monsters spawned in one frame (their prefabs, bodies, skeletons) and that frame run.
void BM_SpawnBurst50(benchmark::State& state) {
    BenchBattle bench;
    if (!bench.battle()) {
        state.SkipWithError("no battle");
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    bench.addMonsters(1);  // the prefab and skeleton are cached as in a battle
    director.mainLoop(FRAME);
    for (auto _ : state) {
        bench.addMonsters(50);
        director.mainLoop(FRAME);
        state.PauseTiming();
        for (ww::TeamComponent* member : ww::TeamComponent::getMembersOfTeam(ww::GameScene::ENEMIES_TEAM))
            if (engine::Node* unit = member->getOwner()) unit->removeFromParent();
        ww::TeamComponent::recheckTeamMembers();
        director.mainLoop(FRAME);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpawnBurst50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_FIGURE("battle_frame_us_1x_100",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_BattleFrame100/1"); });
BENCH_FIGURE("battle_frame_us_3x_100",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_BattleFrame100/3"); });
BENCH_FIGURE("battle_frame_3x_over_1x", [](const bench::Results& r) {
    return bench::ratio(r, "BM_BattleFrame100/3", "BM_BattleFrame100/1");
});
BENCH_FIGURE("spawn_burst_us_50",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_SpawnBurst50"); });
