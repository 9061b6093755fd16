/*
 * Turns item dictionaries and item files into item objects, choosing the class from the data.
 * Paths, mixed lists and whole folders all end in the dictionary overload of createInventoryItem,
 * which alone knows the item classes; a new class must be added there. The loader holds no items
 * itself, so callers own what they keep.
 */
#include "progression/InventoryLoader.h"

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "base/Log.h"
#include "progression/ConsumableItem.h"
#include "progression/EquippableItem.h"
#include "progression/MoneyPackItem.h"
#include "progression/WeaponItem.h"

namespace ww {

InventoryLoader& InventoryLoader::getInstance() {
    static InventoryLoader loader;
    return loader;
}

std::string InventoryLoader::completePath(const std::string& path) {
    // Looks for "plist" anywhere in the path: "Items/sword" becomes "Items/sword.plist", while
    // "Items/sword.plist" stays as it is.
    return path.find("plist") == std::string::npos ? path + ".plist" : path;
}

InventoryItem* InventoryLoader::createInventoryItem(const engine::VariantMap& dictionary) const {
    if (!WW_CHECK(dictionary.count(InventoryItem::CLASS_KEY), "item: missing key Class")) return nullptr;
    const std::string className = dictionaryGetString(dictionary, InventoryItem::CLASS_KEY, "");
    if (className == WeaponItem::CLASS_NAME) return engine::makeAutoreleased<WeaponItem>(dictionary);
    if (className == ConsumableItem::CLASS_NAME) return engine::makeAutoreleased<ConsumableItem>(dictionary);
    if (className == EquippableItem::CLASS_NAME) return engine::makeAutoreleased<EquippableItem>(dictionary);
    if (className == MoneyPackItem::CLASS_NAME) return engine::makeAutoreleased<MoneyPackItem>(dictionary);
    // Reached when "Class" is present but matches none of the four names; callers must expect
    // nullptr, as the list and folder methods do.
    WW_ASSERT_FAIL("unknown item class \"%s\"", className.c_str());
    return nullptr;
}

InventoryItem* InventoryLoader::createInventoryItem(const std::string& path) const {
    const std::string fullPath = completePath(path);
    const engine::VariantMap dictionary =
        FileUtilsExtension::getInstance().getCachedValueMapFromFile(fullPath);
    // A missing file reads as empty.
    if (!WW_CHECK(dictionary.count(InventoryItem::CLASS_KEY), "item file %s: missing key Class",
                  fullPath.c_str()))
        return nullptr;
    InventoryItem* item = createInventoryItem(dictionary);
    // Set only after the item is made, since the dictionary overload knows no path. clone()
    // depends on it to load the file again.
    if (item) item->setFilePath(fullPath);
    return item;
}

std::vector<engine::RefPtr<InventoryItem>> InventoryLoader::createInventoryItems(
    const engine::VariantList& list) const {
    std::vector<engine::RefPtr<InventoryItem>> items;
    for (const engine::Variant& element : list) {
        InventoryItem* item = nullptr;
        if (element.isString())
            item = createInventoryItem(element.asString());
        else if (element.isMap())
            item = createInventoryItem(element.asValueMap());
        // The result can be shorter than the list, so positions in the two need not match. The
        // RefPtr keeps the autoreleased item alive.
        if (item) items.emplace_back(item);
    }
    return items;
}

std::vector<engine::RefPtr<InventoryItem>> InventoryLoader::createItemsFromFolder(
    const std::string& folder) const {
    std::vector<engine::RefPtr<InventoryItem>> items;
    appendFolder(folder, FileUtilsExtension::getInstance().getDirectoryContents(folder), items);
    return items;
}

// Walks the folder tree depth first: a map value is a sub-folder and is entered at once, anything
// else is a file name to load. All levels append to the same vector.
void InventoryLoader::appendFolder(const std::string& folder, const engine::VariantMap& contents,
                                   std::vector<engine::RefPtr<InventoryItem>>& items) const {
    for (const auto& [entry, value] : contents) {
        // Adds the slash only when needed, so "Items" and "Items/" both give "Items/sword.plist".
        const std::string path = (!folder.empty() && folder.back() == '/' ? folder : folder + "/") + entry;
        if (value.isMap()) {
            appendFolder(path, value.asValueMap(), items);
        } else if (InventoryItem* item = createInventoryItem(path)) {
            items.emplace_back(item);
        }
    }
}

}  // namespace ww
