/*
 * Makes the item from its path on demand and keeps it until a different path is set.
 */
#include "battle/SpawnItemInfo.h"

#include "progression/InventoryLoader.h"

namespace ww {

void SpawnItemInfo::setItemPath(const std::string& path) {
    if (path != itemPath_) item_ = nullptr;
    itemPath_ = path;
}

InventoryItem* SpawnItemInfo::getItem() {
    if (!item_ && !itemPath_.empty()) item_ = InventoryLoader::getInstance().createInventoryItem(itemPath_);
    return item_.get();
}

}  // namespace ww
