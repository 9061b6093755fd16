#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"

namespace ww {

class InventoryItem;

// Makes items from item dictionaries and files. "Class" picks the class: "Weapon", "Consumable",
// "Equip", "MoneyPack"; any other value (a missing file reads as empty) is a data error and gives
// nullptr. Items come back autoreleased.
class InventoryLoader {
public:
    static InventoryLoader& getInstance();

    // An inline item: its file path stays empty.
    InventoryItem* createInventoryItem(const engine::VariantMap& dictionary) const;
    // ".plist" is appended when the path does not mention it; the file is read through the value
    // cache and the item keeps the completed path.
    InventoryItem* createInventoryItem(const std::string& path) const;
    // Strings are paths, dictionaries inline items, other elements are skipped; so are items that
    // cannot be made.
    std::vector<engine::RefPtr<InventoryItem>> createInventoryItems(const engine::VariantList& list) const;
    // Every file of the folder (and of its sub-folders, in place) as an item.
    std::vector<engine::RefPtr<InventoryItem>> createItemsFromFolder(const std::string& folder) const;

    static std::string completePath(const std::string& path);

private:
    InventoryLoader() = default;
    void appendFolder(const std::string& folder, const engine::VariantMap& contents,
                      std::vector<engine::RefPtr<InventoryItem>>& items) const;
};

}  // namespace ww
