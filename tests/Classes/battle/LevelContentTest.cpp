/*
 * Checks that the shipped levels and survival groups build without logged assertions and name
 * prefabs, layouts and pictures found in the directory index. The fixture points the shared file
 * utilities at the game and generated resources, then undoes that after a test, because the paths,
 * index, cache and profile outlive it. Level files go through Level::create, while survival groups
 * are read both as raw value maps and as levels drawn for seeds 1 to 20. Helpers turn the Type and
 * Skin of a spawn entry into a prefab path, which is then looked up or compared.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "app/Random.h"
#include "app/Resources.h"
#include "app/ValueCache.h"
#include "base/Log.h"
#include "battle/BattleField.h"
#include "battle/Level.h"
#include "battle/Survival.h"
#include "platform/FileUtils.h"
#include "progression/Profile.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

// The shipped content with the directory index the build generates.
class LevelContentTest : public testing::Test {
protected:
    void SetUp() override {
        savedSearchPaths_ = files().getSearchPaths();
        files().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/",
                                std::string(WW_BINARY_DIR) + "/generated-resources/"});
        // The index and the value cache are emptied after the paths change, so that content found
        // under the earlier paths does not answer for the shipped files.
        FileUtilsExtension::getInstance().resetDirectoryIndex();
        ValueCache::getInstance().clear();
        Profile::resetForTests();
    }
    void TearDown() override {
        Profile::resetForTests();
        ValueCache::getInstance().clear();
        // The paths go back before the index is reset; the other way round, an index rebuilt in
        // between would still describe the shipped content.
        files().setSearchPaths(savedSearchPaths_);
        FileUtilsExtension::getInstance().resetDirectoryIndex();
    }
    static engine::FileUtils& files() { return engine::FileUtils::getInstance(); }

    static std::vector<std::string> filesIn(const std::string& folder) {
        std::vector<std::string> names;
        // Subfolders appear in the index as maps and are skipped. The names keep their extension,
        // which callers rely on when they join them into paths.
        for (const auto& [name, entry] : FileUtilsExtension::getInstance().getDirectoryContents(folder))
            if (!entry.isMap() && getFileExtension(name) == "plist") names.push_back(name);
        return names;
    }
    static bool isInIndex(const std::string& path) {
        // The path is cut at its last slash: "Levels/1.plist" becomes a search for "1.plist" in
        // "Levels". The path must contain a slash, since without one both halves would be the
        // whole string.
        const std::size_t slash = path.rfind('/');
        return FileUtilsExtension::getInstance()
                   .getDirectoryContents(path.substr(0, slash))
                   .count(path.substr(slash + 1)) != 0;
    }
    // Every spawn entry names a prefab in the index.
    static void expectPrefabsShipped(const VariantList& entries, const std::string& where) {
        for (const auto& entry : entries) {
            // A failed ASSERT leaves just this helper, and the calling test goes on with its next
            // wave. The EXPECT checks below let the remaining entries be examined too, so one run
            // lists several missing prefabs.
            ASSERT_TRUE(entry.isMap()) << where;
            const VariantMap& spawn = entry.asValueMap();
            const std::string type = dictionaryGetString(spawn, "Type", "");
            EXPECT_FALSE(type.empty()) << where;
            const std::string prefab = std::string(Level::UNITS_DIRECTORY) + type + "/" +
                                       dictionaryGetString(spawn, "Skin", Level::DEFAULT_SKIN) +
                                       Level::FILE_EXTENSION;
            EXPECT_TRUE(isInIndex(prefab)) << where << " names " << prefab;
        }
    }

    std::vector<std::string> savedSearchPaths_;
};

}  // namespace

TEST_F(LevelContentTest, EveryLevelBuildsAndNamesShippedPrefabs) {
    const std::vector<std::string> levels = filesIn("Levels");
    // A minimum count keeps the loop from passing without checking anything when the index is
    // empty or the folder is not found. The later tests guard their loops in the same way.
    ASSERT_GE(levels.size(), 3u);
    for (const std::string& file : levels) {
        SCOPED_TRACE(file);
        // A new capture for each level, opened before the level is created, makes the assertion
        // count at the end belong to this level alone.
        engine::ScopedLogCapture log;
        RefPtr<Level> level = Level::create(getFileName(file));
        ASSERT_TRUE(level);
        // The battlefield's layout and the pictures loaded ahead of the battle are shipped.
        const std::string field = level->getBattleFieldName();
        EXPECT_TRUE(isInIndex(std::string(BattleField::LAYOUT_FOLDER) + field + ".layout")) << field;
        const std::vector<std::string> pictures = Resources::getBattleFieldResources(field);
        EXPECT_FALSE(pictures.empty()) << field;
        for (const std::string& picture : pictures) EXPECT_TRUE(isInIndex(picture)) << picture;
        ASSERT_GT(level->getWavesCount(), 0);
        for (int i = 0; i < level->getWavesCount(); ++i) {
            const VariantList& entries = dictionaryGetVector(level->getWaveInfo(i), "ArrayEnemy");
            EXPECT_FALSE(entries.empty()) << "wave " << i;
            expectPrefabsShipped(entries, file + " wave " + std::to_string(i));
        }
        for (const std::string& prefab : level->getLevelEnemiesTypes())
            EXPECT_TRUE(isInIndex(prefab)) << prefab;
        EXPECT_GE(level->getVictoryRewards().size(), 1u);
        // The rewards are not inspected. The call is made so that an assertion logged while they
        // are built is counted by the check below.
        level->getDefeatRewards();
        EXPECT_EQ(log.assertionCount(), 0u);
    }
}

TEST_F(LevelContentTest, EverySurvivalTemplateHasADurationAndShippedPrefabs) {
    const std::vector<std::string> groups = filesIn(Survival::DIRECTORY);
    ASSERT_GE(groups.size(), 2u);
    // Files are opened by number and not by the names found, so the groups must be numbered from 0
    // without a gap: two files are read as 0.plist and 1.plist.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::string path = std::string(Survival::DIRECTORY) + "/" + std::to_string(g) + ".plist";
        SCOPED_TRACE(path);
        const VariantMap file = files().getValueMapFromFile(path);
        ASSERT_TRUE(file.count(Survival::WAVES_KEY));
        std::vector<std::string> lists{Survival::BOSS_WAVES_KEY, Survival::WAVES_KEY};
        // Alternative lists carry a number after the plain key, starting at 1. The search ends at
        // the first number that is absent, so a list placed after a gap would go unchecked.
        for (int n = 1; file.count(Survival::WAVES_KEY + std::to_string(n)); ++n)
            lists.push_back(Survival::WAVES_KEY + std::to_string(n));
        for (const std::string& key : lists) {
            // In effect this skips an absent boss list, which a group may do without; the plain
            // list was asserted above and the numbered ones were just found.
            if (!file.count(key)) continue;
            const VariantList& templates = file.at(key).asValueList();
            EXPECT_FALSE(templates.empty()) << key;
            for (std::size_t i = 0; i < templates.size(); ++i) {
                const std::string where = key + "/" + std::to_string(i);
                ASSERT_TRUE(templates[i].isMap()) << where;
                const VariantMap& waveTemplate = templates[i].asValueMap();
                EXPECT_TRUE(waveTemplate.count(Survival::DURATION_KEY)) << where;
                // This has to be an ASSERT, because at() two lines down throws when the key is
                // absent. A lacking duration does not stop the checks.
                ASSERT_TRUE(waveTemplate.count("ArrayEnemy")) << where;
                expectPrefabsShipped(waveTemplate.at("ArrayEnemy").asValueList(), path + " " + where);
            }
        }
    }
}

TEST_F(LevelContentTest, SurvivalLevelBuildsFromTheShippedTemplates) {
    // Over many draws every alternative list of every group is picked at least once.
    for (long seed = 1; seed <= 20; ++seed) {
        // Seeding before the draw ties the level to its seed, so a failure can be repeated from
        // the number in its message.
        seedRandom(seed);
        engine::ScopedLogCapture log;
        RefPtr<Level> level = Survival().generateLevel();
        ASSERT_TRUE(level);
        EXPECT_EQ(level->getLevelMode(), LevelMode::SURVIVAL);
        EXPECT_GT(level->getWavesCount(), 5);
        EXPECT_EQ(log.assertionCount(), 0u) << "seed " << seed;
    }
}

namespace {

// The prefab of a spawn entry, "Units/<Type>/<Skin>.plist".
std::string prefabOf(const VariantMap& entry) {
    return std::string(Level::UNITS_DIRECTORY) + dictionaryGetString(entry, "Type", "") + "/" +
           dictionaryGetString(entry, "Skin", Level::DEFAULT_SKIN) + Level::FILE_EXTENSION;
}

}  // namespace

// Whatever a run draws, its waves meet every monster and boss of the bestiary and name nothing else.
TEST_F(LevelContentTest, EverySurvivalLevelMeetsTheWholeBestiary) {
    std::set<std::string> bestiary;
    // For the two sets to match, the Type of an entry has to be the folder, "Monsters" or
    // "Bosses", and its Skin the file name without the extension.
    for (const char* folder : {"Monsters", "Bosses"})
        for (const std::string& file : filesIn(std::string(Level::UNITS_DIRECTORY) + folder))
            bestiary.insert(std::string(Level::UNITS_DIRECTORY) + folder + "/" + file);
    ASSERT_GE(bestiary.size(), 10u);
    for (long seed = 1; seed <= 20; ++seed) {
        seedRandom(seed);
        RefPtr<Level> level = Survival().generateLevel();
        ASSERT_TRUE(level);
        std::set<std::string> named;
        for (int i = 0; i < level->getWavesCount(); ++i)
            for (const auto& entry : dictionaryGetVector(level->getWaveInfo(i), "ArrayEnemy"))
                named.insert(prefabOf(entry.asValueMap()));
        // Equality works in both directions: a bestiary file that no wave uses fails, and so does
        // an entry whose prefab is not in the bestiary. Repeated monsters collapse in the set.
        EXPECT_EQ(named, bestiary) << "seed " << seed;
    }
}

// Group after group the waves carry more health (a group entry counted at its mean size), and
// the last group ends in boss waves.
TEST_F(LevelContentTest, SurvivalGroupsGrowStronger) {
    // A prefab without a "Health" section counts as 0 and so lowers the mean of its group instead
    // of stopping the test.
    auto maxHealthOf = [](const VariantMap& entry) {
        const VariantMap prefab = files().getValueMapFromFile(prefabOf(entry));
        const auto health = prefab.find("Health");
        return health == prefab.end() ? 0.0f
                                      : dictionaryGetFloat(health->second.asValueMap(), "MaxHealth", 0);
    };
    auto healthOf = [&](const VariantMap& waveTemplate) {
        float total = 0;
        for (const auto& item : dictionaryGetVector(waveTemplate, "ArrayEnemy")) {
            const VariantMap& entry = item.asValueMap();
            // MaxCount is what marks a group entry. With MinCount 2 and MaxCount 4 it counts as 3
            // monsters; an entry without MaxCount counts as one, whatever its MinCount.
            const float count =
                entry.count("MaxCount")
                    ? (dictionaryGetFloat(entry, "MinCount", 1) + dictionaryGetFloat(entry, "MaxCount")) / 2
                    : 1;
            total += count * maxHealthOf(entry);
        }
        return total;
    };
    const std::size_t groups = filesIn(Survival::DIRECTORY).size();
    ASSERT_GE(groups, 5u);
    float previous = 0;
    // Declared outside the loop because the boss check after it reads the last group's file.
    VariantMap file;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::string path = std::string(Survival::DIRECTORY) + "/" + std::to_string(g) + ".plist";
        file = files().getValueMapFromFile(path);
        float health = 0;
        int templates = 0;
        for (const auto& [key, value] : file) {
            // The prefix match takes in the plain list and its numbered alternatives. The count
            // key is excluded because its value must not be read as a list of templates.
            if (key.rfind(Survival::WAVES_KEY, 0) != 0 || key == Survival::WAVES_COUNT_KEY) continue;
            for (const auto& waveTemplate : value.asValueList()) {
                health += healthOf(waveTemplate.asValueMap());
                ++templates;
            }
        }
        // Also keeps the divisions below from dividing by zero.
        ASSERT_GT(templates, 0) << path;
        // Means are compared, not sums, so a group does not look stronger merely by having more
        // templates: templates of 100 and 300 health give 200. With previous starting at 0, the
        // first group needs some health as well.
        EXPECT_GT(health / static_cast<float>(templates), previous) << path;
        previous = health / static_cast<float>(templates);
    }
    EXPECT_FALSE(dictionaryGetVector(file, Survival::BOSS_WAVES_KEY).empty());
}
