/*
 * Loads each item file under the listed resource folders through the inventory loader and checks
 * it against the other resources it relies on: icon frames in the image sheets, names in the
 * English and Russian texts, and a price. The fixture points the file search paths at the
 * resources and clears the value cache around each test, because both are shared by the whole
 * process. The helpers gather paths, frames and texts once, and a single loop then checks the
 * items one by one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/FileUtilsExtension.h"
#include "app/ValueCache.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "progression/EquippableItem.h"
#include "progression/InventoryLoader.h"
#include "progression/MoneyPackItem.h"
#include "progression/WeaponItem.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantMap;

namespace {

namespace fs = std::filesystem;

const fs::path RESOURCES = fs::path(WW_SOURCE_DIR) / "GameResources";
// Items are looked for in these folders alone, so a new item folder has to be added here to be
// covered.
const char* const ITEM_FOLDERS[] = {"Equip", "Weapons", "Potions", "Custom Items"};

// Every item file the game ships, loaded as the game loads it.
class ShippedItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The search paths belong to a singleton, so they are saved here and put back in TearDown;
        // otherwise later tests would read the game's files instead of their own.
        savedPaths_ = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({RESOURCES.string() + "/"});
        // Values cached under the previous search paths could answer for a shipped file of the
        // same relative path. TearDown clears the cache again for the opposite reason.
        ValueCache::getInstance().clear();
    }
    void TearDown() override {
        ValueCache::getInstance().clear();
        engine::FileUtils::getInstance().setSearchPaths(savedPaths_);
    }

    // Paths are made relative to the resource folder and use forward slashes on every platform.
    // The loader gets them in this form, and the search for "Weapons/Monsters/" below depends on
    // it.
    static std::vector<std::string> itemPaths() {
        std::vector<std::string> paths;
        for (const char* folder : ITEM_FOLDERS)
            for (const auto& entry : fs::recursive_directory_iterator(RESOURCES / folder))
                if (entry.path().extension() == ".plist")
                    paths.push_back(fs::relative(entry.path(), RESOURCES).generic_string());
        return paths;
    }
    static std::set<std::string> iconFrames() {
        std::set<std::string> frames;
        for (const auto& entry : fs::directory_iterator(RESOURCES / "Images")) {
            if (entry.path().extension() != ".plist") continue;
            const VariantMap sheet =
                engine::FileUtils::getInstance().getValueMapFromFile(entry.path().string());
            // The image folder may hold plists that aren't sprite sheets; those without frames are
            // passed over.
            if (!sheet.count("frames")) continue;
            for (const auto& [name, frame] : sheet.at("frames").asValueMap()) frames.insert(name);
        }
        return frames;
    }
    // Every text file of the language, as the game merges them.
    static VariantMap texts(const char* language) {
        VariantMap merged;
        for (const auto& entry : fs::directory_iterator(RESOURCES / "Localization" / language)) {
            if (entry.path().extension() != ".plist") continue;
            const VariantMap table =
                engine::FileUtils::getInstance().getValueMapFromFile(entry.path().string());
            // Insert keeps the entry that is already there, so for a key found in two files the
            // first one read stays. The test asks just whether a key exists, so the order of the
            // files doesn't matter.
            merged.insert(table.begin(), table.end());
        }
        return merged;
    }

    std::vector<std::string> savedPaths_;
};

TEST_F(ShippedItemsTest, EveryItemLoadsWithItsIconPriceAndTexts) {
    const std::set<std::string> icons = iconFrames();
    const VariantMap english = texts("en");
    const VariantMap russian = texts("ru");
    const std::vector<std::string> paths = itemPaths();
    // Guards against a wrong folder or an empty listing, with which the loop below would check
    // little or nothing and still pass.
    ASSERT_GE(paths.size(), 30u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // A new capture per item ties a logged assertion to the path named in the trace.
        engine::ScopedLogCapture log;
        RefPtr<InventoryItem> item = InventoryLoader::getInstance().createInventoryItem(path);
        ASSERT_TRUE(item);
        EXPECT_EQ(log.assertionCount(), 0u);
        EXPECT_TRUE(icons.count(item->getIcon())) << item->getIcon();
        // The item's name doubles as its key in the text tables.
        EXPECT_TRUE(english.count(item->getName())) << item->getName();
        EXPECT_TRUE(russian.count(item->getName())) << item->getName();
        const bool droppable = path.find("Droppable") != std::string::npos;
        // Works in both directions: an item with "Droppable" in its path must have no cost, and
        // any other item must have one.
        EXPECT_EQ(item->getCost() != nullptr, !droppable);
        if (auto* equippable = dynamic_cast<EquippableItem*>(item.get())) {
            EXPECT_TRUE(item->getDictionary().count("TitleColor"));
            EXPECT_FALSE(equippable->getSlotKind().empty());
        }
        if (auto* weapon = dynamic_cast<WeaponItem*>(item.get())) {
            EXPECT_GT(weapon->getValueForKeyPath("Damage").asInt(), 0);
            // The player's weapons show in the hero's hands; a monster's natural weapon (claws,
            // fists, a charge) has no picture and leaves its skeleton as drawn.
            if (path.find("Weapons/Monsters/") == std::string::npos) {
                EXPECT_FALSE(weapon->getName().empty());
            }
        }
        if (auto* pack = dynamic_cast<MoneyPackItem*>(item.get()))
            EXPECT_GT(pack->getMoney()->getAmount(), 0);
    }
}

}  // namespace
