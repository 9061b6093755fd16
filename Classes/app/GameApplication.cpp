/*
 * Runs the launch as a fixed sequence of steps, then reacts to the application going to the
 * background and coming back. The launch builds a loading screen, gives it a callback and makes it
 * the running scene; the callback later opens the first screen, and over it the quest or battle
 * the shell asked for. Options are read from the shell by key, and an empty answer means the
 * option was not given. A battle goes through startBattle to a loader, which hands the new battle
 * to attachBattleWatchers.
 */
#include "app/GameApplication.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/AudioHandler.h"
#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "app/GameEvents.h"
#include "app/GameListenersHolder.h"
#include "app/GameRegistry.h"
#include "app/MainMenuScene.h"
#include "app/PreloadingScene.h"
#include "app/Random.h"
#include "app/ResourceSet.h"
#include "app/UnitsShowcaseScene.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "battle/AutoplayPlayer.h"
#include "battle/BattleReport.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "battle/SpawnItemInfo.h"
#include "battle/Survival.h"
#include "bridges/AdvertisingService.h"
#include "bridges/AnalyticsService.h"
#include "bridges/BridgeSettings.h"
#include "bridges/CurrencyScreen.h"
#include "entity/ComponentsLoader.h"
#include "media/TextureCache.h"
#include "physics/GB2ShapeCache.h"
#include "platform/Configuration.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "progression/HeroMerge.h"
#include "progression/Profile.h"
#include "progression/QuestInfo.h"
#include "progression/Reward.h"
#include "render/ShaderRegistry.h"
#include "scene/Director.h"
#include "screens/BattleLoader.h"
#include "screens/GameCurrencyScreen.h"
#include "screens/QuestScene.h"
#include "units/ActionsLoader.h"
#include "units/DeathComponent.h"

