#include "core/HeadlessRunner.h"

#include "base/Log.h"
#include "core/FrameLoop.h"
#include "media/TextureCache.h"
#include "platform/Application.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace shell {

namespace {

// An application whose launch only shows a given first scene.
class SceneApplication : public engine::ApplicationDelegate {
public:
    explicit SceneApplication(const HeadlessRunner::SceneFactory& factory) : factory_(factory) {}
    bool applicationDidFinishLaunching() override {
        engine::Scene* scene = factory_ ? factory_() : nullptr;
        engine::Director::getInstance().runWithScene(scene ? scene : engine::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::getInstance().stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::getInstance().startAnimation(); }

private:
    const HeadlessRunner::SceneFactory& factory_;
};

}  // namespace

int HeadlessRunner::run(engine::ApplicationDelegate& application) {
    const double dt = options_.fixedDt.value_or(DEFAULT_FRAME_SECONDS);
    if (options_.frames >= 0) {
        ENGINE_LOG("headless run: %ld frames of %.6f s", options_.frames, dt);
    } else {
        ENGINE_LOG("headless run: until the game ends, frames of %.6f s", dt);
    }
    // Without a display frames come as fast as the machine runs them; decoding loads at request
    // time keeps the number of frames a loading screen takes the same on every machine.
    engine::TextureCache::getInstance().setDecodeOnRequest(true);
    FrameLoop loop(options_, platform_);
    int code = loop.run(application);
    engine::TextureCache::getInstance().setDecodeOnRequest(false);
    framesRun_ = loop.getFramesRun();
    return code;
}

int HeadlessRunner::run(const SceneFactory& firstScene) {
    SceneApplication application(firstScene);
    return run(application);
}

}  // namespace shell
