#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace ww {

// What the launch shows after loading until the main menu exists: the title, a button for each
// battle of "Levels/" and for survival, and the hero to take into them (a tap picks the next).
class PlaceholderFirstScene {
public:
    using StartBattle = std::function<void(const std::string& level, const std::string& hero)>;

    static constexpr const char* TITLE_FONT = "Fonts/TItlesFont.fnt";
    static constexpr const char* TEXT_FONT = "Fonts/MinionBM_White.fnt";
    static constexpr const char* TITLE_TEXT_KEY = "GameTitle";
    static constexpr const char* MESSAGE_TEXT_KEY = "ChooseLevel";
    static constexpr const char* SURVIVAL_TEXT_KEY = "Survival";
    static constexpr const char* HERO_TEXT_KEY = "Hero";
    static constexpr const char* LEVELS_FOLDER = "Levels/";
    static constexpr const char* SURVIVAL_LEVEL = "survival";
    static constexpr const char* BUTTON_IMAGE = "LayoutImages/Support/button_plain.png";
    // The balances, "Store" (opens the currency screen) and the sound and music switches.
    static constexpr const char* MONEY_BAR_LAYOUT = "Currency/FirstScreenBar";
    static constexpr const char* STORE_MEMBER = "Store";
    static constexpr const char* STORE_TEXT_KEY = "Store";
    inline static const std::vector<std::string> HEROES{"Witcher", "Gnome", "Wizard"};
    // What the L key's loading dialog loads (already cached files finish at once).
    inline static const std::vector<std::string> DEV_LOADING_FILES{"LayoutImages/Loading/dim.png",
                                                                   "LayoutImages/Loading/dialog_pad.png"};

    // Without a way to start battles the screen shows the title only.
    static engine::Scene* createScene(StartBattle startBattle = {});
    // The battles of the directory index's "Levels/" folder, sorted by name.
    static std::vector<std::string> getLevelNames();
    // A hero below one energy gets the refill dialog instead of the battle; true when it was offered.
    static bool offerRefillWhenTired(const std::string& hero);
    // The --dev keys of this screen: E empties every hero's energy, L shows the loading dialog.
    static void enableDevKeys(engine::Scene* scene);
};

}  // namespace ww
