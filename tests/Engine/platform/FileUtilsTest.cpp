/*
 * Checks how FileUtils turns a file name into a full path, finds directories, reads files, stores
 * property lists and picks the writable directory. The tests share the one FileUtils instance, so
 * their fixtures reset it before and after each test and point its resource root at a fresh
 * TempDir. A typical test writes small files there, sets the search paths and compares the answers
 * with paths built from the same directory. The last fixture also saves and restores two
 * environment variables, because these outlive a single test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/platform/TempDir.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes before the two paths are set, so that nothing kept from an earlier test in
        // this process mixes with them.
        files.resetForTests();
        files.setDefaultResourceRootPath(dir.path());
        files.setWritablePath(dir / "writable");
    }
    void TearDown() override { files.resetForTests(); }

    FileUtils& files = FileUtils::getInstance();
    // gtest builds a new fixture object for each test, so each one starts with its own directory,
    // and it is destroyed only after TearDown has run.
    testing::TempDir dir;
};

struct LookupCase {
    const char* name;
    std::vector<std::string> present;  // files that exist, relative to the temp dir
    std::string expected;              // "" when the lookup must fail
};

// Joins the shared fixture with gtest's parameter interface, which is what TEST_P needs when the
// fixture does not derive from TestWithParam.
class FileUtilsLookup : public FileUtilsTest, public ::testing::WithParamInterface<LookupCase> {};

// The resolution folder goes between the file's own folder and its name:
// LayoutImages/Support/resources-large/arrow.png. Both places are tried under A before B is looked
// at.
TEST_P(FileUtilsLookup, FollowsSearchPathThenResolutionFolderOrder) {
    for (const std::string& file : GetParam().present) dir.write(file, "x");
    files.setSearchPaths({"A", "B"});
    files.setSearchResolutionsOrder({"resources-large"});

    // A failed lookup must stay an empty string; joining "" to the temp dir would give a path that
    // is not empty.
    std::string expected = GetParam().expected.empty() ? "" : dir / GetParam().expected;
    EXPECT_EQ(files.fullPathForFilename("LayoutImages/Support/arrow.png"), expected);
    EXPECT_EQ(files.isFileExist("LayoutImages/Support/arrow.png"), !expected.empty());
}

// In the second case A holds only the plain file and B the resources-large one, and A's plain file
// wins: search path order outranks the resolution folder. The name of each case becomes part of
// the test name, so it must be unique and use characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    LookupCases, FileUtilsLookup,
    ::testing::Values(
        LookupCase{"ResolutionFolderBeforePlain",
                   {"A/LayoutImages/Support/arrow.png", "A/LayoutImages/Support/resources-large/arrow.png"},
                   "A/LayoutImages/Support/resources-large/arrow.png"},
        LookupCase{"FirstSearchPathBeforeLaterResolutionFolder",
                   {"A/LayoutImages/Support/arrow.png", "B/LayoutImages/Support/resources-large/arrow.png"},
                   "A/LayoutImages/Support/arrow.png"},
        LookupCase{
            "LaterSearchPath", {"B/LayoutImages/Support/arrow.png"}, "B/LayoutImages/Support/arrow.png"},
        LookupCase{"OtherResolutionFolderIgnored", {"A/LayoutImages/Support/resources-xlarge/arrow.png"}, ""},
        LookupCase{"OutsideSearchPaths", {"LayoutImages/Support/arrow.png"}, ""}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// Relative entries are joined to the resource root, absolute ones are kept, and both end in a
// slash. C goes in front and the second A changes nothing, which leaves C, A, B. The test creates
// none of these folders.
TEST_F(FileUtilsTest, SearchPathsAreAbsoluteWithTrailingSlash) {
    files.setSearchPaths({"A", dir / "B/"});
    files.addSearchPath("C", /*front=*/true);
    files.addSearchPath("A");  // already there
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{dir / "C/", dir / "A/", dir / "B/"}));
}

TEST_F(FileUtilsTest, ChangingSearchPathsPurgesTheLookupCache) {
    dir.write("A/data.plist", "a");
    dir.write("B/data.plist", "b");
    files.setSearchPaths({"A", "B"});
    // This first lookup is needed: it gives the cache an entry for A that a later lookup could
    // wrongly return.
    EXPECT_EQ(files.fullPathForFilename("data.plist"), dir / "A/data.plist");
    files.setSearchPaths({"B"});
    EXPECT_EQ(files.fullPathForFilename("data.plist"), dir / "B/data.plist");
}

