#include <gtest/gtest.h>

#include "Engine/platform/TempDir.h"

#include <filesystem>

#include "app/EventDispatcherHelper.h"
#include "app/FileUtilsExtension.h"
#include "app/GameEvents.h"
#include "app/Localization.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

using ww::Localization;

namespace {

// Text tables and their directory index under tests/fixtures/app/LocalizationFixture:
//   en: A.plist ("Shared" = "from A", "Count" = 3, group "Menu"), B.plist ("Shared" = "from B",
//       "OnlyInB", "Elixir" and the whole key "Elixir/Name"), notes.txt; de: Texts.plist ("Shared" = "aus
//       Texts"); ru: an empty folder.
class LocalizationTest : public testing::Test {
protected:
    engine::testing::TempDir scratch_;  // one per test process: ctest runs tests in parallel

    void SetUp() override {
        auto& files = engine::FileUtils::getInstance();
        savedSearchPaths_ = files.getSearchPaths();
        files.setSearchPaths({WW_SOURCE_DIR "/tests/fixtures/app/LocalizationFixture/"});
        const std::string data = scratch_.path();
        files.setWritablePath(data);
        engine::UserDefault::getInstance().reload();
        ww::FileUtilsExtension::getInstance().resetDirectoryIndex();
        engine::EventDispatcher::getInstance().removeAllEventListeners();
    }
    void TearDown() override {
        ww::EventDispatcherHelper::getInstance().removeEventListenersForTarget(this);
        auto& files = engine::FileUtils::getInstance();
        files.setSearchPaths(savedSearchPaths_);
        files.setWritablePath("");
        engine::UserDefault::getInstance().reload();
        ww::FileUtilsExtension::getInstance().resetDirectoryIndex();
    }
    static engine::RefPtr<Localization> make(const std::string& language) {
        return engine::RefPtr<Localization>(Localization::create(language));
    }

private:
    std::vector<std::string> savedSearchPaths_;
};

}  // namespace

TEST_F(LocalizationTest, MergesTheLanguageFilesAndTheFirstFileWins) {
    auto texts = make("en");
    EXPECT_EQ(texts->getString("Shared"), "from A");
    EXPECT_EQ(texts->getString("OnlyInB"), "second file");
    EXPECT_EQ(texts->getString("Count"), "3");
}

TEST_F(LocalizationTest, KeyPathsReachIntoGroups) {
    auto texts = make("en");
    EXPECT_EQ(texts->getString("Menu/Title"), "Main menu");
    EXPECT_EQ(texts->getString("Menu", "Title"), "Main menu");
    EXPECT_TRUE(texts->hasLocalization("Menu/Title"));
}

// An item's name text and its "<item>/Name" text live side by side: a whole key wins over the path.
TEST_F(LocalizationTest, WholeKeysWithASlashSitBesideFlatTexts) {
    auto texts = make("en");
    EXPECT_EQ(texts->getString("Elixir"), "Elixir");
    EXPECT_EQ(texts->getString("Elixir", "Name"), "Great Elixir");
    EXPECT_TRUE(texts->hasLocalization("Elixir/Name"));
    EXPECT_FALSE(texts->hasLocalization("Elixir/Description"));
}

TEST_F(LocalizationTest, MissingTextShowsAsItsKey) {
    auto texts = make("en");
    for (const char* key : {"Loading", "Menu/Absent", "Shared/Deeper", "Menu", ""}) {
        if (std::string(key) != "Menu") {
            EXPECT_FALSE(texts->hasLocalization(key)) << key;
        }
        EXPECT_EQ(texts->getString(key), key);
    }
}

TEST_F(LocalizationTest, LanguageWithoutTextsFallsBackToEnglish) {
    for (const char* language : {"xx", "ru"}) {  // no folder; an empty folder
        auto texts = make(language);
        EXPECT_EQ(texts->getLanguage(), "en") << language;
        EXPECT_EQ(texts->getString("Shared"), "from A") << language;
    }
}

TEST_F(LocalizationTest, AvailableLanguagesAreTheIndexedFolders) {
    auto texts = make("en");
    EXPECT_EQ(texts->getAvailableLanguages(), (std::vector<std::string>{"de", "en", "ru"}));
}

TEST_F(LocalizationTest, ChangingLanguageReloadsStoresAndAnnouncesIt) {
    auto texts = make("en");
    std::vector<std::string> announced;
    ww::EventSubscription subscription =
        ww::listenEvent(ww::LANGUAGE_CHANGED_NOTIFICATION,
                        [&](const std::string& language) { announced.push_back(language); });

    texts->setLanguage("de");
    texts->setLanguage("de");  // unchanged: nothing happens

    EXPECT_EQ(texts->getString("Shared"), "aus Texts");
    EXPECT_EQ(texts->getString("OnlyInB"), "OnlyInB");
    EXPECT_EQ(announced, (std::vector<std::string>{"de"}));
    engine::UserDefault::getInstance().reload();  // what was flushed to disk
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey(Localization::LANGUAGE_KEY), "de");
}

// A language without a folder falls back: the language in use is what is stored and announced,
// and nothing at all happens when the fallback was already in use.
TEST_F(LocalizationTest, LanguageWithoutFolderStoresAndAnnouncesTheFallback) {
    struct Case {
        const char* from;
        std::vector<std::string> announced;
        const char* stored;
    };
    for (const Case& c : {Case{"de", {"en"}, "en"}, Case{"en", {}, ""}}) {
        engine::UserDefault::getInstance().setStringForKey(Localization::LANGUAGE_KEY, "");
        auto texts = make(c.from);
        std::vector<std::string> announced;
        ww::EventSubscription subscription =
            ww::listenEvent(ww::LANGUAGE_CHANGED_NOTIFICATION,
                            [&](const std::string& language) { announced.push_back(language); });

        texts->setLanguage("xx");

        EXPECT_EQ(texts->getLanguage(), "en") << c.from;
        EXPECT_EQ(texts->getString("Shared"), "from A") << c.from;
        EXPECT_EQ(announced, c.announced) << c.from;
        EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey(Localization::LANGUAGE_KEY), c.stored)
            << c.from;
    }
}

TEST_F(LocalizationTest, LogsEachFileItReads) {
    engine::ScopedLogCapture log;
    make("en");
    EXPECT_TRUE(log.contains("localization file name: Localization/en/A.plist"));
    EXPECT_TRUE(log.contains("localization file name: Localization/en/B.plist"));
    EXPECT_FALSE(log.contains("notes.txt"));
    EXPECT_EQ(log.assertionCount(), 0u);
}
