/*
 * Counts events whose item passes the conditions read from the task's dictionary. Each check that
 * fails leaves the handler early, and only an item that gets through them all reaches
 * countOneFiring().
 */
#include "progression/ItemTracker.h"

#include "app/Collections.h"
#include "app/EventDispatcherHelper.h"
#include "input/Event.h"
#include "progression/ConsumableItem.h"
#include "progression/EquippableItem.h"

namespace ww {

bool ItemTracker::init(const engine::VariantMap& dictionary) {
    itemName_ = dictionaryGetString(dictionary, ITEM_NAME_KEY, "");
    itemType_ = dictionaryGetString(dictionary, ITEM_TYPE_KEY, "");
    slotName_ = dictionaryGetString(dictionary, SLOT_NAME_KEY, "");
    equipType_ = dictionaryGetString(dictionary, EQUIP_TYPE_KEY, "");
    return EventTrackerTask::init(dictionary);
}

void ItemTracker::onEvent(engine::EventCustom& event) {
    // A value event named by mistake carries a Variant, not an item.
    if (EventDispatcherHelper::getInstance().getVariantPayload(event)) return;
    auto* item = static_cast<InventoryItem*>(event.getUserData());
    if (!item) return;
    if (!itemName_.empty() && item->getName() != itemName_) return;
    // Cast once here because both the class check and the slot check below need the result.
    auto* equippable = dynamic_cast<EquippableItem*>(item);
    // Only the two known type names restrict anything; another "ItemType" value lets items of any
    // class through.
    if (itemType_ == EQUIPPABLE_TYPE && !equippable) return;
    if (itemType_ == CONSUMABLE_TYPE && !dynamic_cast<ConsumableItem*>(item)) return;
    if (!slotName_.empty() || !equipType_.empty()) {
        if (!equippable) return;
        // With "EquipType" set the slot name is not compared at all.
        const bool matches = equipType_.empty() ? equippable->getSlotKind() == slotName_
                                                : equippable->getItemType() == equipType_;
        if (!matches) return;
    }
    countOneFiring();
}

}  // namespace ww
