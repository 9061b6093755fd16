#pragma once

#include <cstdint>
#include <functional>

#include "core/HeadlessPlatform.h"
#include "core/Options.h"

namespace engine {
class ApplicationDelegate;
class Scene;
}  // namespace engine

namespace shell {

// Runs the game without a window: frame size 1024 x 768, the null renderer, a fixed frame delta
// (--fixed-dt, default 1/60 s), frames as fast as possible. With --frames N it runs N frames;
// without, until the director ends or the script quits. Scripts, --seed and --stats work as in
// the window.
class HeadlessRunner {
public:
    using SceneFactory = std::function<engine::Scene*()>;
    static constexpr double DEFAULT_FRAME_SECONDS = 1.0 / 60.0;

    explicit HeadlessRunner(const Options& options) : options_(options) {}
    // Runs an application. Returns the process exit code (see FrameLoop::run).
    int run(engine::ApplicationDelegate& application);
    // Runs a bare first scene (tests and benchmarks without the game).
    int run(const SceneFactory& firstScene);

    uint64_t getFramesRun() const { return framesRun_; }
    const engine::NullRenderer& getRenderer() const { return platform_.getNullRenderer(); }

private:
    Options options_;
    HeadlessPlatform platform_;
    uint64_t framesRun_ = 0;
};

}  // namespace shell
