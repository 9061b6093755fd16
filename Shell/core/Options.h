#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

// The command line of the wallwarden program.
struct Options {
    int windowWidth = 1024;
    int windowHeight = 768;
    bool fullscreen = false;
    bool headless = false;
    std::string resources;          // resource-set word override ("medium", "large", "xlarge")
    std::string dataDir;            // writable directory override
    std::optional<long> seed;       // random seed instead of the clock
    long frames = -1;               // quit after this many frames (-1: run until closed)
    std::string screenshot;         // PNG written at quit
    std::optional<double> fixedDt;  // fixed frame delta in seconds
    std::string script;             // timed input events
    bool stats = false;             // frame-timing readout every few seconds
    bool autoplay = false;          // the game plays its battles itself
    std::string record;             // the run's input written here as a script
    bool digest = false;            // the battle's digest logged once a battle second
    std::string level;              // open this battle at once ("survival": a generated one)
    std::string quest;              // play this story quest at once, then the first screen
    std::string hero;               // the hero of that battle
    bool dev = false;               // developer keys in battles
    bool testScene = false;         // show the renderer test scene instead of the game (hidden)
    bool unitsScene = false;        // the game shows its monster showcase instead of the menu (hidden)
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty when the command line is wrong
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();

}  // namespace shell
