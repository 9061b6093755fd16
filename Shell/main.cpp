// The wallwarden program: builds the platform (a window, or nothing with --headless), installs
// the backends, then hands control to the game's application and runs the frame loop. This is the
// one file of the shell that knows the game.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/Log.h"
#include "core/HeadlessRunner.h"
#include "core/Options.h"
#include "core/TestScene.h"
#include "platform/FileUtils.h"

#if WW_HAVE_DESKTOP
#include "desktop/DesktopShell.h"
#endif

namespace {

// The folder that holds "GameResources": the current folder when it has one, else the nearest
// folder above the program (a build tree inside the repository), so the game runs from anywhere.
std::string findResourceRoot(const char* program) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory("GameResources", ec)) return fs::current_path(ec).string();
    fs::path dir = fs::weakly_canonical(fs::path(program), ec).parent_path();
    for (; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "GameResources", ec)) return dir.string();
    }
    return fs::current_path(ec).string();
}

std::unique_ptr<engine::ApplicationDelegate> makeApplication(const shell::Options& options) {
    if (options.testScene) return std::make_unique<shell::TestSceneApplication>();
    return std::make_unique<ww::GameApplication>();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    shell::ParseResult parsed = shell::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "wallwarden: %s\n\n%s", parsed.error.c_str(), shell::usageText().c_str());
        return 2;
    }
    const shell::Options& options = parsed.options;
    if (options.help) {
        std::printf("%s", shell::usageText().c_str());
        return 0;
    }

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(findResourceRoot(argv[0]));
    if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);
    engine::Log::setFile(files.getWritablePath() + "wallwarden.log");

    if (options.headless) {
        shell::HeadlessRunner runner(options);
        std::unique_ptr<engine::ApplicationDelegate> application = makeApplication(options);
        if (!application) {
            std::fprintf(stderr, "wallwarden: the game library gave no application\n");
            return 1;
        }
        return runner.run(*application);
    }
#if WW_HAVE_DESKTOP
    return shell::runDesktop(options, [&options] { return makeApplication(options); });
#else
    std::fprintf(stderr,
                 "wallwarden was built without SDL2, so it has no window. Run it with --headless "
                 "(for example --headless --frames 300), or install libsdl2-dev and rebuild.\n");
    return 1;
#endif
}
