#pragma once

#include <memory>

#include "core/Options.h"
#include "platform/Application.h"

namespace shell {

// The one function through which the shell gets the game. The game library defines it (returning
// its GameApplication); until it does, the shell's default shows the renderer test scene. The
// shell installs renderer, audio and bridge before calling applicationDidFinishLaunching.
std::unique_ptr<engine::ApplicationDelegate> createGameApplication(const Options& options);

}  // namespace shell
