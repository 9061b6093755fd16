/*
 * Answers the game's questions, asked by string key, from values the shell stored beforehand.
 */
#include "core/ScreenSizeBridge.h"

namespace shell {

std::string resourcesWordForHeight(int windowHeightPixels) {
    if (windowHeightPixels >= 1100) return "xlarge";
    if (windowHeightPixels <= 600) return "medium";
    return "large";
}

std::string ScreenSizeBridge::getMetaDataValue(const std::string& key) {
    if (key == "resources_screen_size") {
        if (!override_.empty()) return override_;
        // The height is asked for at each call, so the answer follows a resized window. With no
        // callback set, 768 yields "large".
        return resourcesWordForHeight(windowHeight_ ? windowHeight_() : 768);
    }
    if (key == "random_seed") return seed_;
    if (key == "start_level") return level_;
    if (key == "start_hero") return hero_;
    if (key == "start_quest") return quest_;
    // Answers are strings, so a flag that is off looks like an unknown key.
    if (key == "dev_keys") return devKeys_ ? "1" : "";
    if (key == "units_scene") return unitsScene_ ? "1" : "";
    if (key == "autoplay") return autoplay_ ? "1" : "";
    if (key == "headless") return headless_ ? "1" : "";
    if (key == "battle_digest") return digest_ ? "1" : "";
    return {};
}

}  // namespace shell
