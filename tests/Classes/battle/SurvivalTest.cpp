/*
 * Checks how survival levels are put together from group files, then plays whole survival battles.
 * The first fixture writes small groups into a test folder, so that delays, draws, names and
 * reports can be compared with known values. The second fixture uses the game's own resources and
 * lets the autoplay player fight, while a key press clears the field at fixed times. Both depend
 * on shared state such as the directory index, the value cache and the random seed, so the order
 * in which these are set and reset matters.
 */
#include <gtest/gtest.h>

#include "app/GameRegistry.h"

#include <set>
#include <string>

#include "../progression/ProfileTestFixture.h"
#include "BattleTestSupport.h"
#include "BattleWorldFixture.h"
#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "app/Random.h"
#include "app/ValueCache.h"
#include "base/Log.h"
#include "battle/AutoplayPlayer.h"
#include "battle/BattleReport.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "battle/LevelManager.h"
#include "battle/Survival.h"
#include "entity/ComponentsLoader.h"
#include "entity/InfoComponent.h"
#include "input/InputQueue.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileUtils.h"
#include "progression/Profile.h"
#include "support/TestNames.h"
#include "units/ActionsLoader.h"
#include "units/TeamComponent.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Survival groups written into the test's data folder and listed in its directory index.
class SurvivalTest : public ww::testing::ProfileTest {
protected:
    // A template with one enemy entry; its duration becomes the delay of the wave that follows it.
    static VariantMap waveTemplate(float duration, const std::string& type = "Monsters/Zombie") {
        return {{"Duration", duration}, {"ArrayEnemy", VariantList{VariantMap{{"Type", type}}}}};
    }
    // Durations run 10, 11, 12 and so on, so that no two templates in the list are equal.
    static VariantList templates(int count) {
        VariantList list;
        for (int i = 0; i < count; ++i) list.emplace_back(waveTemplate(static_cast<float>(10 + i)));
        return list;
    }
    // Writes the group files and lists exactly them in the "Survival" folder.
    void writeGroups(const std::vector<VariantMap>& groups) {
        // File names are the group numbers, "0.plist", "1.plist" and so on, and the same number
        // starts the names of the waves made from that group.
        VariantMap folder;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const std::string name = std::to_string(g) + ".plist";
            writeData("Survival/" + name, groups[g]);
            folder[name] = true;
        }
        // Replaces the whole index, so a group left on disk by an earlier call is not listed
        // unless it is written again.
        FileUtilsExtension::getInstance().setDirectoryIndex(
            VariantMap{{"res", VariantMap{{"Survival", folder}}}},
            engine::FileUtils::getInstance().getSearchPaths());
    }
    // "DName" tells where a wave came from, as group/list/position, for example "1/BossWaves/0".
    static std::vector<std::string> names(const VariantList& waves) {
        std::vector<std::string> result;
        for (const auto& wave : waves) result.push_back(dictionaryGetString(wave.asValueMap(), "DName", ""));
        return result;
    }
    static std::vector<float> delays(const VariantList& waves) {
        std::vector<float> result;
        for (const auto& wave : waves) result.push_back(dictionaryGetFloat(wave.asValueMap(), "Delay"));
        return result;
    }
};

}  // namespace

// One Survival object makes all three waves, because it carries the last duration from call to
// call. Durations 20, 30, 40 give delays 0, 20, 30 and leave 40 for the next wave.
TEST_F(SurvivalTest, EachWaveWaitsTheDurationOfTheOneBefore) {
    Survival survival;
    EXPECT_FLOAT_EQ(dictionaryGetFloat(survival.makeWave(waveTemplate(20)), "Delay"), 0);
    EXPECT_FLOAT_EQ(dictionaryGetFloat(survival.makeWave(waveTemplate(30)), "Delay"), 20);
    VariantMap third = survival.makeWave(waveTemplate(40, "Monsters/Ghoul"));
    EXPECT_FLOAT_EQ(dictionaryGetFloat(third, "Delay"), 30);
    // The enemies are taken over from the template unchanged.
    EXPECT_EQ(third.at("ArrayEnemy"), waveTemplate(40, "Monsters/Ghoul").at("ArrayEnemy"));
    EXPECT_FLOAT_EQ(survival.getNextWaveDelay(), 40);
}

