/*
 * Keeps the player's items as counted references and announces changes by event. The ways of
 * adding items meet in one function, which turns money packs into currency and stores the rest.
 * Removal and containment go by object identity, while counting and lookup go by name, so two
 * copies of an item stay distinct entries.
 */
#include "progression/Inventory.h"

#include <algorithm>

#include "progression/InventoryLoader.h"
#include "progression/MoneyPackItem.h"
#include "progression/Profile.h"

namespace ww {

void Inventory::addItems(const std::vector<InventoryItem*>& items) {
    for (InventoryItem* item : items) {
        if (!item) continue;
        if (auto* pack = dynamic_cast<MoneyPackItem*>(item)) {
            Profile::getInstance()->increaseCurrencyAmount(pack->getMoney()->getCurrencyName(),
                                                           pack->getMoney()->getAmount());
            continue;
        }
        items_.emplace_back(item);
    }
    // Posted once after the loop, so listeners see the whole batch; it goes out even when the list
    // held only money packs or nulls.
    postChanged();
}

void Inventory::addItems(const engine::VariantList& items) {
    std::vector<engine::RefPtr<InventoryItem>> created =
        InventoryLoader::getInstance().createInventoryItems(items);
    std::vector<InventoryItem*> raw;
    raw.reserve(created.size());
    // The raw pointers own nothing; the created list keeps the items alive until the call below
    // has taken its own references.
    for (const auto& item : created) raw.push_back(item.get());
    addItems(raw);
}

void Inventory::addItem(InventoryItem* item) {
    if (!item) return;
    // Needed for the second event: a money pack is not stored, and a listener to the first event
    // may remove the item again.
    engine::RefPtr<InventoryItem> keep(item);
    addItems(std::vector<InventoryItem*>{item});
    postEvent(GOT_ITEM_EVENT, item);
}

bool Inventory::removeItem(InventoryItem* item) {
    engine::RefPtr<InventoryItem> keep(item);  // the caller may still read it afterwards
    auto found =
        std::find_if(items_.begin(), items_.end(), [item](const auto& held) { return held.get() == item; });
    const bool removed = found != items_.end();
    if (removed) items_.erase(found);
    postChanged();
    return removed;
}

bool Inventory::containsItem(const InventoryItem* item) const {
    return std::any_of(items_.begin(), items_.end(), [item](const auto& held) { return held.get() == item; });
}

int Inventory::getSameItemsCount(const InventoryItem* item) const {
    // Counts by name, so a held item counts itself: two potions of one name give 2 for either.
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
    for (const auto& held : items_) {
        // An inline item (from a reward or a prefab) has no file: it is kept as its dictionary.
        if (!held->getFilePath().empty())
            paths.emplace_back(held->getFilePath());
        else
            paths.emplace_back(held->getDictionary());
    }
    return {{"Items", paths}};
}

void Inventory::postChanged() {
    engine::RefPtr<Inventory> keep(this);  // a listener may drop the last other reference
    postEvent(INVENTORY_CHANGED_EVENT, this);
}

}  // namespace ww
