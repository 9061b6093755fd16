/*
 * Checks the quest data in the resource folder without opening a screen. It reads the plist files,
 * gathers the names a quest refers to, and verifies that the texts, pictures, items and branches
 * behind those names exist. One function parses a file; the others build on it to merge a
 * language's tables or turn a quest into sets of references. The tests share only constants, so
 * they can run in any order. Most checks are expectations that print the missing name, so one run
 * can list several gaps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/Collections.h"
#include "base/Variant.h"
#include "platform/Plist.h"

using namespace ww;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

namespace fs = std::filesystem;

const fs::path RESOURCES = fs::path(WW_SOURCE_DIR) / "GameResources";
const char* const LANGUAGES[] = {"en", "ru"};

// The parser takes text rather than a path, so the file is first read whole into a string. The
// result of opening it is not tested: a file that cannot be opened reaches the parser as an empty
// string.
VariantMap readDictionary(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return engine::parsePlistDictionary(text.str());
}

// Every table of one language merged, as the game loads them.
VariantMap textsOf(const std::string& language) {
    VariantMap texts;
    // Only files directly in the language's folder are read, because directory_iterator does not
    // go down into subfolders.
    for (const fs::directory_entry& entry : fs::directory_iterator(RESOURCES / "Localization" / language))
        if (entry.path().extension() == ".plist") texts.merge(readDictionary(entry.path()));
    return texts;
}

// Keys are paths such as "Speakers/Captain". Only null counts as missing; what the text says is
// not judged.
bool hasText(const VariantMap& texts, const std::string& key) {
    return !getValueForKeyPath(texts, key).isNull();
}

// Returns file names without folder or extension, the form in which levels name a quest under
// "StartQuest" and "EndQuest".
std::set<std::string> questNames() {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(RESOURCES / "Quests"))
        if (entry.path().extension() == ".plist") names.insert(entry.path().stem().string());
    // The chapter intro's captions file lives beside the quests but is no quest.
    names.erase("Intro");
    return names;
}

// The quest's text keys, portraits, items and branch names, gathered from every branch.
struct QuestUses {
    std::set<std::string> texts, portraits, items, branches;
};

// Goes through each list in the dictionary, not just "Events", so "Setup" and branches reached
// only by a decision are covered too. Entries that are not lists, such as "Background", are passed
// over.
QuestUses usesOf(const VariantMap& quest) {
    QuestUses uses;
    for (const auto& [branch, events] : quest) {
        if (!events.isList()) continue;
        for (const Variant& value : events.asValueList()) {
            const VariantMap& event = value.asValueMap();
            const std::string type = dictionaryGetString(event, "Type", "");
            if (type == "Text") uses.texts.insert(dictionaryGetString(event, "Text", ""));
            if (type == "SetLeftSpeaker" || type == "SetRightSpeaker") {
                // "None" empties a side and has no picture to look for. An event without "Sprite"
                // adds an empty name, which then fails the picture check.
                const std::string sprite = dictionaryGetString(event, "Sprite", "");
                if (sprite != "None") uses.portraits.insert(sprite);
            }
            if (type == "Reward" && event.count("Item"))
                uses.items.insert(dictionaryGetString(event, "Item", ""));
            if (type == "Decision")
                for (const char* key : {"Answer1", "Answer2"}) {
                    const VariantMap& answer = event.at(key).asValueMap();
                    uses.texts.insert(dictionaryGetString(answer, "Title", ""));
                    uses.branches.insert(dictionaryGetString(answer, "Branch", ""));
                }
        }
    }
    return uses;
}

TEST(QuestContentTest, EveryQuestParsesAndFindsItsTextsArtItemsAndBranches) {
    const std::set<std::string> names = questNames();
    // With no quests found the loop below would check nothing and still pass.
    ASSERT_FALSE(names.empty());
    // The order must match LANGUAGES: one index picks both the table and the language name in the
    // message.
    const VariantMap texts[] = {textsOf("en"), textsOf("ru")};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const VariantMap quest = readDictionary(RESOURCES / "Quests" / (name + ".plist"));
        // Both lists are required. ASSERT leaves the whole test, so quests later in name order are
        // not examined once one fails here.
        ASSERT_TRUE(quest.count("Setup") && quest.at("Setup").isList());
        ASSERT_TRUE(quest.count("Events") && quest.at("Events").isList());
        const std::string background = dictionaryGetString(quest, "Background", "");
        // With "IsBattleField" set, the background is a battlefield's name and not a layout path,
        // so no layout file is looked for.
        if (!background.empty() && !dictionaryGetBool(quest, "IsBattleField", false)) {
            EXPECT_TRUE(fs::exists(RESOURCES / (background + ".layout"))) << background;
        }
        const QuestUses uses = usesOf(quest);
        for (const std::string& key : uses.texts)
            for (int i = 0; i < 2; ++i) EXPECT_TRUE(hasText(texts[i], key)) << LANGUAGES[i] << ": " << key;
        for (const std::string& portrait : uses.portraits) {
            EXPECT_TRUE(fs::exists(RESOURCES / "LayoutImages/Quest" / (portrait + ".png"))) << portrait;
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE(hasText(texts[i], "Speakers/" + portrait))
                    << LANGUAGES[i] << ": the name of " << portrait;
        }
        for (const std::string& item : uses.items)
            EXPECT_TRUE(fs::exists(RESOURCES / (item + ".plist"))) << item;
        // A branch is a top-level entry of the same quest, so an answer cannot lead into another
        // file.
        for (const std::string& branch : uses.branches) EXPECT_TRUE(quest.count(branch)) << branch;
    }
}

TEST(QuestContentTest, LevelsNameQuestsThatShip) {
    const std::set<std::string> names = questNames();
    int named = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(RESOURCES / "Levels")) {
        if (entry.path().extension() != ".plist") continue;
        const VariantMap level = readDictionary(entry.path());
        for (const char* key : {"StartQuest", "EndQuest"}) {
            const std::string quest = dictionaryGetString(level, key, "");
            // Both keys are optional, and "GameFinish" is accepted although it need not be a quest
            // file.
            if (quest.empty() || quest == "GameFinish") continue;
            ++named;
            EXPECT_TRUE(names.count(quest)) << entry.path().filename() << " " << key << " " << quest;
        }
    }
    // Proves that the loop met at least one quest name; without it, a renamed key would let the
    // test pass unnoticed.
    EXPECT_GT(named, 0);
}

TEST(QuestContentTest, ScreenTextsAndSpellPagesExistInEveryLanguage) {
    // Pages are numbered from 1 and counted up to the first gap, so pages 1, 2 and 4 count as two.
    // Equal counts then mean that no language stops earlier than the other.
    int pages[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(LANGUAGES[i]);
        const VariantMap texts = textsOf(LANGUAGES[i]);
        for (const char* key : {"TapToComplete", "Skip", "Tutorial/SpellUsage/TryIt", "Tutorial/WallHeal",
                                "Tutorial/DialogHeal", "Tutorial/Control/Health", "Tutorial/Control/LetsPlay",
                                "Tutorial/Equip/Text", "Tutorial/Skills/Text", "Tutorial/TapToContinue"})
            EXPECT_TRUE(hasText(texts, key)) << key;
        while (hasText(texts, "Tutorial/SpellUsage/" + std::to_string(pages[i] + 1))) ++pages[i];
    }
    EXPECT_GT(pages[0], 0);
    EXPECT_EQ(pages[0], pages[1]);
}

}  // namespace
