#pragma once

#include <string>
#include <vector>

#include "platform/Application.h"

namespace ww {

class GameScene;
class PreloadingScene;

// The game's side of the application life: the launch sequence up to the launch loading screen,
// and what happens when the application goes to the background and comes back.
class GameApplication : public engine::ApplicationDelegate {
public:
    static constexpr const char* WINDOW_TITLE = "Wallwarden";
    static constexpr const char* CONFIG_FILE = "config.plist";
    static constexpr const char* PHYSICS_SHAPES_FILE = "GamePhysics.plist";
    static constexpr const char* SCREEN_SIZE_KEY = "resources_screen_size";
    // Asked of the shell for a reproducible run; "" (the usual answer) seeds with the clock.
    static constexpr const char* RANDOM_SEED_KEY = "random_seed";
    static constexpr const char* FIRST_LAUNCH_TIME_KEY = "FirstLaunchTime";
    // Asked of the shell: a battle to open at once over the first screen, its hero, the dev keys.
    static constexpr const char* START_LEVEL_KEY = "start_level";
    static constexpr const char* START_HERO_KEY = "start_hero";
    static constexpr const char* START_QUEST_KEY = "start_quest";
    // A quest played by name has no level to take a battlefield from: chapter 1's field.
    static constexpr const char* START_QUEST_BATTLE_FIELD = "Cave";
    static constexpr const char* DEV_KEYS_KEY = "dev_keys";
    // Asked of the shell: the battle plays itself; no window; the battle digest is logged.
    static constexpr const char* AUTOPLAY_KEY = "autoplay";
    static constexpr const char* HEADLESS_KEY = "headless";
    static constexpr const char* DIGEST_KEY = "battle_digest";
    static constexpr const char* SURVIVAL_START_NAME = "survival";
    // The run's exit code when the start option names no level.
    static constexpr int UNKNOWN_LEVEL_EXIT_CODE = 2;
    static constexpr float MUSIC_VOLUME = 0.45f;
    static constexpr float EFFECTS_VOLUME = 1.0f;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Search paths, resolution folder and content scale for the shell's screen-size word.
    static void setupResources();
    static std::vector<std::string> getResourceSearchPaths();
    // Every component type, and the builder of renderers' "Actions".
    static void registerComponentTypes();
    static void registerGrayscaleShader();
    static void startSession();
    static void stopSession();
    // Stores the time of the very first launch; later launches keep it. True when it was written.
    static bool recordFirstLaunchTime(double nowSeconds);
    // The launch loading screen with the launch queue.
    static PreloadingScene* createLaunchLoadingScreen();
    // What follows the launch loading screen.
    static void showFirstScreen();
    static void mergeHeroes();
    // Pushes the battle loading screen over the running scene; the battle replaces it when its
    // textures are loaded. "survival" fights a generated level. False (logged) for an unknown level.
    static bool startBattle(const std::string& levelName, const std::string& heroName);
    // Plays "Quests/<name>.plist" in the current language over the running scene, not recorded as
    // shown, and pops back to it at the end; false (reported) when the quest cannot be read.
    static bool startQuest(const std::string& questName);
    // The autoplay player and the battle report the shell asked for, added to a new battle.
    static void attachBattleWatchers(GameScene* battle);
    // Monster deaths pay their "Rewards" and their drawn potion through the reward system, each by
    // its own chance (the potion is dropped where the unit died).
    static void installDeathRewards();

private:
    static void seedRandomGenerator();
    static void preloadSpecialFormatTextures();
    static void setupAdvertising();
    static void setupAnalytics();
};

}  // namespace ww