// No search paths are set here. A missing absolute path and an empty name both give "", so callers
// can test for failure with empty().
TEST_F(FileUtilsTest, AbsolutePathsAreReturnedOnlyWhenTheyExist) {
    std::string full = dir.write("abs.txt", "x");
    EXPECT_EQ(files.fullPathForFilename(full), full);
    EXPECT_EQ(files.fullPathForFilename(dir / "missing.txt"), "");
    EXPECT_EQ(files.fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, DirectoriesAreFoundUnderSearchPaths) {
    dir.write("B/Levels/one.plist", "x");
    files.setSearchPaths({"A", "B"});
    EXPECT_TRUE(files.isDirectoryExist("Levels"));
    EXPECT_TRUE(files.isDirectoryExist(dir / "B/Levels"));
    EXPECT_FALSE(files.isDirectoryExist("Units"));
    // A regular file at the path does not count as a directory.
    EXPECT_FALSE(files.isDirectoryExist("Levels/one.plist"));
}

TEST_F(FileUtilsTest, ReadsBytesAndText) {
    // The length is passed because building the string from the literal alone would stop at its
    // leading zero byte.
    dir.write("A/blob.bin", std::string("\0\x01\xff", 3));
    files.setSearchPaths({"A"});
    EXPECT_EQ(files.getDataFromFile("blob.bin"), (std::vector<std::uint8_t>{0, 1, 255}));
    EXPECT_EQ(files.getStringFromFile("blob.bin").size(), 3u);

    // The capture starts after the successful reads, so the line naming nope.txt has to come from
    // the failed one.
    ScopedLogCapture log;
    EXPECT_TRUE(files.getStringFromFile("nope.txt").empty());
    EXPECT_TRUE(log.contains("nope.txt"));
}

TEST_F(FileUtilsTest, WritesAndReadsPropertyListsCreatingFolders) {
    // Plain concatenation works because getWritablePath() ends in a slash, although SetUp passed
    // the path without one. The test does not create Profiles/Default3, so the write has to.
    const std::string path = files.getWritablePath() + "Profiles/Default3/Scenario.plist";
    VariantMap scenario{{"Level_1", true}, {"UChapter_1", true}, {"Score", 12.5}};
    ASSERT_TRUE(files.writeValueMapToFile(scenario, path));
    EXPECT_EQ(files.getValueMapFromFile(path), scenario);

    const std::string listPath = dir / "list.plist";
    ASSERT_TRUE(files.writeValueVectorToFile(VariantList{1, "two"}, listPath));
    EXPECT_EQ(files.getValueVectorFromFile(listPath), (VariantList{1, "two"}));
}

TEST_F(FileUtilsTest, UnreadablePropertyListsGiveEmptyResultsWithALogLine) {
    files.setSearchPaths({"A"});
    dir.write("A/broken.plist", "<plist><dict><key>A</key>");
    // A valid file whose root is a list: reading it as a map must fail on its type, not on its
    // syntax.
    files.writeValueVectorToFile(VariantList{1}, dir / "A/list.plist");

    struct Case {
        std::string file;
        bool asMap;
    };
    for (const Case& c : {Case{"missing.plist", true}, Case{"broken.plist", true}, Case{"list.plist", true},
                          Case{"missing.plist", false}, Case{"broken.plist", false}}) {
        // A new capture for each case, so that a line logged for one file cannot satisfy the check
        // for the next.
        ScopedLogCapture log;
        bool empty = c.asMap ? files.getValueMapFromFile(c.file).empty()
                             : files.getValueVectorFromFile(c.file).empty();
        EXPECT_TRUE(empty) << c.file;
        EXPECT_FALSE(log.records().empty()) << c.file;
    }
    // The damaged resource is left where it is: only saved files are moved aside.
    EXPECT_TRUE(files.isFileExist("broken.plist"));
}

// Environment variables belong to the whole process, so this fixture puts back the values it
// found, whatever a test did to them.
class WritablePathTest : public FileUtilsTest {
protected:
    void SetUp() override {
        FileUtilsTest::SetUp();
        saveEnv("WW_DATA_DIR", savedDataDir_);
        saveEnv("XDG_DATA_HOME", savedXdg_);
    }
    void TearDown() override {
        restoreEnv("WW_DATA_DIR", savedDataDir_);
        restoreEnv("XDG_DATA_HOME", savedXdg_);
        FileUtilsTest::TearDown();
    }

private:
    // An unset variable leaves the slot empty, which keeps it apart from one set to "". The text
    // is copied because the pointer from getenv may not survive a later setenv.
    static void saveEnv(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name)) slot = v;
    }
    static void restoreEnv(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            ::setenv(name, slot->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> savedDataDir_, savedXdg_;
};

// WW_DATA_DIR is set as well, to show that the explicit path has priority over it.
TEST_F(WritablePathTest, OverrideWinsAndIsCreatedWithTrailingSlash) {
    ::setenv("WW_DATA_DIR", (dir / "from-env").c_str(), 1);
    files.setWritablePath(dir / "chosen");
    EXPECT_EQ(files.getWritablePath(), dir / "chosen/");
    EXPECT_TRUE(files.isDirectoryExist(dir / "chosen"));
}

TEST_F(WritablePathTest, EnvironmentVariableThenXdgDataHome) {
    // An empty path removes the override that the base SetUp installed; with it in place the
    // environment would not be consulted.
    files.setWritablePath("");
    ::setenv("WW_DATA_DIR", (dir / "from-env").c_str(), 1);
    EXPECT_EQ(files.getWritablePath(), dir / "from-env/");

    ::unsetenv("WW_DATA_DIR");
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    // Set again after the environment changed, so the check does not depend on a directory kept
    // from the previous call.
    files.setWritablePath("");
    // The XDG directory is shared between programs, so a subfolder is added to it, while
    // WW_DATA_DIR is used as given.
    EXPECT_EQ(files.getWritablePath(), dir / "xdg/wallwarden/");
    EXPECT_TRUE(files.isDirectoryExist(dir / "xdg/wallwarden"));
}

}  // namespace
}  // namespace engine
