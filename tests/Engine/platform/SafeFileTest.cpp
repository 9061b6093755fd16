/*
 * Checks that a saved property list survives interrupted writes and damaged files. Saving goes
 * through FileUtils, which leaves up to three files side by side: the current one, a backup of the
 * version before it, and a temporary file while writing. Reading with readPlistWithBackup falls
 * back to the backup and reports what happened in its status. Tests build such states by saving
 * twice, by stopping a write at a crash point or by overwriting files directly, and then check
 * both what is read and what remains on disk.
 */
#include <gtest/gtest.h>

#include "Engine/platform/TempDir.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/Plist.h"
#include "platform/SafeFile.h"
#include "support/TestNames.h"

namespace engine {
namespace {

// A saved file in the writable directory, as the profile keeps them.
class SafeSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.resetForTests();
        files.setWritablePath(dir.path());
    }
    void TearDown() override {
        // The crash point is held outside the fixture, so one left set by a test that stopped
        // early would make saves in later tests fail.
        setSafeWriteCrashPointForTests(SafeWriteCrashPoint::None);
        files.resetForTests();
    }

    bool save(const VariantMap& content) { return files.writeValueMapToFile(content, path); }
    VariantMap load() { return files.getValueMapFromFile(path); }

    FileUtils& files = FileUtils::getInstance();
    testing::TempDir dir;
    // Built from dir, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    const std::string path = dir / "Scenario.plist";
    // The two versions differ in Coins and in Level_2, so a check can tell which of them was read.
    const VariantMap oldContent{{"Level_1", true}, {"Coins", 120}};
    const VariantMap newContent{{"Level_1", true}, {"Level_2", true}, {"Coins", 80}};
};

TEST_F(SafeSaveTest, EachWriteKeepsThePreviousVersionAsBackup) {
    ASSERT_TRUE(save(oldContent));
    ASSERT_TRUE(save(newContent));
    EXPECT_EQ(load(), newContent);
    // Parsed directly from the backup's bytes, so no recovery step can stand in for a wrong
    // backup.
    EXPECT_EQ(parsePlistDictionary(testing::TempDir::read(backupPathFor(path))), oldContent);
    EXPECT_FALSE(files.isFileExist(temporaryPathFor(path)));
}

class SafeSaveCrash : public SafeSaveTest, public ::testing::WithParamInterface<SafeWriteCrashPoint> {};

// Runs once for each crash point. The failed save must leave the current file alone, whether the
// temporary file was cut short or was complete but not yet renamed.
TEST_P(SafeSaveCrash, OldContentSurvivesACrashMidWrite) {
    ASSERT_TRUE(save(oldContent));
    setSafeWriteCrashPointForTests(GetParam());
    EXPECT_FALSE(save(newContent));
    // Cleared before loading, to stand for the restarted program.
    setSafeWriteCrashPointForTests(SafeWriteCrashPoint::None);

    EXPECT_TRUE(files.isFileExist(temporaryPathFor(path)));  // left behind by the "crash"
    EXPECT_EQ(load(), oldContent);
    // The next save after restart goes through normally.
    ASSERT_TRUE(save(newContent));
    EXPECT_EQ(load(), newContent);
}

INSTANTIATE_TEST_SUITE_P(CrashPoints, SafeSaveCrash,
                         ::testing::Values(SafeWriteCrashPoint::DuringTemporaryWrite,
                                           SafeWriteCrashPoint::BeforeRename),
                         [](const auto& info) {
                             // Whatever is not BeforeRename gets the other name, so a further
                             // crash point needs its own branch here, or two tests would share a
                             // name.
                             return std::string(info.param == SafeWriteCrashPoint::BeforeRename
                                                    ? "BeforeRename"
                                                    : "DuringTemporaryWrite");
                         });

TEST_F(SafeSaveTest, TruncatedTemporaryFileFromAnEarlierRunIsIgnored) {
    ASSERT_TRUE(save(oldContent));
    std::string half = writePlist(Variant(newContent));
    dir.write("Scenario.plist.tmp", half.substr(0, half.size() / 2));

    // The status is Ok and not RecoveredFromBackup: the leftover temporary file plays no part in
    // reading.
    EXPECT_EQ(readPlistWithBackup(path).status, PlistReadStatus::Ok);
    EXPECT_EQ(load(), oldContent);
}

