#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"

namespace engine {
class Node;
}

namespace ww {

class EquipmentSlot;
class InventoryItem;
class Profile;

// The moves between the player's inventory, the hero's equipment and the purse, for the
// shop and inventory screens. Each move is one Profile::saveTogether group with everything it
// changes (inventory, hero file, currencies), so a crash keeps all of it or none of it.
//
// The hero node is the hero being shown (its "Equipment" component); after a change it is saved
// with Profile::updateHero. Items are checked before anything changes: a move that cannot happen
// changes nothing and returns false.
class InventoryActions {
public:
    // Called when a price cannot be paid (the currency screen plugs in here); the default logs.
    using CannotPay = std::function<void()>;

    InventoryActions(Profile& profile, std::string hero, engine::Node* heroNode);

    void setCannotPay(CannotPay cannotPay) { cannotPay_ = std::move(cannotPay); }

    // An inventory item into `slot` (or the slot equipping picks); the slot's previous item goes
    // back to the inventory.
    bool equipFromInventory(InventoryItem* item, EquipmentSlot* slot = nullptr);
    // The slot's item back to the inventory. The "Weapon" slot is never emptied this way.
    bool takeOff(EquipmentSlot* slot);
    // The items of two slots change places, saved with the hero at once. Refused (nothing changes)
    // unless each slot accepts the item it receives, and when the "Weapon" slot would be emptied.
    bool swap(EquipmentSlot* first, EquipmentSlot* second);
    // Pays the sell price only for an item actually taken from the inventory.
    bool sellFromInventory(InventoryItem* item);
    // Pays the sell price for the slot's item and saves the hero.
    bool sellFromSlot(EquipmentSlot* slot);
    // A fresh load of the item's file for its price. A file that does not load costs nothing;
    // without enough money the "cannot pay" call runs instead. `bought`, when given, receives the
    // new item (a money pack too, though its money is in the purse and it is in no inventory).
    bool buy(InventoryItem* item, engine::RefPtr<InventoryItem>* bought = nullptr);

    static constexpr const char* WEAPON_SLOT = "Weapon";

private:
    void saveHero();
    void pay(const InventoryItem& item);

    Profile& profile_;
    std::string hero_;
    engine::Node* heroNode_;
    CannotPay cannotPay_;
};

}  // namespace ww