TEST_F(SurvivalTest, DelaysRunOnAcrossGroupsAndBossWavesComeLast) {
    // The durations are 20, 30, 50 and 60, so the delays are 0, 20, 30 and 50: the second group
    // starts from the duration of the first. Both boss waves are sent, in file order, although
    // "WavesCount" is 1.
    writeGroups({{{"Waves", VariantList{waveTemplate(20)}}, {"WavesCount", 1}},
                 {{"Waves", VariantList{waveTemplate(30)}},
                  {"WavesCount", 1},
                  {"BossWaves",
                   VariantList{waveTemplate(50, "Monsters/Brood"), waveTemplate(60, "Monsters/Guard")}}}});
    RefPtr<Level> level = Survival().generateLevel();
    ASSERT_TRUE(level);
    const VariantList& waves = level->getWaves();
    EXPECT_EQ(delays(waves), (std::vector<float>{0, 20, 30, 50}));
    EXPECT_EQ(names(waves),
              (std::vector<std::string>{"0/Waves/0", "1/Waves/0", "1/BossWaves/0", "1/BossWaves/1"}));
}

TEST_F(SurvivalTest, DrawsDistinctTemplatesInDrawOrder) {
    writeGroups({{{"Waves", templates(7)}, {"WavesCount", 5}}});
    // Holds whole sequences, so two seeds that draw the same templates in another order count as
    // different.
    std::set<std::vector<std::string>> orders;
    for (long seed = 1; seed <= 20; ++seed) {
        seedRandom(seed);
        const VariantList waves = Survival().generateWavesGroup(0, "Survival/0.plist");
        const std::vector<std::string> drawn = names(waves);
        ASSERT_EQ(drawn.size(), 5u) << "seed " << seed;  // 5 out of 7
        // Five names with no repeat: a template is not drawn twice for one group.
        EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 5u) << "seed " << seed;
        orders.insert(drawn);
    }
    EXPECT_GT(orders.size(), 10u);  // the draws differ between seeds
}

// Without "WavesCount" five waves are asked for. Asking five of three or six of four gives each
// template once and a single report, with no repeats to fill the gap.
TEST_F(SurvivalTest, AskingMoreThanThereAreDrawsThemAllAndIsReported) {
    const struct {
        const char* name;
        VariantMap group;
        std::size_t waves;
    } cases[] = {{"DefaultFiveOfThree", {{"Waves", templates(3)}}, 3},
                 {"SixOfFour", {{"Waves", templates(4)}, {"WavesCount", 6}}, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeGroups({c.group});
        engine::ScopedLogCapture log;
        const VariantList waves = Survival().generateWavesGroup(0, "Survival/0.plist");
        const std::vector<std::string> drawn = names(waves);
        EXPECT_EQ(waves.size(), c.waves);
        EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), c.waves);
        EXPECT_EQ(log.assertionCount(), 1u);
        // Both cases write the same file name, and a file once read is served from the cache, so
        // without this the second case would get the group of the first.
        ValueCache::getInstance().clear();
    }
}

// One of the lists "Waves", "Waves1" and so on is picked for the group, and the search for them
// stops at the first missing number.
TEST_F(SurvivalTest, PicksOneAlternativeListUpToTheFirstGap) {
    writeGroups({{{"Waves", templates(2)},
                  {"Waves1", templates(3)},
                  {"Waves3", templates(4)},  // after the missing "Waves2": never taken
                  {"WavesCount", 2}}});
    std::set<std::string> keys;
    // One seed shows one list, so many seeds are needed to see both of them come up.
    for (long seed = 1; seed <= 40; ++seed) {
        seedRandom(seed);
        // Cuts the list name out of the wave name: in "0/Waves1/2" the last slash is at 8, so 6
        // characters from position 2 give "Waves1".
        for (const std::string& name : names(Survival().generateWavesGroup(0, "Survival/0.plist")))
            keys.insert(name.substr(2, name.rfind('/') - 2));
    }
    EXPECT_EQ(keys, (std::set<std::string>{"Waves", "Waves1"}));
}

TEST_F(SurvivalTest, GroupWithoutTemplatesIsSkippedAndReported) {
    // The first group has an empty "Waves" and the second has none, which makes two reports. The
    // boss wave of the first group is still sent, and the third group keeps its number 2 although
    // the second gave nothing.
    writeGroups({{{"Waves", VariantList{}}, {"BossWaves", VariantList{waveTemplate(5)}}},
                 {{"Bosses", VariantList{}}},
                 {{"Waves", VariantList{waveTemplate(7)}}, {"WavesCount", 1}}});
    engine::ScopedLogCapture log;
    RefPtr<Level> level = Survival().generateLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(names(level->getWaves()), (std::vector<std::string>{"0/BossWaves/0", "2/Waves/0"}));
    EXPECT_EQ(log.assertionCount(), 2u);
}

