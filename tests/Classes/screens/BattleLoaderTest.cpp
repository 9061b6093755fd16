#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BattleRoadTestSupport.h"
#include "app/FileUtilsExtension.h"
#include "app/Localization.h"
#include "app/PreloadingScene.h"
#include "app/Random.h"
#include "app/Resources.h"
#include "base/Log.h"
#include "media/TextureCache.h"
#include "screens/BattleLoader.h"
#include "screens/QuestScene.h"

using namespace ww;
using engine::VariantList;
using engine::VariantMap;

namespace {

class BattleLoaderTest : public preparetest::BattleRoadFixture {
protected:
    // Two skeleton monsters, the first with extra files of its own.
    void writeMonsters() {
        writeData(
            "Units/Fix/Alpha.plist",
            VariantMap{
                {"Renderer", VariantMap{{"Type", "Skeleton"}, {"Path", "Zombie"}}},
                {"Info", VariantMap{{"Resources", VariantList{"Images/Blood.plist", "Images/Area.png"}}}}});
        writeData("Units/Fix/Beta.plist",
                  VariantMap{{"Renderer", VariantMap{{"Type", "Skeleton"}, {"Path", "Brood"}}}});
    }
    Level* fixtureLevel(const VariantList& enemies) {
        return Level::create(
            "Fixture", VariantMap{{"BattleField", "Cave"},
                                  {"Rewards", VariantList{VariantMap{{"Currency", "Coins"}, {"Amount", 10}}}},
                                  {"Waves", VariantList{VariantMap{{"ArrayEnemy", enemies}}}}});
    }
    static VariantMap enemy(const char* skin) { return VariantMap{{"Type", "Fix"}, {"Skin", skin}}; }
};

// The queue in its order: each monster's atlas then its own files, the common files, the battle's
// sheets, the battlefield.
TEST_F(BattleLoaderTest, QueuesMonstersThenCommonFilesThenTheBattlefield) {
    writeMonsters();
    engine::RefPtr<BattleLoader> loader =
        BattleLoader::create(fixtureLevel({enemy("Beta"), enemy("Alpha"), enemy("Beta")}), "Gnome", nullptr);
    ASSERT_TRUE(loader);
    ASSERT_TRUE(loader->getLoadingScreen());
    std::vector<std::string> expected{"SpineImages/Zombie.atlas", "Images/Blood.plist", "Images/Area.png",
                                      "SpineImages/Brood.atlas"};
    for (const char* file : BattleLoader::COMMON_FILES) expected.push_back(file);
    for (const char* sheet : GameScene::BATTLE_SHEETS) expected.push_back(sheet);
    for (const std::string& file : Resources::getBattleFieldResources("Cave")) expected.push_back(file);
    EXPECT_EQ(loader->getQueuedFiles(), expected);
    EXPECT_EQ(loader->getCharacterCandidates(), (std::vector<std::string>{"Zombie", "Brood"}));
}

// The loading character is one of the monsters, drawn with the game's random generator.
TEST_F(BattleLoaderTest, LoadingCharacterIsAMonsterOfTheLevelDrawnBySeed) {
    writeMonsters();
    engine::RefPtr<Level> level = fixtureLevel({enemy("Alpha"), enemy("Beta")});
    std::set<std::string> seen;
    for (long seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        seedRandom(seed);
        const int expected = ww::rand(2);
        seedRandom(seed);
        engine::RefPtr<BattleLoader> loader = BattleLoader::create(level.get(), "Witcher", nullptr);
        loader->getLoadingScreen();
        EXPECT_EQ(loader->getLoadingCharacter(),
                  loader->getCharacterCandidates()[static_cast<std::size_t>(expected)]);
        seen.insert(loader->getLoadingCharacter());
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(BattleLoaderTest, MonsterThatDoesNotBuildIsReportedAndSkipped) {
    writeMonsters();
    engine::RefPtr<BattleLoader> loader =
        BattleLoader::create(fixtureLevel({enemy("Ghost"), enemy("Beta")}), "Witcher", nullptr);
    engine::ScopedLogCapture capture;
    loader->getLoadingScreen();
    EXPECT_TRUE(capture.contains("Units/Fix/Ghost.plist does not build"));
    EXPECT_EQ(loader->getCharacterCandidates(), std::vector<std::string>{"Brood"});
}

// Every battle loads these: a missing one would leave a battle without its pictures.
TEST_F(BattleLoaderTest, CommonBattleFilesAreShipped) {
    for (const char* file : BattleLoader::COMMON_FILES)
        EXPECT_TRUE(std::filesystem::exists(std::string(WW_SOURCE_DIR) + "/GameResources/" + file)) << file;
}

// A quest step that replaces the loading screen and continues later: the road keeps the loaded
// textures across it, so the battle starts with them still cached.
TEST_F(BattleLoaderTest, TexturesOutliveAQuestStepThatReplacesTheLoadingScreen) {
    engine::RefPtr<BattleLoader> loader = BattleLoader::create(Level::create("1-1"), "Witcher", nullptr);
    std::function<void()> later;
    loader->setQuestStep([&](Level* level, std::function<void()> continueWith) {
        EXPECT_EQ(level, loader->getLevel());
        director().replaceScene(engine::Scene::create());
        later = std::move(continueWith);
    });
    const std::string wall =
        engine::FileUtils::getInstance().fullPathForFilename(BattleLoader::COMMON_FILES[0]);
    ASSERT_TRUE(loader->start());
    for (int i = 0; i < 400 && !later; ++i) frames(1);
    ASSERT_TRUE(later);
    frames(2);  // the loading screen is gone
    EXPECT_EQ(NodeExtension::findChildOfType<PreloadingScene>(director().getRunningScene()), nullptr);
    EXPECT_GT(loader->getHeldTextureCount(), 0u);
    engine::TextureCache::getInstance().removeUnusedTextures();
    EXPECT_TRUE(engine::TextureCache::getInstance().getTextureForKey(wall));
    later();
    later();  // a second call starts nothing more
    frames(1);
    ASSERT_TRUE(runningBattle());
    EXPECT_EQ(director().getSceneStackSize(), 2u);
    EXPECT_EQ(loader->getHeldTextureCount(), 0u);
    engine::TextureCache::getInstance().removeUnusedTextures();
    EXPECT_TRUE(engine::TextureCache::getInstance().getTextureForKey(wall));
}

// The road's own quest step: in English the battle follows the loading at once; in Russian the
// level's start quest takes the loading screen's place first, and its end starts the battle.
TEST_F(BattleLoaderTest, TheStartQuestComesBeforeTheBattleInRussianOnly) {
    engine::RefPtr<BattleLoader> english = BattleLoader::create(Level::create("1-1"), "Witcher", nullptr);
    ASSERT_TRUE(english->start());
    ASSERT_TRUE(waitForBattle());
    while (director().getSceneStackSize() > 1) director().popScene();
    frames(1);

    engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/",
                                                     std::string(WW_BINARY_DIR) + "/generated-resources/"});
    FileUtilsExtension::getInstance().resetDirectoryIndex();
    Localization::getInstance()->setLanguage("ru");
    engine::RefPtr<BattleLoader> russian = BattleLoader::create(Level::create("1-1"), "Witcher", nullptr);
    ASSERT_TRUE(russian->start());
    QuestScene* quest = nullptr;
    for (int i = 0; i < 400 && !quest; ++i) {
        frames(1);
        quest = NodeExtension::findChildOfType<QuestScene>(director().getRunningScene());
    }
    ASSERT_NE(quest, nullptr);
    EXPECT_FALSE(runningBattle());
    quest->onFinish();
    EXPECT_TRUE(waitForBattle());
    Localization::getInstance()->setLanguage("en");
    FileUtilsExtension::getInstance().resetDirectoryIndex();
}

// A battle that cannot be built: reported, back to where Play was pressed, the potion kept.
TEST_F(BattleLoaderTest, BattleThatCannotBeBuiltPopsBackAndKeepsThePotion) {
    give("Potions/Health/small", 1);
    InventoryItem* potion = profile().getInventory()->getFirstItem(
        InventoryLoader::getInstance().createInventoryItem("Potions/Health/small")->getName());
    engine::RefPtr<Level> level = Level::create(
        "Broken", VariantMap{{"BattleField", "Nowhere"},
                             {"Rewards", VariantList{VariantMap{{"Currency", "Coins"}, {"Amount", 1}}}},
                             {"Waves", VariantList{}}});
    engine::ScopedLogCapture capture;
    engine::RefPtr<BattleLoader> loader = BattleLoader::create(level.get(), "Witcher", potion);
    ASSERT_TRUE(loader->start());
    EXPECT_EQ(director().getSceneStackSize(), 2u);
    frames(60);
    EXPECT_TRUE(capture.contains("cannot be built"));
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_EQ(director().getRunningScene(), scene);
    EXPECT_EQ(owned("Potions/Health/small"), 1);
}

}  // namespace
