/*
 * Measures the per-frame update of many animated skeletons that share one set of skeleton data.
 * The rig is generated as JSON text and parsed once; every node then loops a walk on one track and
 * an attack on a higher one, with a listener counting the attack's event. Only the update calls
 * are timed, with no scene or director involved.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Figures.h"
#include "base/Ref.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

// A chain-and-branches rig of 20 bones with one region per bone, a walk cycle keying every
// bone (rotate + translate) and an upper-body attack keying half of them, with a firing event.
std::string twentyBoneSkeleton() {
    using nlohmann::json;
    json bones = json::array(), slots = json::array(), skin = json::object();
    json walk = json::object(), attack = json::object();
    for (int i = 0; i < 20; ++i) {
        std::string name = "b" + std::to_string(i);
        json bone = {{"name", name}, {"x", 4}, {"y", 10}, {"rotation", i * 3}};
        // Bones 1 to 9 form a chain, each hanging from the one before; bones 10 to 19 branch off
        // it, so b13 hangs from b3. A parent is always listed before its children.
        if (i > 0) bone["parent"] = "b" + std::to_string(i < 10 ? i - 1 : i - 10);
        bones.push_back(bone);
        slots.push_back({{"name", name}, {"bone", name}, {"attachment", "part"}});
        skin[name] = {{"part", {{"width", 12}, {"height", 30}}}};
        walk[name] = {
            {"rotate",
             {{{"time", 0}, {"angle", 0}, {"curve", {0.25, 0, 0.75, 1}}},
              {{"time", 0.4}, {"angle", 20}},
              {{"time", 0.8}, {"angle", 0}}}},
            {"translate", {{{"time", 0}, {"x", 0}, {"y", 0}}, {{"time", 0.8}, {"x", 2}, {"y", 1}}}}};
        // Only the branch bones 10 to 19 are keyed. The Fire event below shares the time 0.3 with
        // the peak angle of 60.
        if (i >= 10)
            attack[name] = {{"rotate",
                             {{{"time", 0}, {"angle", 0}},
                              {{"time", 0.3}, {"angle", 60}},
                              {{"time", 0.6}, {"angle", 0}}}}};
    }
    json root = {{"bones", bones},
                 {"slots", slots},
                 {"skins", {{"default", skin}}},
                 {"events", {{"Fire", json::object()}}},
                 {"animations",
                  {{"Move", {{"bones", walk}}},
                   {"Attack", {{"bones", attack}, {"events", {{{"time", 0.3}, {"name", "Fire"}}}}}}}}};
    return root.dump();
}

// One frame of 200 skeletons: advance both tracks, apply, compute world transforms.
void BM_SkeletonUpdate200(benchmark::State& state) {
    engine::RefPtr<engine::SkeletonData> data(
        engine::SkeletonData::createFromJson(twentyBoneSkeleton(), nullptr));
    std::vector<engine::RefPtr<engine::SkeletonAnimation>> nodes;
    int fired = 0;
    for (int i = 0; i < 200; ++i) {
        engine::RefPtr<engine::SkeletonAnimation> node(engine::SkeletonAnimation::create(data));
        // Time scales run from 0.9 to 1.099 (node 100 gets 1.0), so the walks drift apart and the
        // nodes do not all cross the same keys in the same frame.
        node->setAnimation(0, "Move", true)->setTimeScale(0.9f + 0.001f * i);
        node->setAnimation(2, "Attack", true);
        node->setEventListener([&fired](int, engine::TrackEntry*, const engine::SkeletonEvent&) { ++fired; });
        nodes.push_back(node);
    }
    // Empties the pool before timing; the RefPtrs in data and nodes keep the objects alive.
    engine::AutoreleasePool::getInstance().drain();
    for (auto _ : state) {
        for (auto& node : nodes) node->update(1.0f / 60);
    }
    // Makes the count an observed result, so the compiler cannot discard the work behind it.
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_SkeletonUpdate200)->Unit(benchmark::kMicrosecond);

BENCH_FIGURE("skeleton_update_us_200",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_SkeletonUpdate200"); });

}  // namespace