// The file is changed between two levels, but the second level still ends with the delay of 20 and
// not 99.
TEST_F(SurvivalTest, TemplateFilesAreReadOnce) {
    writeGroups({{{"Waves", VariantList{waveTemplate(20)}}, {"WavesCount", 1}}});
    Survival survival;
    survival.generateLevel();
    writeData("Survival/0.plist", {{"Waves", VariantList{waveTemplate(99)}}, {"WavesCount", 1}});
    survival.generateLevel();
    EXPECT_FLOAT_EQ(survival.getNextWaveDelay(), 20);  // the file as first read
}

TEST_F(SurvivalTest, LevelIsSurvivalOnAnOpenedBattleField) {
    writeGroups({{{"Waves", VariantList{waveTemplate(20)}}, {"WavesCount", 1}}});
    // The profile stores the path of the field, while the level uses its bare name:
    // "BattleFields/Forest_1.plist" becomes "Forest_1".
    profile().setValueForKey(VariantList{"BattleFields/Forest_1.plist"}, "OpenedFields");
    RefPtr<Level> level = Survival().generateLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getName(), "Survival");
    EXPECT_EQ(level->getLevelMode(), LevelMode::SURVIVAL);
    EXPECT_EQ(level->getBattleFieldName(), "Forest_1");
    const RewardList rewards = level->getVictoryRewards();
    ASSERT_EQ(rewards.size(), 1u);  // no potions in survival
    EXPECT_EQ(rewards[0]->getMoney()->getCurrencyName(), "Coins");
    EXPECT_FLOAT_EQ(rewards[0]->getMoney()->getAmount(), 1000);

    // With no opened field the level falls back to "Cave" and reports it once.
    profile().setValueForKey(VariantList{}, "OpenedFields");
    engine::ScopedLogCapture log;
    level = Survival().generateLevel();
    EXPECT_EQ(level->getBattleFieldName(), "Cave");
    EXPECT_EQ(log.assertionCount(), 1u);
}

namespace {

// A survival battle over the shipped content, played by the autoplay player with the developer
// keys on: every few seconds K clears the field, as a player with --dev may, so that each wave
// is brought forward and one run passes through every group in a few battle minutes.
class SurvivalRunTest : public battletest::BattleWorldFixture, public ::testing::WithParamInterface<long> {
protected:
    // Time between two clearings, in battle seconds.
    static constexpr float CLEAR_EVERY_SECONDS = 6;
    // Upper limit of twenty battle minutes, so that a battle that does not end fails the test
    // instead of running on.
    static constexpr float MAX_BATTLE_SECONDS = 1200;

    void SetUp() override {
        SceneFixture::SetUp();
        // The search paths are changed before the index is reset and the world is set up, so both
        // work with the game's resources.
        engine::FileUtils::getInstance().setSearchPaths(
            {std::string(WW_SOURCE_DIR) + "/GameResources/",
             std::string(WW_BINARY_DIR) + "/generated-resources/"});
        FileUtilsExtension::getInstance().resetDirectoryIndex();
        setUpBattleWorld({});
        // The loader is given a function for building actions; TearDown takes it away again.
        ComponentsLoader::getInstance().setActionBuilder(
            [](const engine::Variant& entry) { return ActionsLoader::getInstance().createAction(entry); });
        // The autoplay player's touches go through the input queue, as in the shell's frame loop.
        director().setFrameInputHandler([] { engine::InputQueue::getInstance().dispatchQueued(); });
        // The switch belongs to the class and not to one battle, so it would stay on for later
        // tests if TearDown did not turn it off.
        GameScene::setDevKeysEnabled(true);
    }
    void TearDown() override {
        // The fixture lets go of the battle first, before the scene and the world it lived in are
        // taken down.
        battle = nullptr;
        engine::InputQueue::getInstance().clear();
        SceneFixture::TearDown();
        GameScene::setDevKeysEnabled(false);
        ComponentsLoader::getInstance().setActionBuilder(nullptr);
        tearDownBattleWorld();
        FileUtilsExtension::getInstance().resetDirectoryIndex();
    }
    // The kinds (prefab names) the waves of the level send.
    static std::set<std::string> kindsNamedBy(const Level& level) {
        // Kinds are collected by "Skin", with the default skin when an entry names none, so that
        // they can be compared with the "Name" of the units on the field.
        std::set<std::string> kinds;
        for (int i = 0; i < level.getWavesCount(); ++i)
            for (const auto& entry : dictionaryGetVector(level.getWaveInfo(i), "ArrayEnemy"))
                kinds.insert(dictionaryGetString(entry.asValueMap(), "Skin", Level::DEFAULT_SKIN));
        return kinds;
    }
    // Looks at the enemies on the field now, so it must run often enough to catch each kind before
    // it is cleared. Seeing a kind again changes nothing, and members without an info component
    // are passed over.
    void collectSpawnedKinds() {
        for (TeamComponent* member : TeamComponent::getMembersOfTeam(GameScene::ENEMIES_TEAM))
            if (auto* info = dynamic_cast<InfoComponent*>(
                    member->getOwner()->getComponent(InfoComponent::COMPONENT_NAME)))
                spawned.insert(info->getValue("Name").asString());
    }

