#include "core/HeadlessRunner.h"

#include "base/Log.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace shell {

int HeadlessRunner::run(const SceneFactory& firstScene) {
    engine::Director& director = engine::Director::getInstance();
    const float dt = static_cast<float>(options_.fixedDt.value_or(kDefaultFrameSeconds));
    engine::NullRenderer renderer;
    director.setFrameSize(engine::Director::kDesignWidth, engine::Director::kDesignHeight);
    director.setRenderer(&renderer);
    if (options_.frames >= 0) {
        ENGINE_LOG("headless run: %ld frames of %.6f s", options_.frames, dt);
    } else {
        ENGINE_LOG("headless run: until the game ends, frames of %.6f s", dt);
    }

    engine::Scene* scene = firstScene ? firstScene() : nullptr;
    if (!scene) scene = engine::Scene::create();
    director.runWithScene(scene);

    framesRun_ = 0;
    while (!director.hasEnded() &&
           (options_.frames < 0 || framesRun_ < static_cast<uint64_t>(options_.frames))) {
        director.mainLoop(dt);
        ++framesRun_;
    }

    if (!director.hasEnded()) director.end();
    engine::AutoreleasePool::getInstance().drain();
    director.setRenderer(nullptr);
    ENGINE_LOG("headless run finished: %llu frames", static_cast<unsigned long long>(framesRun_));
    return 0;
}

}  // namespace shell
