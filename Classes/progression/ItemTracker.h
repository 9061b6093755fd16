#pragma once

#include <string>

#include "progression/EventTrackerTask.h"

namespace ww {

// Counts items received ("ItemTracker"; the event must carry an InventoryItem, as "GotItem" and
// "BoughtItem" do; value payloads are ignored). Conditions, each only when set: "ItemName" the item's name;
// "ItemType" "Equippable" or "Consumable" its class; then "EquipType" its equippable type or, without it,
// "SlotName" its slot kind (either makes the item need to be equippable; "EquipType" wins when both are set).
class ItemTracker : public EventTrackerTask {
public:
    static constexpr const char* CLASS_NAME = "ItemTracker";
    static constexpr const char* ITEM_NAME_KEY = "ItemName";
    static constexpr const char* ITEM_TYPE_KEY = "ItemType";
    static constexpr const char* SLOT_NAME_KEY = "SlotName";
    static constexpr const char* EQUIP_TYPE_KEY = "EquipType";
    static constexpr const char* EQUIPPABLE_TYPE = "Equippable";
    static constexpr const char* CONSUMABLE_TYPE = "Consumable";

    static ItemTracker* create(const engine::VariantMap& dictionary) {
        return engine::makeAutoreleased<ItemTracker>(dictionary);
    }
    bool init(const engine::VariantMap& dictionary) override;

protected:
    void onEvent(engine::EventCustom& event) override;

private:
    std::string itemName_;
    std::string itemType_;
    std::string slotName_;
    std::string equipType_;
};

}  // namespace ww
