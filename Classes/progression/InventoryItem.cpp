#include "progression/InventoryItem.h"
#include "base/Log.h"

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "base/Log.h"

namespace ww {

InventoryItem* InventoryItem::create(const engine::VariantMap& dictionary) {
    return engine::makeAutoreleased<InventoryItem>(dictionary);
}

InventoryItem* InventoryItem::createFromFile(const std::string& path) {
    const std::string fullPath = path.find("plist") == std::string::npos ? path + ".plist" : path;
    InventoryItem* item = create(FileUtilsExtension::getInstance().getCachedValueMapFromFile(fullPath));
    if (item) item->setFilePath(fullPath);
    return item;
}

bool InventoryItem::init(const engine::VariantMap& dictionary) {
    if (dictionaryGetString(dictionary, "Class").empty()) return false;
    dictionary_ = dictionary;
    name_ = dictionaryGetString(dictionary, "Name", "NONE");
    return true;
}

}  // namespace ww
