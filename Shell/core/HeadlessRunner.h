#pragma once

#include <cstdint>
#include <functional>

#include "core/Options.h"

namespace engine {
class Scene;
}

namespace shell {

// Runs the director without a window: frame size 1024 x 768, a NullRenderer, a fixed frame
// delta (--fixed-dt, default 1/60 s). With --frames N it runs N frames; without, until the
// director ends. The first scene comes from the caller.
class HeadlessRunner {
public:
    using SceneFactory = std::function<engine::Scene*()>;
    static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

    explicit HeadlessRunner(const Options& options) : options_(options) {}
    // Returns the process exit code (0).
    int run(const SceneFactory& firstScene);
    uint64_t getFramesRun() const { return framesRun_; }

private:
    Options options_;
    uint64_t framesRun_ = 0;
};

}  // namespace shell
