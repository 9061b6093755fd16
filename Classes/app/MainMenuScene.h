#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/EventSubscription.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Scene;
}

namespace ww {

class MenuButton;

// The hub the launch ends on (layout LAYOUT): the two game modes, the currency screen, credits,
// settings, the language switch and the game service. Remembered buttons are retitled on every
// language change; the music restarts each time the menu becomes the running scene. Back asks
// before quitting, with one question on screen at a time.
//
// Ownership: the buttons are children of the menu; the language subscription ends with it.
class MainMenuScene : public engine::Node,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutNodeLoadedListener {
public:
    // Starts a battle of a level by name with a hero; set by the application.
    using StartBattle = std::function<void(const std::string& level, const std::string& hero)>;

    static constexpr const char* LAYOUT_CLASS_NAME = "MainMenuScene";
    static constexpr const char* LAYOUT = "MainMenuScene";
    static constexpr const char* MUSIC = "Audio/Music/menu.mp3";
    static constexpr const char* EXIT_DIALOG_LAYOUT = "Dialogs/ExitGameDialog";
    static constexpr const char* LANGUAGE_MEMBER = "Language";
    static constexpr const char* CAMPAIGN_MEMBER = "CampaignButton";
    static constexpr const char* SURVIVAL_MEMBER = "SurvivalButton";
    static constexpr const char* SHOP_MEMBER = "ShopButton";
    // The money bar's own store button opens the same screen.
    static constexpr const char* STORE_MEMBER = "Store";
    static constexpr const char* CREDITS_MEMBER = "CreditsButton";
    static constexpr const char* SETTINGS_MEMBER = "SettingsButton";
    static constexpr const char* ACHIEVEMENTS_MEMBER = "AchievementsButton";
    static constexpr const char* LEADERBOARD_MEMBER = "LeaderboardButton";
    static constexpr const char* GAME_CENTER_MEMBER = "GameCenterButton";
    static constexpr const char* MORE_GAMES_MEMBER = "MoreGamesButton";
    static constexpr const char* BOTTOM_MEMBER = "Bottom";
    static constexpr const char* UPPER_MEMBER = "Upper";
    static constexpr const char* SURVIVAL_LEVEL = "survival";
    static constexpr const char* HERO_SETTING = "LastSelectedHero";
    static constexpr const char* DEFAULT_HERO = "Witcher";
    static constexpr const char* EXIT_TEXT_KEY = "ExitGame";
    static constexpr const char* YES_TEXT_KEY = "YES";
    static constexpr const char* NO_TEXT_KEY = "NO";
    // The heroes the --dev E key tires out.
    inline static const std::vector<std::string> DEV_HEROES{"Witcher", "Gnome", "Wizard"};
    // What the --dev L key's loading dialog loads (already cached files finish at once).
    inline static const std::vector<std::string> DEV_LOADING_FILES{"LayoutImages/Loading/dim.png",
                                                                   "LayoutImages/Loading/dialog_pad.png"};

    static MainMenuScene* create();
    // Registers the layout class and reads the layout; nullptr (reported) when it gives no menu.
    static MainMenuScene* createFromLayout(StartBattle startBattle = {});
    // The menu in a scene of its own (an empty scene when the layout fails).
    static engine::Scene* createScene(StartBattle startBattle = {});
    static constexpr bool isSeparateGameCenterScreens() { return true; }
    // The --dev keys of the menu: E empties every hero's energy, L shows the loading dialog.
    static void enableDevKeys(engine::Scene* scene);
    // The same keys on every screen, for the life of the program: energy comes back a point a
    // second, so emptying it is only of use on the screen where the battle starts. The dispatcher
    // owns the listener; remove it through the dispatcher to stop the keys.
    static engine::EventListener* enableDevKeysOnEveryScreen();
    bool init() override;
    void onEnter() override;

    void playCampaign();
    void playSurvival();
    void openShop();
    void showCredits();
    void showSettings();
    void showAchievements();
    void showLeaderboard();
    void showMoreGames();
    void showExitGameDialog();
    void switchLanguage();
    // Titles of every remembered button in the current language.
    void localize();

    MenuButton* getButton(const std::string& titleKey) const;
    bool isExitDialogShown() const { return exitDialogShown_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void remember(const std::string& titleKey, MenuButton* button, std::function<void()> press);

    StartBattle startBattle_;
    std::vector<std::pair<std::string, MenuButton*>> buttons_;  // title key, child button
    std::vector<engine::Node*> stretched_;
    EventSubscription languageChanged_;
    bool exitDialogShown_ = false;
};

}  // namespace ww