namespace ww {

namespace {

using engine::PixelFormat;

void logStep(int step, const char* what) {
    ENGINE_LOG("Launch step %d: %s", step, what);
}

double nowInWholeSeconds() {
    return std::floor(engine::Clock::get().now());
}

}  // namespace

bool GameApplication::applicationDidFinishLaunching() {
    logStep(1, "seed the random generator");
    // Comes first so that no later launch step can draw from a generator that has not been seeded
    // yet.
    seedRandomGenerator();

    logStep(2, "load the engine configuration");
    // The configuration sits in the content root, so the search paths are needed already; step 5
    // completes them with the resolution folder.
    engine::FileUtils::getInstance().setSearchPaths(getResourceSearchPaths());
    engine::Configuration::getInstance().loadConfigFile(CONFIG_FILE);

    engine::Director& director = engine::Director::getInstance();
    const engine::Size frame = director.getFrameSize();
    logStep(3, "drawing surface");
    ENGINE_LOG("%s: drawing surface %.0f x %.0f", WINDOW_TITLE, frame.width, frame.height);
    logStep(4, "design resolution 1024 x 768, fixed height");
    const engine::Size visible = director.getVisibleSize();
    ENGINE_LOG("Visible design area %.0f x %.0f", visible.width, visible.height);

    logStep(5, "resources");
    // Must come before the textures of step 7 and the loading screen's queue, which depend on the
    // resolution folder and content scale chosen here.
    setupResources();

    logStep(6, "layout classes");
    GameRegistry::registerLayoutClasses();
    // Money displays and the first screen open the currency screen through this role.
    static GameCurrencyScreen currencyScreen;
    // Only the address is handed over, so the object is static: it has to outlive this function
    // for the displays that use it later.
    CurrencyScreen::setInstance(&currencyScreen);

    logStep(7, "textures with special pixel formats");
    preloadSpecialFormatTextures();

    logStep(8, "physics shapes");
    GB2ShapeCache::getInstance().addShapesWithFile(PHYSICS_SHAPES_FILE);

    logStep(9, "component types");
    registerComponentTypes();
    installDeathRewards();

    logStep(10, "launch loading screen");
    PreloadingScene* loadingScreen = createLaunchLoadingScreen();

    logStep(11, "loading callback");
    // Set before the scene runs, so loading cannot finish without a callback in place. mergeHeroes
    // follows showFirstScreen on all its paths, including the early returns for the showcase and
    // for a launch without a start level.
    loadingScreen->setCallback([] {
        showFirstScreen();
        mergeHeroes();
    });

    logStep(12, "audio volumes");
    AudioHandler::getInstance()->setBackgroundMusicVolume(MUSIC_VOLUME);
    AudioHandler::getInstance()->setEffectsVolume(EFFECTS_VOLUME);

    logStep(13, "grayscale shader");
    registerGrayscaleShader();

    logStep(14, "first running scene");
    director.runWithScene(loadingScreen->wrapToScene());

    logStep(15, "first launch time");
    recordFirstLaunchTime(nowInWholeSeconds());

    logStep(16, "advertising");
    setupAdvertising();
    logStep(17, "analytics");
    setupAnalytics();

    logStep(18, "game-wide listeners");
    // A player that plays itself needs no teaching, and a tutorial's pause would hold its battle.
    GameListenersHolder::getInstance().setupDefaultListeners(
        engine::ShellBridge::getInstance().getMetaDataValue(AUTOPLAY_KEY).empty());
    return true;
}

// One event goes out before the animation stops and one after, so a listener can choose which side
// it needs. Posting is synchronous: the listeners have finished before the session stops and
// saveAchievements is called.
void GameApplication::applicationDidEnterBackground() {
    postEvent(GameEvents::COME_TO_BACKGROUND);
    engine::Director::getInstance().stopAnimation();
    postEvent(GameEvents::DID_ENTER_BACKGROUND);
    stopSession();
    Profile::getInstance()->saveAchievements();
    AudioHandler::getInstance()->pauseBackgroundMusic();
    AudioHandler::getInstance()->stopAllEffects();
}

// Mirrors the background steps, again with one event on each side of the animation change.
// startSession here pairs with the stopSession made on the way out.
void GameApplication::applicationWillEnterForeground() {
    postEvent(GameEvents::COME_TO_FOREGROUND);
    engine::Director::getInstance().startAnimation();
    postEvent(GameEvents::WILL_ENTER_FOREGROUND);
    startSession();
    AudioHandler::getInstance()->resumeBackgroundMusic();
    AudioHandler::getInstance()->resumeAllEffects();
}

void GameApplication::seedRandomGenerator() {
    const std::string seedText = engine::ShellBridge::getInstance().getMetaDataValue(RANDOM_SEED_KEY);
    char* end = nullptr;
    const long seed = std::strtol(seedText.c_str(), &end, 10);
    // strtol leaves `end` at the first character it could not use, so only text that is a number
    // to its last character counts. "42" seeds with 42; "42x" and an empty answer both seed with
    // the clock, cut to whole seconds.
    if (!seedText.empty() && end && *end == '\0') {
        ENGINE_LOG("Random seed %ld (from the shell)", seed);
        seedRandom(seed);
    } else {
        seedRandom(static_cast<long>(engine::Clock::get().now()));
    }
}

// Used for both the early setup in step 2 and the full one in step 5. FileUtilsExtension also
// picks the roots of the directory index by the search paths, so a folder removed from this list
// can lose its listings as well as its files.
std::vector<std::string> GameApplication::getResourceSearchPaths() {
    std::vector<std::string> paths{engine::FileUtils::getInstance().getWritablePath(), "GameResources",
                                   "GameResources-Android", "LayoutResources-Android"};
#ifdef WW_GENERATED_RESOURCES_DIR
    // The build writes the directory index here rather than into the content folder.
    paths.push_back(WW_GENERATED_RESOURCES_DIR);
#endif
    return paths;
}

void GameApplication::setupResources() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths(getResourceSearchPaths());
    std::string word = engine::ShellBridge::getInstance().getMetaDataValue(SCREEN_SIZE_KEY);
    // No answer from the shell is treated as the word "0", so ResourceSet still has a word to
    // choose by.
    if (word.empty()) word = "0";
    const ResourceSet set = ResourceSet::forScreenSizeWord(word);
    files.setSearchResolutionsOrder({set.folder});
    // The scale comes from the same ResourceSet as the folder. Changing one without the other
    // would draw the images at the wrong size.
    engine::Director::getInstance().setContentScaleFactor(set.getContentScaleFactor());
    ENGINE_LOG("Screen size \"%s\": %s, content scale %.2f", word.c_str(), set.folder.c_str(),
               set.getContentScaleFactor());
}