TEST_F(SafeSaveTest, DamagedFileIsReadFromItsBackup) {
    ASSERT_TRUE(save(oldContent));
    ASSERT_TRUE(save(newContent));
    // At this point the backup holds oldContent. The text breaks off inside a key, so the current
    // file cannot be parsed.
    dir.write("Scenario.plist", "<plist><dict><key>Lev");

    ScopedLogCapture log;
    BackedUpPlist read = readPlistWithBackup(path);
    EXPECT_EQ(read.status, PlistReadStatus::RecoveredFromBackup);
    EXPECT_EQ(read.value, Variant(oldContent));
    EXPECT_TRUE(log.contains("backup"));
    // The damaged file went aside, so the next save cannot turn the good backup into it.
    EXPECT_TRUE(files.isFileExist(read.movedAsidePath));
    ASSERT_TRUE(save(newContent));
    // The damaged file is gone from path when this save runs, so there is no current version to
    // become the backup and oldContent stays there.
    EXPECT_EQ(parsePlistDictionary(testing::TempDir::read(backupPathFor(path))), oldContent);
}

TEST_F(SafeSaveTest, MissingFileWithABackupIsRecovered) {
    ASSERT_TRUE(save(oldContent));
    ASSERT_TRUE(save(newContent));
    // Only the backup is left, which must count as a loss to recover from and not as a first
    // start.
    files.removeFile(path);
    ScopedLogCapture log;
    EXPECT_EQ(readPlistWithBackup(path).status, PlistReadStatus::RecoveredFromBackup);
    EXPECT_EQ(load(), oldContent);
    EXPECT_TRUE(log.contains("Scenario.plist is missing: read its backup"));
}

TEST_F(SafeSaveTest, BothDamagedAreMovedAsideNotOverwritten) {
    // A fixed clock makes the suffix of files moved aside predictable: here it is
    // .damaged-1700000123.
    ManualClock clock(1'700'000'123.0);
    ScopedClock scoped(clock);
    dir.write("Scenario.plist", "garbage main");
    dir.write("Scenario.plist.bak", "garbage backup");

    ScopedLogCapture log;
    BackedUpPlist read = readPlistWithBackup(path);
    EXPECT_EQ(read.status, PlistReadStatus::Damaged);
    EXPECT_TRUE(read.value.isNull());
    EXPECT_EQ(read.movedAsidePath, path + ".damaged-1700000123");
    EXPECT_EQ(testing::TempDir::read(read.movedAsidePath), "garbage main");
    EXPECT_FALSE(files.isFileExist(path));
    EXPECT_FALSE(log.records().empty());

    // Starting empty and saving keeps both damaged versions for inspection.
    ASSERT_TRUE(save(newContent));
    EXPECT_EQ(load(), newContent);
    // The save found no current file at path, so the damaged backup was not replaced.
    EXPECT_EQ(testing::TempDir::read(backupPathFor(path)), "garbage backup");
    EXPECT_EQ(testing::TempDir::read(read.movedAsidePath), "garbage main");

    // A second damage in the same second does not replace the first one set aside.
    dir.write("Scenario.plist", "garbage again");
    // Without this, the backup would still be there and this second read would involve two damaged
    // files instead of one.
    files.removeFile(backupPathFor(path));
    BackedUpPlist again = readPlistWithBackup(path);
    EXPECT_EQ(again.status, PlistReadStatus::Damaged);
    // The clock has not moved, so the time alone would give the name already taken; a different
    // one must be chosen.
    EXPECT_NE(again.movedAsidePath, read.movedAsidePath);
    EXPECT_EQ(testing::TempDir::read(read.movedAsidePath), "garbage main");
}

TEST_F(SafeSaveTest, BothDamagedKeepTheDamagedBackupThroughLaterSaves) {
    ManualClock clock(1'700'000'123.0);
    ScopedClock scoped(clock);
    dir.write("Scenario.plist", "garbage main");
    dir.write("Scenario.plist.bak", "garbage backup");
    ScopedLogCapture log;
    ASSERT_EQ(readPlistWithBackup(path).status, PlistReadStatus::Damaged);

    // The second save turns the first one into the backup.
    ASSERT_TRUE(save(oldContent));
    ASSERT_TRUE(save(newContent));
    EXPECT_EQ(parsePlistDictionary(testing::TempDir::read(backupPathFor(path))), oldContent);
    EXPECT_EQ(testing::TempDir::read(backupPathFor(path) + ".damaged-1700000123"), "garbage backup");
    EXPECT_TRUE(log.contains(backupPathFor(path) + ".damaged-1700000123"));
}

// With neither file present the status is Missing. Assertion lines are ruled out, since this is
// the normal state before the first save.
TEST_F(SafeSaveTest, NothingSavedYetIsMissingWithoutError) {
    ScopedLogCapture log;
    EXPECT_EQ(readPlistWithBackup(path).status, PlistReadStatus::Missing);
    EXPECT_EQ(log.assertionCount(), 0u);
}

}  // namespace
}  // namespace engine
