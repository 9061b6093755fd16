// Checks game content and prints one line per fault; exit code 1 when there is any. The content is
// first read (names, keys and values), then what reads cleanly is built by the game's own loaders.
//
//   datacheck <content folder> [--quiet]
//
// The component names come from the game's own registration table, so a prefab naming a class
// the game cannot build is caught here rather than in a battle.

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "ContentBuilder.h"
#include "DataChecker.h"
#include "app/GameRegistry.h"
#include "combat/EffectsLoader.h"
#include "entity/ComponentsLoader.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: datacheck <content folder> [--quiet]\n");
        return 2;
    }
    const bool quiet = argc > 2 && std::string(argv[2]) == "--quiet";
    ww::GameRegistry::registerComponents();
    DataChecker checker(argv[1]);
    checker.setComponentRegistry(
        [](const std::string& name) { return ww::ComponentsLoader::getInstance().hasComponentLoader(name); });
    checker.setEffectRegistry(
        [](const std::string& name) { return ww::EffectsLoader::getInstance().hasEffectLoader(name); });
    std::vector<std::string> reports = checker.run();
    // Then what reads cleanly is built as the game builds it.
    std::set<std::string> reported;
    for (const std::string& line : reports) reported.insert(line.substr(0, line.find(": ")));
    ContentBuilder builder(argv[1]);
    builder.setSkipped(reported);
    for (std::string& line : builder.run()) reports.push_back(std::move(line));
    for (const std::string& line : reports) std::printf("%s\n", line.c_str());
    if (!quiet || !reports.empty())
        std::printf("datacheck: %zu report%s over %s\n", reports.size(), reports.size() == 1 ? "" : "s",
                    argv[1]);
    return reports.empty() ? 0 : 1;
}