void GameApplication::installDeathRewards() {
    DeathComponent::setRewardHandler([](engine::Node*, const engine::VariantMap& dictionary) {
        // A dictionary from which no reward can be made gives null here, and that death pays
        // nothing.
        if (Reward* reward = Reward::create(dictionary)) reward->makeRewardWithChance();
    });
    DeathComponent::setPotionHandler([](engine::Node* unit, const DeathComponent::PotionDrop& drop) {
        if (drop.itemPath.empty()) return;
        SpawnItemInfo* info = SpawnItemInfo::create();
        info->setItemPath(drop.itemPath);
        // Without a unit the info keeps the location it was created with, and the potion is still
        // offered.
        if (unit) info->setLocation(unit->getPosition());
        Reward* reward = Reward::create(info);
        reward->setChance(drop.chance);
        reward->makeRewardWithChance();
    });
}

void GameApplication::registerComponentTypes() {
    GameRegistry::registerComponents();
    // The builder is a function that passes each entry to ActionsLoader. It has to be in place
    // before components with actions are loaded, which is why the launch does this ahead of
    // building the first scene.
    ComponentsLoader::getInstance().setActionBuilder(
        [](const engine::Variant& entry) { return ActionsLoader::getInstance().createAction(entry); });
}

void GameApplication::registerGrayscaleShader() {
    engine::ShaderRegistry::getInstance().registerProgram(engine::ShaderRegistry::GRAYSCALE,
                                                          engine::ShaderRegistry::grayscaleSource());
}

// The two loads name their formats, while the default set last is for images loaded later without
// one. energy_glass.png lies in LayoutImages/Support, a folder the launch loading screen queues
// afterwards, so this step runs before that screen is built.
void GameApplication::preloadSpecialFormatTextures() {
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    cache.addImage("LayoutImages/Support/energy_glass.png", PixelFormat::A8);
    cache.addImage("Fonts/TItlesFont.png", PixelFormat::AI88);
    cache.setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
}

PreloadingScene* GameApplication::createLaunchLoadingScreen() {
    PreloadingScene* screen = PreloadingScene::createFromLayout(true);
    // Without its layout the launch still goes on, behind a bare progress bar.
    if (!screen) screen = PreloadingScene::create();
    for (const char* folder : {"LayoutImages/Main Menu", "LayoutImages/Shadows",
                               "LayoutImages/Pads Background", "LayoutImages/Support", "LayoutImages/Common"})
        screen->preloadFilesFromFolder(folder);
    screen->preloadResources({"LayoutImages/Map.plist", "LayoutImages/Battle Prepare.plist",
                              "LayoutImages/MapParts.plist", "LayoutImages/Scenes Background/background.jpg",
                              "Images/Skills.plist", "Images/InventoryItems.plist",
                              "Images/InventoryItems2.plist", "Images/InventoryItems3.plist",
                              "Images/Potions.plist", "LayoutImages/MoneyPack.plist"});
    // Folders and single files go into the same queue, so the counts are logged after both have
    // been added.
    ENGINE_LOG("Launch loading screen queued %zu images and %zu frame files",
               screen->getQueue().getImageCount(), screen->getQueue().getFrameFileCount());
    return screen;
}