    engine::RefPtr<GameScene> battle;
    // Grows over the whole battle and is compared with the level's kinds at the end.
    std::set<std::string> spawned;
};

}  // namespace

// Each monster kind of the shipped groups walks onto the field and fights without a data error
// (the test fails on any), and clearing the last wave ends the survival battle.
TEST_P(SurvivalRunTest, EveryKindSpawnsAndTheLastWaveEndsTheBattle) {
    // The same number seeds the random draws, the line order and the autoplay player, so a failing
    // run can be started again from its seed.
    seedRandom(GetParam());
    GameScene::setLineOrderSeed(GetParam());
    engine::RefPtr<Level> level = Survival().generateLevel();
    ASSERT_TRUE(level);
    battle = GameScene::create(level.get());
    ASSERT_TRUE(battle);
    // The report and the player are added before the scene is pushed, so both are there from the
    // first frame.
    BattleReport* report = BattleReport::create({});
    battle->addChild(report);
    battle->addChild(AutoplayPlayer::create(static_cast<unsigned long>(GetParam())));
    director().pushScene(battle->wrapToScene());

    float nextClear = CLEAR_EVERY_SECONDS;
    int lastWaveSeen = 0;
    // Runs until the battle ends or the time limit is reached; the assertion on hasEnded below
    // tells the two apart.
    while (!battle->hasEnded() && report->getBattleSeconds() < MAX_BATTLE_SECONDS) {
        frames(1);
        // Done before the key press below, so that monsters which appeared in this frame are
        // recorded before the field is cleared.
        collectSpawnedKinds();
        // There may be no manager to ask, so the highest index seen so far is kept apart from it.
        if (const LevelManager* waves = battle->getLevelManager())
            lastWaveSeen = std::max(lastWaveSeen, waves->getCurrentWaveIndex());
        if (report->getBattleSeconds() >= nextClear) {
            // Adding to the planned time and not to the current one keeps the clearings at 6, 12,
            // 18 seconds and so on, without drift.
            nextClear += CLEAR_EVERY_SECONDS;
            input().dispatchKeyPressed(engine::KeyCode::K);
            input().dispatchKeyReleased(engine::KeyCode::K);
        }
    }
    // Equality works both ways: a kind that did not appear fails, and so does one that no wave
    // names.
    EXPECT_EQ(spawned, kindsNamedBy(*level));
    // Wave indices start at 0, so the last of ten waves would have index 9.
    EXPECT_EQ(lastWaveSeen, level->getWavesCount() - 1);
    ASSERT_TRUE(battle->hasEnded()) << "still fighting after " << report->getBattleSeconds() << " s";
    EXPECT_NE(report->getLastResultLine().find("level=Survival"), std::string::npos);
    EXPECT_NE(report->getLastResultLine().find("result=victory"), std::string::npos)
        << report->getLastResultLine();
    EXPECT_GT(report->getKills(), 100);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SurvivalRunTest, ::testing::Values(1L, 2L, 3L),
                         [](const ::testing::TestParamInfo<long>& info) {
                             // The suffix is "Seed1" and the like, since GoogleTest allows only
                             // letters, digits and underscores in these names.
                             return "Seed" + std::to_string(info.param);
                         });
