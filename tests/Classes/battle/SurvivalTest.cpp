#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../progression/ProfileTestFixture.h"
#include "app/Collections.h"
#include "app/Random.h"
#include "base/Log.h"
#include "battle/Level.h"
#include "battle/Survival.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Survival groups written into the test's data folder and listed in its directory index.
class SurvivalTest : public ww::testing::ProfileTest {
protected:
    static VariantMap waveTemplate(float duration, const std::string& type = "Monsters/Zombie") {
        return {{"Duration", duration}, {"ArrayEnemy", VariantList{VariantMap{{"Type", type}}}}};
    }
    static VariantList templates(int count) {
        VariantList list;
        for (int i = 0; i < count; ++i) list.emplace_back(waveTemplate(static_cast<float>(10 + i)));
        return list;
    }
    // Writes the group files and lists exactly them in the "Survival" folder.
    void writeGroups(const std::vector<VariantMap>& groups) {
        VariantMap folder;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const std::string name = std::to_string(g) + ".plist";
            writeData("Survival/" + name, groups[g]);
            folder[name] = true;
        }
        FileUtilsExtension::getInstance().setDirectoryIndex(
            VariantMap{{"res", VariantMap{{"Survival", folder}}}},
            engine::FileUtils::getInstance().getSearchPaths());
    }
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

TEST_F(SurvivalTest, EachWaveWaitsTheDurationOfTheOneBefore) {
    Survival survival;
    EXPECT_FLOAT_EQ(dictionaryGetFloat(survival.makeWave(waveTemplate(20)), "Delay"), 0);
    EXPECT_FLOAT_EQ(dictionaryGetFloat(survival.makeWave(waveTemplate(30)), "Delay"), 20);
    VariantMap third = survival.makeWave(waveTemplate(40, "Monsters/Ghoul"));
    EXPECT_FLOAT_EQ(dictionaryGetFloat(third, "Delay"), 30);
    EXPECT_EQ(third.at("ArrayEnemy"), waveTemplate(40, "Monsters/Ghoul").at("ArrayEnemy"));
    EXPECT_FLOAT_EQ(survival.getNextWaveDelay(), 40);
}

TEST_F(SurvivalTest, DelaysRunOnAcrossGroupsAndBossWavesComeLast) {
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
    std::set<std::vector<std::string>> orders;
    for (long seed = 1; seed <= 20; ++seed) {
        seedRandom(seed);
        const VariantList waves = Survival().generateWavesGroup(0, "Survival/0.plist");
        const std::vector<std::string> drawn = names(waves);
        ASSERT_EQ(drawn.size(), 5u) << "seed " << seed;  // 5 out of 7
        EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 5u) << "seed " << seed;
        orders.insert(drawn);
    }
    EXPECT_GT(orders.size(), 10u);  // the draws differ between seeds
}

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
        ValueCache::getInstance().clear();
    }
}

TEST_F(SurvivalTest, PicksOneAlternativeListUpToTheFirstGap) {
    writeGroups({{{"Waves", templates(2)},
                  {"Waves1", templates(3)},
                  {"Waves3", templates(4)},  // after the missing "Waves2": never taken
                  {"WavesCount", 2}}});
    std::set<std::string> keys;
    for (long seed = 1; seed <= 40; ++seed) {
        seedRandom(seed);
        for (const std::string& name : names(Survival().generateWavesGroup(0, "Survival/0.plist")))
            keys.insert(name.substr(2, name.rfind('/') - 2));
    }
    EXPECT_EQ(keys, (std::set<std::string>{"Waves", "Waves1"}));
}

TEST_F(SurvivalTest, GroupWithoutTemplatesIsSkippedAndReported) {
    writeGroups({{{"Waves", VariantList{}}, {"BossWaves", VariantList{waveTemplate(5)}}},
                 {{"Bosses", VariantList{}}},
                 {{"Waves", VariantList{waveTemplate(7)}}, {"WavesCount", 1}}});
    engine::ScopedLogCapture log;
    RefPtr<Level> level = Survival().generateLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(names(level->getWaves()), (std::vector<std::string>{"0/BossWaves/0", "2/Waves/0"}));
    EXPECT_EQ(log.assertionCount(), 2u);
}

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

    profile().setValueForKey(VariantList{}, "OpenedFields");
    engine::ScopedLogCapture log;
    level = Survival().generateLevel();
    EXPECT_EQ(level->getBattleFieldName(), "Cave");
    EXPECT_EQ(log.assertionCount(), 1u);
}
