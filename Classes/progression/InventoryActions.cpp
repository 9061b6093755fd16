/*
 * Carries out the moves of items between inventory, hero slots and purse. A move takes its own
 * references to the items, then changes everything inside one saveTogether group, with the hero
 * saved after its slots have changed. Most conditions are checked before the group opens; selling
 * from the inventory instead lets the removal itself decide whether money is paid. Slots are
 * accepted only when they belong to the shown hero's equipment.
 */
#include "progression/InventoryActions.h"

#include "base/Log.h"
#include "progression/Cost.h"
#include "progression/EquipmentComponent.h"
#include "progression/Inventory.h"
#include "progression/InventoryItem.h"
#include "progression/Profile.h"

namespace ww {

namespace {

EquipmentComponent* equipmentOf(engine::Node* node) {
    return findComponent<EquipmentComponent>(node);
}

bool slotBelongsTo(const EquipmentComponent& equipment, const EquipmentSlot* slot) {
    for (const auto& held : equipment.getSlots())
        if (held.get() == slot) return true;
    return false;
}

}  // namespace

// The profile and the hero node are held without ownership, so both must outlive this object.
InventoryActions::InventoryActions(Profile& profile, std::string hero, engine::Node* heroNode)
    : profile_(profile),
      hero_(std::move(hero)),
      heroNode_(heroNode),
      cannotPay_([] { engine::Log::info("Inventory: not enough money (no currency screen to open)"); }) {}

void InventoryActions::saveHero() {
    profile_.updateHero(hero_, heroNode_);
}

void InventoryActions::pay(const InventoryItem& item) {
    // The sell price is a newly created object on each call, held here while its currency and
    // amount are read.
    engine::RefPtr<Money> price(item.getSellPrice());
    profile_.increaseCurrencyAmount(price->getCurrencyName(), price->getAmount());
}

bool InventoryActions::equipFromInventory(InventoryItem* item, EquipmentSlot* slot) {
    EquipmentComponent* equipment = equipmentOf(heroNode_);
    auto* equippable = dynamic_cast<EquippableItem*>(item);
    Inventory* inventory = profile_.getInventory();
    // A null item fails here too, since the cast of null gives null.
    if (!equipment || !equippable || !inventory->containsItem(item)) return false;
    if (slot && !(slotBelongsTo(*equipment, slot) && slot->canEquipItem(equippable))) return false;
    if (!slot) slot = equipment->findSlotOfType(equippable->getSlotKind());
    // Also covers a slot picked by kind alone, which may still refuse the item's type.
    if (!slot || !slot->canEquipItem(equippable)) return false;

    // The inventory may hold the last reference, which is dropped before the slot takes the item.
    engine::RefPtr<EquippableItem> keep(equippable);
    // Read before equipping, which replaces it. With A in the inventory and B in the slot, the
    // move ends with A in the slot and B in the inventory.
    engine::RefPtr<EquippableItem> previous(slot->getItem());
    bool equipped = false;
    profile_.saveTogether([&] {
        inventory->removeItem(equippable);
        equipped = equipment->equipItem(equippable, slot);
        if (previous) inventory->addItem(previous);
        saveHero();
    });
    return equipped;
}

bool InventoryActions::takeOff(EquipmentSlot* slot) {
    EquipmentComponent* equipment = equipmentOf(heroNode_);
    if (!equipment || !slot || !slotBelongsTo(*equipment, slot) || !slot->getItem()) return false;
    if (slot->getName() == WEAPON_SLOT) return false;
    // Holds the item between leaving the slot and entering the inventory.
    engine::RefPtr<EquippableItem> item(slot->getItem());
    profile_.saveTogether([&] {
        equipment->removeItemFromSlot(slot);
        profile_.getInventory()->addItem(item);
        saveHero();
    });
    return true;
}

bool InventoryActions::swap(EquipmentSlot* first, EquipmentSlot* second) {
    EquipmentComponent* equipment = equipmentOf(heroNode_);
    if (!equipment || !first || !second || first == second) return false;
    if (!slotBelongsTo(*equipment, first) || !slotBelongsTo(*equipment, second)) return false;
    engine::RefPtr<EquippableItem> fromFirst(first->getItem());
    engine::RefPtr<EquippableItem> fromSecond(second->getItem());
    if (!fromFirst && !fromSecond) return false;
    // The weapon slot may take part only if the other slot has an item to give it: a sword for an
    // axe passes, a sword for nothing does not.
    if ((first->getName() == WEAPON_SLOT && !fromSecond) || (second->getName() == WEAPON_SLOT && !fromFirst))
        return false;
    // Both ways: a filtered slot must not receive what it refuses in exchange for its own item.
    if ((fromFirst && !second->canEquipItem(fromFirst)) || (fromSecond && !first->canEquipItem(fromSecond)))
        return false;
    profile_.saveTogether([&] {
        // Both slots are emptied before either is filled, so each item goes into a free slot and
        // is never in two at once. If only one slot held an item, the swap is a plain move.
        equipment->removeItemFromSlot(first);
        equipment->removeItemFromSlot(second);
        if (fromFirst) equipment->equipItem(fromFirst, second);
        if (fromSecond) equipment->equipItem(fromSecond, first);
        saveHero();
    });
    return true;
}

bool InventoryActions::sellFromInventory(InventoryItem* item) {
    if (!item) return false;
    // The price is read from the item after the inventory has let go of it.
    engine::RefPtr<InventoryItem> keep(item);
    bool sold = false;
    profile_.saveTogether([&] {
        // The result guards the payment: selling the same object twice pays once, as the second
        // removal finds nothing.
        sold = profile_.getInventory()->removeItem(item);
        if (sold) pay(*item);
    });
    return sold;
}

bool InventoryActions::sellFromSlot(EquipmentSlot* slot) {
    EquipmentComponent* equipment = equipmentOf(heroNode_);
    if (!equipment || !slot || !slotBelongsTo(*equipment, slot) || !slot->getItem()) return false;
    // The item skips the inventory, so this reference keeps it alive until it is paid for.
    engine::RefPtr<EquippableItem> item(slot->getItem());
    profile_.saveTogether([&] {
        equipment->removeItemFromSlot(slot);
        saveHero();
        pay(*item);
    });
    return true;
}

bool InventoryActions::buy(InventoryItem* item, engine::RefPtr<InventoryItem>* bought) {
    if (!item) return false;
    Cost* cost = item->getCost();
    if (!WW_CHECK(cost, "item %s has no price", item->getName().c_str())) return false;
    // Keeps the cost alive on its own through the spending, independent of the item that handed it
    // out.
    engine::RefPtr<Cost> price(cost);
    // Loaded before paying: an item that cannot be loaded must not take the money.
    engine::RefPtr<InventoryItem> fresh(item->clone());
    if (!fresh) return false;
    if (!price->hasEnoughMoney()) {
        if (cannotPay_) cannotPay_();
        return false;
    }
    bool paid = false;
    profile_.saveTogether([&] {
        // Spending can still fail after the check above; then no item is added and the caller gets
        // false.
        paid = price->spend();
        if (paid) profile_.getInventory()->addItem(fresh);
    });
    // Filled only after a paid purchase; otherwise the caller's pointer stays as it was.
    if (paid && bought) *bought = fresh;
    return paid;
}

}  // namespace ww
