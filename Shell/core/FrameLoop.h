#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Options.h"
#include "core/Platform.h"

namespace engine {
class ApplicationDelegate;
}

namespace shell {

// Drives the game on a platform: installs the shell bridge, renderer and input handler, launches
// the application, then runs frames until the window closes, the director ends, --frames are done
// or the script quits. Handles background / foreground (each told to the application once per
// change), --fixed-dt, --seed, --script, --stats and --screenshot.
class FrameLoop {
public:
    FrameLoop(const Options& options, Platform& platform) : options_(options), platform_(platform) {}

    // Returns the process exit code: 0, 1 when the launch failed, 2 for a bad script file,
    // 3 when the screenshot could not be written.
    int run(engine::ApplicationDelegate& application);

    uint64_t getFramesRun() const { return framesRun_; }
    bool isInBackground() const { return inBackground_; }

private:
    class Events;
    void enterBackground(engine::ApplicationDelegate& application);
    void enterForeground(engine::ApplicationDelegate& application);
    int writeScreenshot();

    Options options_;
    Platform& platform_;
    uint64_t framesRun_ = 0;
    bool inBackground_ = false;
    bool quit_ = false;
};

}  // namespace shell
