#pragma once

#include <string>
#include <vector>

#include "app/GameEvents.h"
#include "base/Ref.h"
#include "base/Variant.h"
#include "progression/InventoryItem.h"

namespace ww {

// The items the player holds, in order. Every change posts INVENTORY_CHANGED_EVENT (payload: the
// inventory), on which the profile saves the list of item files.
class Inventory : public engine::Ref {
public:
    static constexpr const auto& INVENTORY_CHANGED_EVENT = GameEvents::INVENTORY_CHANGED;
    static constexpr const auto& GOT_ITEM_EVENT = GameEvents::GOT_ITEM;

    static Inventory* create() { return engine::makeAutoreleased<Inventory>(); }
    bool init() { return true; }

    const std::vector<engine::RefPtr<InventoryItem>>& getItems() const { return items_; }

    // Money packs are not kept: their money goes to the profile. Posts "InventoryChanged" once.
    void addItems(const std::vector<InventoryItem*>& items);
    // Item file paths (strings) or inline item dictionaries; other elements are skipped.
    void addItems(const engine::VariantList& items);
    // Also posts GOT_ITEM_EVENT with the item.
    void addItem(InventoryItem* item);
    // Removes that very object; posts INVENTORY_CHANGED_EVENT whether or not it was held. True
    // when it was held. The item stays alive until the call returns.
    bool removeItem(InventoryItem* item);
    bool containsItem(const InventoryItem* item) const;

    int getSameItemsCount(const InventoryItem* item) const;
    InventoryItem* getFirstItem(const std::string& name) const;

    // The saved form: { "Items": [file path of each item (its dictionary for an inline item)] }.
    engine::VariantMap toSavedDictionary() const;

private:
    void postChanged();

    std::vector<engine::RefPtr<InventoryItem>> items_;
};

}  // namespace ww
