#include <cstdio>
#include <string>
#include <vector>

#include "core/HeadlessRunner.h"
#include "core/Options.h"
#include "scene/Node.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    shell::ParseResult parsed = shell::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "wallwarden: %s\n\n%s", parsed.error.c_str(), shell::usageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", shell::usageText().c_str());
        return 0;
    }
    if (parsed.options.headless) {
        shell::HeadlessRunner runner(parsed.options);
        return runner.run([] { return engine::Scene::create(); });
    }
    std::printf("wallwarden: the game window arrives with a later version; try --headless --frames N\n");
    return 0;
}