void GameApplication::showFirstScreen() {
    ENGINE_LOG("Launch loading done: switching to the first screen");
    // Only the exact answer "1" opens the showcase, whereas any text turns the dev keys on. The
    // return also skips the dev keys and the start options.
    if (engine::ShellBridge::getInstance().getMetaDataValue(UnitsShowcaseScene::SHELL_KEY) == "1") {
        engine::Director::getInstance().replaceScene(UnitsShowcaseScene::createScene());
        return;
    }
    // The menu drops the result of startBattle, so a battle that fails to start from there leaves
    // the run going. The same failure for a start level given by the shell ends the run with exit
    // code 2.
    engine::Scene* firstScreen = MainMenuScene::createScene(
        [](const std::string& level, const std::string& hero) { startBattle(level, hero); });
    // The first screen is put in place before the start options are handled, because a quest or
    // battle opens over it and a finished quest pops back to it.
    engine::Director::getInstance().replaceScene(firstScreen);
    engine::ShellBridge& shell = engine::ShellBridge::getInstance();
    const bool devKeys = !shell.getMetaDataValue(DEV_KEYS_KEY).empty();
    GameScene::setDevKeysEnabled(devKeys);
    if (devKeys) MainMenuScene::enableDevKeysOnEveryScreen();
    const std::string quest = shell.getMetaDataValue(START_QUEST_KEY);
    // Quest and level are separate options. With both given, the quest is pushed first and the
    // battle loader is started after it.
    if (!quest.empty() && !startQuest(quest)) engine::Director::getInstance().end(UNKNOWN_LEVEL_EXIT_CODE);
    const std::string level = shell.getMetaDataValue(START_LEVEL_KEY);
    if (level.empty()) return;
    if (!startBattle(level, shell.getMetaDataValue(START_HERO_KEY)))
        engine::Director::getInstance().end(UNKNOWN_LEVEL_EXIT_CODE);
}

bool GameApplication::startBattle(const std::string& levelName, const std::string& heroName) {
    // The loader receives a plain pointer; this reference keeps the level alive until the function
    // returns, past the loader's start.
    engine::RefPtr<Level> level;
    // Both survival names are tested before the file lookup, so they need no level file. Any other
    // name must have a file, otherwise `level` stays null and the start is refused below.
    if (levelName == SURVIVAL_START_NAME || levelName == Level::SURVIVAL_LEVEL_NAME) {
        level = Survival().generateLevel();
    } else if (engine::FileUtils::getInstance().isFileExist(Level::LEVELS_DIRECTORY + levelName +
                                                            Level::FILE_EXTENSION)) {
        level = Level::create(levelName);
    }
    if (!level) {
        ENGINE_LOG_ERROR("No level \"%s\" to start", levelName.c_str());
        return false;
    }
    // A --seed run repeats its line orders too.
    const std::string seedText = engine::ShellBridge::getInstance().getMetaDataValue(RANDOM_SEED_KEY);
    // Set before the loader starts, since the battle is created from there. Without a seed
    // GameScene is left as it is.
    if (!seedText.empty()) GameScene::setLineOrderSeed(std::strtol(seedText.c_str(), nullptr, 10));
    // The same road as the preparation dialog's Play, without its energy check and potion.
    BattleLoader* loader = BattleLoader::create(level.get(), heroName, nullptr);
    if (!loader) return false;
    // Registered before start(), so the battle cannot be created without its watchers. Battles
    // opened from the menu and by the shell's start option both pass here.
    loader->setBattleCreated([](GameScene* battle) { attachBattleWatchers(battle); });
    return loader->start();
}

bool GameApplication::startQuest(const std::string& questName) {
    const std::string path = std::string(Level::QUESTS_DIRECTORY) + questName + Level::FILE_EXTENSION;
    const engine::VariantMap dictionary = FileUtilsExtension::getInstance().getValueMapFromFile(path);
    // A missing file and one with no entries look alike here: both give an empty dictionary and
    // are refused.
    if (dictionary.empty()) {
        ENGINE_LOG_ERROR("No quest \"%s\" to play", questName.c_str());
        return false;
    }
    engine::RefPtr<QuestInfo> info(QuestInfo::create(dictionary));
    // A quest that names its own background keeps it. The fallback sets name and flag together,
    // because "Cave" names a battlefield.
    if (info->getBackgroundName().empty()) {
        info->setBackgroundName(START_QUEST_BATTLE_FIELD);
        info->setBattleFieldBackground(true);
    }
    QuestScene* screen = QuestScene::create(info.get());
    if (!screen) return false;
    screen->setFinishCallback([] { engine::Director::getInstance().popScene(); });
    // Pushed rather than replaced, so the scene below stays on the stack for the finish callback's
    // popScene to return to.
    engine::Director::getInstance().pushScene(screen->wrapToScene());
    return true;
}

