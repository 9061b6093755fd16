#include <benchmark/benchmark.h>

#include "Figures.h"
#include "actions/Actions.h"
#include "base/Ref.h"
#include "scene/Component.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace {

// A component doing a little work every frame, like a movement or cooldown component.
class TickingComponent : public engine::Component {
public:
    bool shouldScheduleUpdate() const override { return true; }
    void update(float dt) override {
        elapsed += dt;
        benchmark::DoNotOptimize(elapsed);
    }
    float elapsed = 0;
};

// One frame of a scene with 10,000 nodes, each running a repeated move/scale/rotate sequence, and
// 1,000 components with per-frame updates, drawn through the null renderer.
void BM_Frame10kNodes(benchmark::State& state) {
    using namespace engine;
    Director& director = Director::getInstance();
    director.reset();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    constexpr int kNodes = 10'000;
    constexpr int kComponents = 1'000;
    for (int i = 0; i < kNodes; ++i) {
        Node* node = Node::create();
        node->setContentSize(Size(16, 16));
        node->setPosition(static_cast<float>(i % 100) * 10, static_cast<float>(i / 100) * 7);
        scene->addChild(node, i % 7);
        float phase = 0.5f + static_cast<float>(i % 13) * 0.1f;
        node->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(phase, Vec2(30, 0)), RotateBy::create(0.4f, 90), ScaleTo::create(0.3f, 1.5f),
            MoveBy::create(phase, Vec2(-30, 0)), ScaleTo::create(0.3f, 1.0f))));
        if (i % (kNodes / kComponents) == 0) {
            auto* component = makeAutoreleased<TickingComponent>();
            component->setName("Ticking");
            node->addComponent(component);
        }
    }
    AutoreleasePool::getInstance().drain();
    director.mainLoop(1.0f / 60);  // warm-up: first steps start the actions

    for (auto _ : state) director.mainLoop(1.0f / 60);

    state.counters["nodes"] = static_cast<double>(scene->getChildrenCount());
    director.reset();
    AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_Frame10kNodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_FIGURE("frame_us_10k_nodes",
             [](const bench::Results& r) { return bench::microseconds(r, "BM_Frame10kNodes"); });
