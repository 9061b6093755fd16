#include "progression/Inventory.h"

#include <algorithm>

namespace ww {

void Inventory::addItems(const std::vector<InventoryItem*>& items) {
    for (InventoryItem* item : items)
        if (item) items_.emplace_back(item);
    postChanged();
}

void Inventory::addItems(const engine::VariantList& items) {
    std::vector<InventoryItem*> created;
    for (const engine::Variant& element : items) {
        InventoryItem* item = nullptr;
        if (element.isString())
            item = InventoryItem::createFromFile(element.asString());
        else if (element.isMap())
            item = InventoryItem::create(element.asValueMap());
        if (item) created.push_back(item);
    }
    addItems(created);
}

void Inventory::addItem(InventoryItem* item) {
    if (!item) return;
    engine::RefPtr<InventoryItem> keep(item);
    addItems(std::vector<InventoryItem*>{item});
    postEvent(GOT_ITEM_EVENT, item);
}

void Inventory::removeItem(InventoryItem* item) {
    auto found =
        std::find_if(items_.begin(), items_.end(), [item](const auto& held) { return held.get() == item; });
    if (found != items_.end()) items_.erase(found);
    postChanged();
}

int Inventory::getSameItemsCount(const InventoryItem* item) const {
    if (!item) return 0;
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [item](const auto& held) {
        return held->getName() == item->getName();
    }));
}

InventoryItem* Inventory::getFirstItem(const std::string& name) const {
    for (const auto& held : items_)
        if (held->getName() == name) return held.get();
    return nullptr;
}

engine::VariantMap Inventory::toSavedDictionary() const {
    engine::VariantList paths;
    for (const auto& held : items_) paths.emplace_back(held->getFilePath());
    return {{"Items", paths}};
}

void Inventory::postChanged() {
    engine::RefPtr<Inventory> keep(this);  // a listener may drop the last other reference
    postEvent(INVENTORY_CHANGED_EVENT, this);
}

}  // namespace ww