void GameApplication::attachBattleWatchers(GameScene* battle) {
    engine::ShellBridge& shell = engine::ShellBridge::getInstance();
    const bool autoplay = !shell.getMetaDataValue(AUTOPLAY_KEY).empty();
    const bool digest = !shell.getMetaDataValue(DIGEST_KEY).empty();
    const std::string seedText = shell.getMetaDataValue(RANDOM_SEED_KEY);
    // One report serves both options. The digest alone logs without printing a result; autoplay
    // alone prints the result without the digest.
    if (autoplay || digest) {
        BattleReport::Settings settings;
        settings.logDigest = digest;
        settings.printResult = autoplay;
        // Headless counts only together with autoplay: a headless run with just the digest option
        // is not ended by the report.
        settings.endRunAtTheEnd = autoplay && !shell.getMetaDataValue(HEADLESS_KEY).empty();
        settings.seedText = seedText;
        battle->addChild(BattleReport::create(settings));
    }
    // strtoul turns an empty text into 0, so without a seed the player is created with 0 in each
    // run, although the random generator is then seeded from the clock.
    if (autoplay) battle->addChild(AutoplayPlayer::create(std::strtoul(seedText.c_str(), nullptr, 10)));
}

void GameApplication::mergeHeroes() {
    // The qualifier selects the free function. Inside the class the bare name would find this
    // member, which takes no arguments.
    ww::mergeHeroes(*Profile::getInstance());
}

bool GameApplication::recordFirstLaunchTime(double nowSeconds) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    // A key that was never written reads as 0, so any stored value from 1 up counts as recorded
    // and is left untouched.
    if (settings.getDoubleForKey(FIRST_LAUNCH_TIME_KEY, 0) >= 1) return false;
    // The cast through an integer drops a fraction the caller may have passed: 1700.9 is stored as
    // 1700.
    settings.setDoubleForKey(FIRST_LAUNCH_TIME_KEY, static_cast<double>(static_cast<long long>(nowSeconds)));
    // Flushed at once, so the time does not depend on a later save if the application is closed
    // soon after launch.
    settings.flush();
    return true;
}

void GameApplication::startSession() {
    AnalyticsService::getInstance().startSession();
}

void GameApplication::stopSession() {
    AnalyticsService::getInstance().stopSession();
}

void GameApplication::setupAdvertising() {
    AdvertisingService& adverts = AdvertisingService::getInstance();
    adverts.registerInterstitialNetwork(BridgeSettings::FIRST_INTERSTITIAL_NETWORK,
                                        BridgeSettings::FIRST_INTERSTITIAL_WEIGHT);
    adverts.registerInterstitialNetwork(BridgeSettings::SECOND_INTERSTITIAL_NETWORK,
                                        BridgeSettings::SECOND_INTERSTITIAL_WEIGHT);
}

void GameApplication::setupAnalytics() {
    AnalyticsService& analytics = AnalyticsService::getInstance();
    analytics.setTrackingId(BridgeSettings::ANALYTICS_TRACKING_ID);
    analytics.setDispatchIntervalSeconds(BridgeSettings::ANALYTICS_DISPATCH_INTERVAL_SECONDS);
    analytics.setLoggingEnabled(false);
    // Comes last, so the first session starts with the tracking id, dispatch interval and logging
    // choice already set. Later sessions start from applicationWillEnterForeground and rely on
    // these same settings.
    startSession();
}

}  // namespace ww
