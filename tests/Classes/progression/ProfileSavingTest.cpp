/*
 * Checks that saved progress survives damaged files and interrupted writes. The tests change a
 * profile, spoil its files or arm a simulated crash, then relaunch and look at both the loaded
 * state and the files on disk. The first group covers single files with their backups; the second
 * covers saveTogether, where several files must change as one. Crash switches are global, so they
 * are cleared before the relaunch that has to recover.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ProfileTestFixture.h"
#include "base/Log.h"
#include "progression/Inventory.h"

using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace ww::testing {
namespace {

namespace fs = std::filesystem;

class ProfileRecoveryTest : public ProfileTest {
protected:
    // The text stops inside an open key, so the file exists but cannot be parsed.
    void damage(const std::string& file) { dir_.write("Profiles/Default3/" + file, "<plist><dict><key>"); }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; each match adds 1.
    int damagedCopies(const std::string& file) {
        int count = 0;
        for (const std::string& name : profileFiles()) count += name.rfind(file + ".damaged-", 0) == 0;
        return count;
    }
};

TEST_F(ProfileRecoveryTest, DamagedScenarioIsReadFromItsBackupAndKeptAside) {
    // Each rewrite keeps the previous file as the backup, so damage to the main file costs just
    // the latest change, level "2".
    profile().setLevelCompleted("1");
    profile().setLevelCompleted("2");  // the backup now holds the chapter marker and "1"
    damage("Scenario.plist");

    engine::ScopedLogCapture log;
    Profile& p = relaunch();
    EXPECT_TRUE(log.contains("Scenario.plist is damaged: read its backup"));
    EXPECT_TRUE(p.isLevelCompleted("1"));
    EXPECT_TRUE(p.isChapterUnlocked(1));
    EXPECT_EQ(damagedCopies("Scenario.plist"), 1);
    // Put back whole, so the next save keeps the recovered content as its backup.
    EXPECT_EQ(readSaved("Scenario.plist"), (VariantMap{{"UChapter_1", 1}, {"1", 1}}));
    // The recovered markers are UChapter_1 and "1"; level "3" brings the count to 3.
    p.setLevelCompleted("3");
    EXPECT_EQ(relaunch().getCompletedLevelsCount(), 3);
}

// With no readable copy left, the score falls back to the default given by the caller, and the
// first-launch content, the opened "Cave", is written again.
TEST_F(ProfileRecoveryTest, FileAndBackupBothDamagedStartThatPieceEmpty) {
    profile().setValueForKey(7, "DecisionScore");
    damage("Settings.plist");
    damage("Settings.plist.bak");

    engine::ScopedLogCapture log;
    Profile& p = relaunch();
    EXPECT_TRUE(log.contains("Settings.plist and its backup are damaged"));
    EXPECT_EQ(p.getValueForKey("DecisionScore", 0).asInt(), 0);
    EXPECT_EQ(damagedCopies("Settings.plist"), 1);
    EXPECT_TRUE(p.isChapterUnlocked(1));  // other pieces are untouched
    EXPECT_EQ(readSaved("Settings.plist").at("OpenedFields"), Variant(VariantList{"Cave"}));
}

// The write stops while the temporary file is being filled, so Scenario.plist still holds level
// "1". The leftover must not be taken for a damaged save, nor block the next write.
TEST_F(ProfileRecoveryTest, TruncatedTemporaryFileFromACrashLeavesTheOldFile) {
    profile().setLevelCompleted("1");
    engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::DuringTemporaryWrite);
    profile().setLevelCompleted("2");
    engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::None);
    ASSERT_TRUE(fs::exists(profilePath("Scenario.plist.tmp")));

    Profile& p = relaunch();
    EXPECT_TRUE(p.isLevelCompleted("1"));
    EXPECT_FALSE(p.isLevelCompleted("2"));
    EXPECT_EQ(damagedCopies("Scenario.plist"), 0);
    p.setLevelCompleted("3");
    EXPECT_TRUE(relaunch().isLevelCompleted("3"));
}

TEST_F(ProfileRecoveryTest, ProfileFolderIsCreatedBeforeTheFirstWrite) {
    fs::remove_all(dir_ / "Profiles");
    Profile::loadOrCreateProfile("Fresh");
    EXPECT_TRUE(fs::is_directory(dir_ / "Profiles/Fresh"));
    EXPECT_TRUE(fs::exists(dir_ / "Profiles/Fresh/Scenario.plist"));
}

// Equipping moves an item from the inventory file to the hero file: the two writes are grouped.
class GroupedSaveTest : public ProfileTest {
protected:
    static constexpr const char* SWORD = "Items/Sword.plist";

    void SetUp() override {
        ProfileTest::SetUp();
        writeData(SWORD, {{"Class", "Equip"}, {"Name", "Sword"}, {"Slot", "Weapon"}});
    }

    // A new player who holds one sword.
    void startWithSword() {
        // The live profile is dropped before its folder is deleted. Otherwise profile() would
        // return the old object, still holding the outcome of the previous case.
        Profile::resetForTests();
        fs::remove_all(dir_ / "Profiles");
        profile().getInventory()->addItems(VariantList{SWORD});
    }

    // updateHero replaces the whole Equipment value, so the hero ends with a single Weapon slot
    // that refers to the sword by its path.
    void equipSword() {
        Profile& p = profile();
        p.saveTogether([&p] {
            p.getInventory()->removeItem(p.getInventory()->getFirstItem("Sword"));
            VariantMap slot{{"Name", "Weapon"}, {"Item", SWORD}};
            p.updateHero("Witcher", "Equipment", VariantMap{{"Slots", VariantList{slot}}});
        });
    }

    // A hero without Equipment holds nothing. Equipment without a Slots key would throw here, so
    // callers need a hero whose Equipment has one.
    static bool heroHoldsSword(Profile& p) {
        const VariantMap hero = p.getHero("Witcher");
        if (!hero.count("Equipment")) return false;
        for (const Variant& slot : hero.at("Equipment").asValueMap().at("Slots").asValueList())
            if (slot.asValueMap().count("Item") && slot.asValueMap().at("Item") == Variant(SWORD))
                return true;
        return false;
    }
};

// The group first goes to a pending file. Once that is complete, the next launch can finish the
// move, whether 0 or 1 of the real files were written, so the sword ends on the hero. If the
// pending file itself is cut short, the move never happened and the sword stays in the inventory.
TEST_F(GroupedSaveTest, CrashAtAnyPointKeepsExactlyOneSword) {
    struct Case {
        const char* name;
        std::function<void()> crash;
        bool equipped;              // where the sword is after the next launch
        const char* reportedError;  // what the save reports, if anything
    };
    const Case cases[] = {
        {"no crash", [] {}, true, nullptr},
        {"pending saves half written",
         [] { engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::DuringTemporaryWrite); },
         false, "could not write the pending saves; writing the files one by one"},
        {"before any file", [] { ProfileStorage::setCrashAfterGroupWritesForTests(0); }, true, nullptr},
        {"between inventory and hero", [] { ProfileStorage::setCrashAfterGroupWritesForTests(1); }, true,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting state has to be saved before the crash is armed, or its own writes would
        // hit the crash.
        startWithSword();
        c.crash();
        {
            // The capture spans just the equip step, so messages from the setup or the relaunch do
            // not affect the checks.
            engine::ScopedLogCapture log;
            equipSword();
            if (c.reportedError) {
                EXPECT_TRUE(log.contains(c.reportedError));
            } else {
                EXPECT_EQ(log.assertionCount(), 0u);
            }
        }
        // Both switches are cleared before the relaunch, whose recovery may need to write files;
        // -1 turns the group crash off.
        engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::None);
        ProfileStorage::setCrashAfterGroupWritesForTests(-1);

        Profile& p = relaunch();
        // A sum of 0 would mean a lost sword and 2 a duplicated one. When the hero has it,
        // getFirstItem finds nothing and the count is expected to be 0.
        const int inInventory = p.getInventory()->getSameItemsCount(p.getInventory()->getFirstItem("Sword"));
        EXPECT_EQ(inInventory + (heroHoldsSword(p) ? 1 : 0), 1);
        EXPECT_EQ(heroHoldsSword(p), c.equipped);
        // Pending saves left behind could be applied again at a later launch, over newer progress.
        EXPECT_FALSE(fs::exists(profilePath(ProfileStorage::PENDING_SAVES_FILE)));
        EXPECT_FALSE(fs::exists(profilePath(std::string(ProfileStorage::PENDING_SAVES_FILE) + ".bak")));
    }
}

// The second update must build on the first, which is not in the hero file yet. Starting from the
// old file would lose "Info".
TEST_F(GroupedSaveTest, ReadsInsideAGroupSeeItsOwnWrites) {
    Profile& p = profile();
    p.saveTogether([&p] {
        p.updateHero("Witcher", "Info", VariantMap{{"Name", "A"}});
        p.updateHero("Witcher", "Skills", VariantMap{{"Skills", VariantList{}}});
        p.unlockHero("Knight");
        EXPECT_TRUE(p.isHeroUnlocked("Knight"));
    });
    const VariantMap saved = readSaved("Witcher.plist");
    EXPECT_TRUE(saved.count("Info"));
    EXPECT_TRUE(saved.count("Skills"));
}

}  // namespace
}  // namespace ww::testing
