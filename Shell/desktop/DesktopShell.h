#pragma once

#include <functional>
#include <memory>

#include "core/Options.h"
#include "platform/Application.h"

namespace shell {

// Opens the window, installs the GL renderer and the SDL2_mixer audio (silent when there is no
// sound device), creates the application and runs it. Returns the process exit code; 1 with
// advice when no window can be opened.
int runDesktop(const Options& options,
               const std::function<std::unique_ptr<engine::ApplicationDelegate>()>& createApplication);

}  // namespace shell
