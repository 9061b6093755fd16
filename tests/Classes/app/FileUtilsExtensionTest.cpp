/*
 * Tests folder lookups in a prepared directory index, writing and reading dictionaries on disk,
 * and the cache of parsed values. The index tests replace the shared index with a small one and
 * put it back afterwards. The file and cache tests work on the shared instances directly, so they
 * use keys of their own and remove them at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/FileUtilsExtension.h"
#include "app/ValueCache.h"
#include "base/Log.h"

using namespace ww;
using engine::VariantList;
using engine::VariantMap;

namespace {

// A small index: two roots for this device and one for another.
class DirectoryIndexTest : public testing::Test {
protected:
    void SetUp() override {
        // In each root a nested map is a folder and a value of true is a file, so Bosses is a
        // folder inside Units and config.plist a file at the top.
        VariantMap index{
            {"GameResources", VariantMap{{"Units", VariantMap{{"Goblin.plist", true},
                                                              {"Bosses", VariantMap{{"Troll.plist", true}}},
                                                              {"Empty", VariantMap{}}}},
                                         {"config.plist", true}}},
            {"GameResources-Android",
             VariantMap{{"Survival", VariantMap{{"0.plist", true}, {"1.plist", true}}}}},
            {"Other", VariantMap{{"Levels", VariantMap{{"1.plist", true}}}}},
        };
        // A root is kept when a search path names it. Here that holds for GameResources-Android
        // and GameResources, while Other is dropped with its Levels folder.
        files().setDirectoryIndex(index, {"/app/GameResources-Android/", "/app/GameResources/"});
    }
    void TearDown() override { files().resetDirectoryIndex(); }
    static FileUtilsExtension& files() { return FileUtilsExtension::getInstance(); }
};

}  // namespace

TEST_F(DirectoryIndexTest, ListsFoldersOfKeptRoots) {
    // Counts direct entries, both files and folders: Goblin.plist, Bosses and Empty make 3, and
    // Troll.plist one level down is not included.
    EXPECT_EQ(files().getDirectoryContents("Units").size(), 3u);
    EXPECT_EQ(files().getDirectoryContents("Units/Bosses/").size(), 1u);
    EXPECT_EQ(files().getDirectoryContents("Survival").size(), 2u);
    EXPECT_TRUE(files().isDirectoryExists("Units/Bosses"));
}

TEST_F(DirectoryIndexTest, UnknownEmptyOrFileGivesNothing) {
    // Asking for a folder that is not there is a normal question and must not raise a report.
    engine::ScopedLogCapture log;
    for (const char* folder :
         {"Units/Empty", "Units/Goblin.plist", "Units/Absent", "config.plist", "", "Levels"})
        EXPECT_FALSE(files().isDirectoryExists(folder)) << folder;  // "Levels" lives in a dropped root
    EXPECT_EQ(log.assertionCount(), 0u);
}

TEST_F(DirectoryIndexTest, RootMustBeAWholeSearchPathComponent) {
    VariantMap index{{"GameResources", VariantMap{{"Units", VariantMap{{"a", true}}}}}};
    // GameResources is the beginning of GameResources-Android, so a plain substring match would
    // wrongly keep this root.
    files().setDirectoryIndex(index, {"/app/GameResources-Android/"});
    EXPECT_FALSE(files().isDirectoryExists("Units"));
}

TEST(FileUtilsExtension, WritesAndReadsBackDictionariesAndCachesReads) {
    const std::string dir = testing::TempDir() + "ww_gamedata_files/";
    // Clears what an aborted run may have left. It also means that the Profiles folder is missing,
    // so the write below has to create it.
    std::filesystem::remove_all(dir);
    const std::string path = dir + "Profiles/Settings.plist";
    auto& files = FileUtilsExtension::getInstance();

    ASSERT_TRUE(files.writeToFile(VariantMap{{"Music", true}, {"Level", 3}}, path));
    EXPECT_EQ(files.getValueMapFromFile(path).at("Level").asInt(), 3);

    EXPECT_EQ(files.getCachedValueMapFromFile(path).at("Level").asInt(), 3);
    // The file now says 4 while the cache still holds 3, which lets the next read show where its
    // value comes from.
    ASSERT_TRUE(files.writeToFile(VariantMap{{"Level", 4}}, path));
    // Parsed once per run: the cached dictionary wins over the file.
    EXPECT_EQ(files.getCachedValueMapFromFile(path).at("Level").asInt(), 3);
    EXPECT_TRUE(ValueCache::getInstance().containsValue(path));
    // The cache outlives the test, so the entry is taken out along with the file it came from.
    ValueCache::getInstance().removeCachedValue(path);
    std::filesystem::remove_all(dir);
}

TEST(ValueCache, AddReplaceRemove) {
    auto& cache = ValueCache::getInstance();
    const std::string key = "test/ValueCache/key";
    cache.addValueMap(key, VariantMap{{"A", 1}});
    // Uses the same key as the map above: the list must replace it, giving a size of 2 instead of
    // the map's 1.
    cache.addValueVector(key, VariantList{1, 2});
    EXPECT_EQ(cache.getCachedValue(key).asValueList().size(), 2u);
    cache.removeCachedValue(key);
    EXPECT_FALSE(cache.containsValue(key));

    engine::ScopedLogCapture log;
    // A missing key gives a null value and one report, so callers that are unsure should ask
    // containsValue first.
    EXPECT_TRUE(cache.getCachedValue(key).isNull());
    EXPECT_EQ(log.assertionCount(), 1u);
}
