/*
 * Runs the application in a desktop window and turns the outcome into an exit code. The platform
 * has to open before audio, the application or the frame loop exist, and a failed audio start does
 * not stop the run.
 */
#include "desktop/DesktopShell.h"

#include <cstdio>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/FrameLoop.h"
#include "desktop/MixerAudioBackend.h"
#include "desktop/SdlPlatform.h"
#include "media/TextureCache.h"

namespace shell {

int runDesktop(const Options& options,
               const std::function<std::unique_ptr<engine::ApplicationDelegate>()>& createApplication) {
    SdlPlatform platform;
    if (!platform.open(options)) {
        std::fprintf(
            stderr,
            "wallwarden: %s\n"
            "Without a display, run it headless (wallwarden --headless --frames 300) or on a virtual\n"
            "display (./run --xvfb, or xvfb-run -a -s \"-screen 0 1280x800x24\" wallwarden).\n",
            platform.getError().c_str());
        return 1;
    }
    if (auto audio = MixerAudioBackend::open()) engine::AudioEngine::set(std::move(audio));

    int code = 0;
    {
        // The inner block destroys the loop, then the application, before the audio backend and
        // the textures are taken away below, so neither object outlives what it may still use.
        std::unique_ptr<engine::ApplicationDelegate> application = createApplication();
        if (application) {
            FrameLoop loop(options, platform);
            code = loop.run(*application);
        } else {
            ENGINE_LOG_ERROR("the game library gave no application");
            code = 1;
        }
    }
    engine::AudioEngine::set(nullptr);
    engine::TextureCache::getInstance().removeAllTextures();  // GPU copies go while the context lives
    return code;
}

}  // namespace shell
