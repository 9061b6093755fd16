#pragma once

#include <functional>
#include <string>

#include "platform/Application.h"

namespace shell {

// The word that picks the resource set from the window height in pixels: "xlarge" from 1100
// pixels up, "medium" up to 600, "large" in between.
std::string resourcesWordForHeight(int windowHeightPixels);

// The shell's answers to the game:
//   "resources_screen_size": the --resources word, else the word for the window height;
//   "random_seed": the --seed value ("" when the clock should seed);
//   "start_level", "start_hero": the --level and --hero values; "dev_keys": "1" with --dev.
//   "start_quest": the --quest value (the game plays that quest file over the first screen).
//   "units_scene": "1" with --units-scene (the game shows its monster showcase), else "".
//   "autoplay", "headless", "battle_digest": "1" with --autoplay, --headless, --digest, else "".
// Any other key gives "".
class ScreenSizeBridge : public engine::ShellBridge {
public:
    ScreenSizeBridge(std::string resourcesOverride, std::string seed, std::function<int()> windowHeight)
        : override_(std::move(resourcesOverride)),
          seed_(std::move(seed)),
          windowHeight_(std::move(windowHeight)) {}

    std::string getMetaDataValue(const std::string& key) override;
    void setStartBattle(std::string level, std::string hero, bool devKeys) {
        level_ = std::move(level);
        hero_ = std::move(hero);
        devKeys_ = devKeys;
    }
    void setStartQuest(std::string quest) { quest_ = std::move(quest); }
    void setUnitsScene(bool on) { unitsScene_ = on; }
    void setBattleWatch(bool autoplay, bool headless, bool digest) {
        autoplay_ = autoplay;
        headless_ = headless;
        digest_ = digest;
    }

private:
    std::string override_;
    std::string seed_;
    std::string level_;
    std::string hero_;
    std::string quest_;
    bool devKeys_ = false;
    bool unitsScene_ = false;
    bool autoplay_ = false;
    bool headless_ = false;
    bool digest_ = false;
    std::function<int()> windowHeight_;
};

}  // namespace shell
