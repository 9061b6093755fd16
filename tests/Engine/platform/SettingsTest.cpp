/*
 * Checks the stores that hold settings: UserDefault, which keeps values in memory until flush
 * writes them to a file, Configuration, which merges property list files, and ShellBridge, which
 * answers queries through a replaceable object. They are reached through getInstance, so each test
 * that changes one has to put it back. For UserDefault the fixture does this by reloading around
 * each test. Calling reload also plays the part of a restart, since it drops what was not flushed.
 */
#include <gtest/gtest.h>

#include "Engine/platform/TempDir.h"
#include "base/Log.h"
#include "platform/Application.h"
#include "platform/Configuration.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

namespace engine {
namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().resetForTests();
        // Must come before reload(), which then looks for the file in this test's empty directory.
        FileUtils::getInstance().setWritablePath(dir.path());
        store.reload();
    }
    void TearDown() override {
        // Drops values the test did not flush, while the writable path still points at this test's
        // directory.
        store.reload();
        FileUtils::getInstance().resetForTests();
    }

    void setEveryKind() {
        store.setBoolForKey("Music", true);
        store.setIntegerForKey("countFreeRefill", 2);
        // Values that suffer easily on the way through text: 0.1f has no exact binary form, the
        // double below has many digits, and the string contains characters XML must escape.
        store.setFloatForKey("Coins", 0.1f);
        store.setDoubleForKey("FirstLaunchTime", 1700000000.123456789);
        store.setStringForKey("LastSelectedHero", "Gnome & <Co>");
    }
    // Each default differs from the stored value, so a lookup that fell back to it would be
    // noticed.
    void expectEveryKind() {
        EXPECT_TRUE(store.getBoolForKey("Music", false));
        EXPECT_EQ(store.getIntegerForKey("countFreeRefill", 0), 2);
        EXPECT_EQ(store.getFloatForKey("Coins", 0), 0.1f);
        EXPECT_EQ(store.getDoubleForKey("FirstLaunchTime", 0), 1700000000.123456789);
        EXPECT_EQ(store.getStringForKey("LastSelectedHero", ""), "Gnome & <Co>");
    }

    UserDefault& store = UserDefault::getInstance();
    testing::TempDir dir;
};

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefault) {
    EXPECT_TRUE(store.getBoolForKey("Music", true));
    EXPECT_EQ(store.getIntegerForKey("countFreeRefill", 7), 7);
    EXPECT_EQ(store.getFloatForKey("Coins", 1.5f), 1.5f);
    EXPECT_EQ(store.getDoubleForKey("FirstLaunchTime", 2.0), 2.0);
    EXPECT_EQ(store.getStringForKey("LastSelectedHero", "Witcher"), "Witcher");
    // Asking with a default must not store that default: Music was queried above and is still
    // absent.
    EXPECT_FALSE(store.hasKey("Music"));
}

TEST_F(UserDefaultTest, FlushedValuesSurviveAReload) {
    setEveryKind();
    ASSERT_TRUE(store.flush());
    store.reload();
    expectEveryKind();
    EXPECT_TRUE(FileUtils::getInstance().isFileExist(dir / UserDefault::FILE_NAME));
}

// The value 1 reaches the file and 2 only memory, so the reload brings back 1.
TEST_F(UserDefaultTest, UnflushedChangesAreLostLikeAfterACrash) {
    store.setIntegerForKey("Keys", 1);
    store.flush();
    store.setIntegerForKey("Keys", 2);
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("Keys", 0), 1);
}

// The key is removed before the first flush, so the written file must not contain it either.
TEST_F(UserDefaultTest, DeletedKeyGoesBackToTheDefault) {
    store.setStringForKey("LastSelectedHero", "Wizard");
    store.deleteValueForKey("LastSelectedHero");
    store.flush();
    store.reload();
    EXPECT_EQ(store.getStringForKey("LastSelectedHero", "Witcher"), "Witcher");
}

// Conversion happens on reading: the text "12" answers as the number 12, and the number 3 as the
// text "3".
TEST_F(UserDefaultTest, StoredValuesConvertBetweenKinds) {
    store.setStringForKey("Gems", "12");
    EXPECT_EQ(store.getIntegerForKey("Gems"), 12);
    store.setIntegerForKey("Count", 3);
    EXPECT_EQ(store.getStringForKey("Count"), "3");
}

TEST_F(UserDefaultTest, DamagedFileIsRecoveredFromBackup) {
    setEveryKind();
    store.flush();
    store.setIntegerForKey("Later", 1);
    store.flush();  // the first version is now the backup
    // Damages the current file only. The backup still holds the five values from the first flush.
    dir.write(UserDefault::FILE_NAME, "<plist><dict><key>Mus");

    ScopedLogCapture log;
    store.reload();
    expectEveryKind();
    // Later was written by the second flush alone, so going back to the backup loses it.
    EXPECT_FALSE(store.hasKey("Later"));
    EXPECT_FALSE(log.records().empty());
}

TEST(Configuration, MergesConfigFilesAndAnswersDefaults) {
    testing::TempDir dir;
    FileUtils& files = FileUtils::getInstance();
    files.resetForTests();
    files.setSearchPaths({dir.path()});
    Configuration& config = Configuration::getInstance();
    config.clear();

    // Two layouts are accepted: this file keeps its values under "data" beside a "metadata" entry,
    // while override.plist has them directly at the root.
    files.writeValueMapToFile({{"metadata", VariantMap{{"format", 1}}},
                               {"data", VariantMap{{"engine.fps", 60}, {"engine.name", "ww"}}}},
                              dir / "config.plist");
    files.writeValueMapToFile({{"engine.fps", 30}}, dir / "override.plist");

    EXPECT_TRUE(config.loadConfigFile("config.plist"));
    EXPECT_TRUE(config.loadConfigFile("override.plist"));
    // Files merge in the order they are loaded: 30 replaces 60, and engine.name, which the second
    // file does not mention, stays.
    EXPECT_EQ(config.getValue("engine.fps").asInt(), 30);
    EXPECT_EQ(config.getValue("engine.name").asString(), "ww");
    EXPECT_EQ(config.getValue("absent", Variant(5)).asInt(), 5);

    ScopedLogCapture log;
    EXPECT_FALSE(config.loadConfigFile("missing.plist"));
    EXPECT_FALSE(log.records().empty());
    // A failed load leaves the values already merged untouched.
    EXPECT_EQ(config.getValue("engine.fps").asInt(), 30);

    // This test has no fixture, so it cleans up both shared objects itself. It uses only EXPECT
    // checks, which do not return early, so these lines are reached after a failed check too.
    config.clear();
    files.resetForTests();
}

TEST(ShellBridge, AnswersEmptyUntilTheShellInstallsItsOwn) {
    EXPECT_EQ(ShellBridge::getInstance().getMetaDataValue("resources_screen_size"), "");

    struct FakeShell : ShellBridge {
        std::string getMetaDataValue(const std::string& key) override {
            return key == "resources_screen_size" ? "xlarge" : "";
        }
    } shell;
    ShellBridge::setInstance(&shell);
    EXPECT_EQ(ShellBridge::getInstance().getMetaDataValue("resources_screen_size"), "xlarge");
    // Must run before shell goes out of scope, as the bridge was given its address. Passing null
    // brings back the default object with its empty answers.
    ShellBridge::setInstance(nullptr);
    EXPECT_EQ(ShellBridge::getInstance().getMetaDataValue("resources_screen_size"), "");
}

}  // namespace
}  // namespace engine
