/*
 * Holds the owner's equipment slots and keeps its permanent effects in line with the items in
 * them. setupWithDictionary creates the slots, fills them and reads the filters; toValueMap writes
 * the same layout back. Items go in through equipItem and out through removeItemFromSlot, which
 * add and remove the effects as a pair, and switchToSecondaryItem is built from these two. A
 * secondary slot only stores its item, without effects or notification.
 */
#include "progression/EquipmentComponent.h"

#include "app/Collections.h"
#include "app/Random.h"
#include "base/Log.h"
#include "combat/EffectsComponent.h"
#include "progression/InventoryLoader.h"

namespace ww {

EquipmentComponent* EquipmentComponent::create() {
    EquipmentComponent* component = engine::makeAutoreleased<EquipmentComponent>();
    component->setName(COMPONENT_NAME);
    return component;
}

void EquipmentComponent::setupWithDictionary(const engine::VariantMap& dictionary) {
    // Without slots the filters are not read either, as they only add accepted types to slots.
    if (!WW_CHECK(dictionary.count("Slots"), "equipment without \"Slots\"")) return;
    for (const engine::Variant& element : dictionaryGetVector(dictionary, "Slots")) {
        if (!WW_CHECK(element.isMap(), "equipment slot is not a dictionary")) continue;
        const engine::VariantMap& slotInfo = element.asValueMap();
        if (!WW_CHECK(slotInfo.count("Name"), "equipment slot without \"Name\"")) continue;
        const std::string name = dictionaryGetString(slotInfo, "Name", "");
        // Either sign is enough: the flag, or the prefix anywhere in the name.
        const bool secondary = dictionaryGetBool(slotInfo, "Secondary", false) ||
                               name.find(SECONDARY_PREFIX) != std::string::npos;
        EquipmentSlot* slot =
            EquipmentSlot::create(name, dictionaryGetString(slotInfo, "Type", name), secondary);
        // Added before its item is equipped, because canEquipItem asks the slots in slots_.
        slots_.emplace_back(slot);

        engine::Variant itemValue;
        // A fixed "Item" wins when "RandomItem" is given as well.
        if (auto item = slotInfo.find("Item"); item != slotInfo.end()) {
            itemValue = item->second;
        } else if (auto random = slotInfo.find("RandomItem"); random != slotInfo.end()) {
            const engine::VariantList& choices = random->second.asValueList();
            if (choices.empty()) continue;  // nothing to pick from: the slot stays empty
            // The choice is made once: toValueMap saves the chosen item as "Item", so a restored
            // slot does not pick again.
            itemValue = choices[rand(static_cast<int>(choices.size()))];
        } else {
            continue;
        }
        if (EquippableItem* item = itemFromValue(itemValue)) equipItem(item, slot);
    }

    if (auto filters = dictionary.find("Filters"); filters != dictionary.end()) {
        // The whole list is kept, rejected elements included, for toValueMap to write back.
        filters_ = filters->second.asValueList();
        for (const engine::Variant& filter : filters_) {
            if (!WW_CHECK(filter.isMap(), "equipment filter is not a dictionary")) continue;
            const std::string slotName = dictionaryGetString(filter.asValueMap(), "SlotType", "");
            const std::string itemType = dictionaryGetString(filter.asValueMap(), "ItemType", "");
            for (const auto& slot : slots_)
                if (slot->getName() == slotName) slot->addAcceptedType(itemType);
        }
    }
}

// Takes the two forms that toValueMap writes, a file path or a dictionary with the item's data. A
// value of another type gives nullptr.
EquippableItem* EquipmentComponent::itemFromValue(const engine::Variant& value) const {
    InventoryItem* item = nullptr;
    if (value.isString())
        item = InventoryLoader::getInstance().createInventoryItem(value.asString());
    else if (value.isMap())
        item = InventoryLoader::getInstance().createInventoryItem(value.asValueMap());
    auto* equippable = dynamic_cast<EquippableItem*>(item);
    // A null item passes this check; only an item that was created but is not equippable is
    // reported.
    WW_CHECK(!item || equippable, "slot item %s cannot be equipped", item->getFilePath().c_str());
    return equippable;
}

void EquipmentComponent::toValueMap(engine::VariantMap& dictionary) const {
    engine::VariantList slots;
    for (const auto& slot : slots_) {
        engine::VariantMap saved{
            {"Name", slot->getName()}, {"Type", slot->getSlotKind()}, {"Secondary", slot->isSecondary()}};
        if (EquippableItem* item = slot->getItem()) {
            // An item with a path is saved as that path, one without as its full dictionary. If it
            // has neither, the slot is saved without an item.
            if (!item->getFilePath().empty())
                saved["Item"] = item->getFilePath();
            else if (WW_CHECK(!item->getDictionary().empty(), "equipped item %s has neither file nor data",
                              item->getName().c_str()))
                saved["Item"] = item->getDictionary();
        }
        slots.emplace_back(std::move(saved));
    }
    dictionary["Slots"] = slots;
    if (!filters_.empty()) dictionary["Filters"] = filters_;
}

bool EquipmentComponent::canEquipItem(const EquippableItem* item) const {
    for (const auto& slot : slots_)
        if (slot->canEquipItem(item)) return true;
    return false;
}

bool EquipmentComponent::equipItem(EquippableItem* item, EquipmentSlot* slot) {
    if (!canEquipItem(item)) return false;
    if (!slot) slot = findSlotOfType(item->getSlotKind());
    if (!slot) return false;
    // The item may be the one already in this slot, and removing it could drop the last reference.
    engine::RefPtr<EquippableItem> keep(item);
    // Going through the removal takes the old item's effects off the owner before the new ones are
    // added, so they cannot pile up.
    if (slot->getItem()) removeItemFromSlot(slot);
    slot->setItem(item);
    if (slot->isSecondary()) return true;
    if (EffectsComponent* effects = getEffectsComponent()) effects->addPermanentEffects(item->getEffects());
    item->didEquip(getOwner());
    return true;
}

void EquipmentComponent::removeItemFromSlot(EquipmentSlot* slot) {
    if (!WW_CHECK(slot, "no slot to empty")) return;
    // Only reports: a foreign slot is emptied all the same.
    WW_CHECK(ownsSlot(slot), "slot %s is not one of this equipment's", slot->getName().c_str());
    engine::RefPtr<EquippableItem> item(slot->getItem());
    // Mirrors the test in equipItem: what a secondary slot never added must not be taken away
    // here.
    if (item && !slot->isSecondary()) {
        if (EffectsComponent* effects = getEffectsComponent())
            effects->removePermanentEffects(item->getEffects());
        item->didUnequip(getOwner());
    }
    slot->setItem(nullptr);
}

bool EquipmentComponent::ownsSlot(const EquipmentSlot* slot) const {
    for (const auto& held : slots_)
        if (held.get() == slot) return true;
    return false;
}

EquipmentSlot* EquipmentComponent::getSlot(const std::string& name) const {
    for (const auto& slot : slots_)
        if (slot->getName() == name) return slot.get();
    return nullptr;
}

EquippableItem* EquipmentComponent::getItemForSlot(const std::string& name) const {
    EquipmentSlot* slot = getSlot(name);
    return slot ? slot->getItem() : nullptr;
}

// Prefers the first empty slot of the kind. When all of them are full it returns the last, whose
// item equipItem then replaces: with two full slots of one kind, the second gives way. nullptr
// means no slot has this kind.
EquipmentSlot* EquipmentComponent::findSlotOfType(const std::string& kind) const {
    EquipmentSlot* last = nullptr;
    for (const auto& slot : slots_) {
        if (slot->getSlotKind() != kind) continue;
        if (!slot->getItem()) return slot.get();
        last = slot.get();
    }
    return last;
}

// Items in secondary slots are included, although their effects are not active.
std::vector<engine::RefPtr<EquippableItem>> EquipmentComponent::getEquippedItems() const {
    std::vector<engine::RefPtr<EquippableItem>> items;
    for (const auto& slot : slots_)
        if (slot->getItem()) items.emplace_back(slot->getItem());
    return items;
}

bool EquipmentComponent::hasSecondaryItem(const std::string& name) const {
    return getItemForSlot(SECONDARY_PREFIX + name) != nullptr;
}

void EquipmentComponent::switchToSecondaryItem(const std::string& name) {
    EquipmentSlot* main = getSlot(name);
    EquipmentSlot* secondary = getSlot(SECONDARY_PREFIX + name);
    // Swaps only when both slots hold an item, so a switch never leaves the main slot empty for
    // lack of a secondary item.
    if (!main || !secondary || !main->getItem() || !secondary->getItem()) return;
    // These references keep both items alive while neither slot holds them.
    engine::RefPtr<EquippableItem> formerMain(main->getItem());
    engine::RefPtr<EquippableItem> formerSecondary(secondary->getItem());
    // Both slots are emptied before either is filled. The former main item's effects are therefore
    // gone before the other's are added, and equipItem finds nothing to replace.
    removeItemFromSlot(main);
    removeItemFromSlot(secondary);
    equipItem(formerSecondary, main);
    equipItem(formerMain, secondary);
}

// Creates the component on the owner when it is first needed, so even a const caller or a removal
// may add one. Without an owner it returns nullptr, and items are then placed or removed without
// touching effects.
EffectsComponent* EquipmentComponent::getEffectsComponent() const {
    engine::Node* owner = getOwner();
    if (!owner) return nullptr;
    if (auto* effects = findComponent<EffectsComponent>(owner)) return effects;
    EffectsComponent* effects = EffectsComponent::create();
    owner->addComponent(effects);
    return effects;
}

}  // namespace ww
