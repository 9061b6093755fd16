#pragma once

#include <string>
#include <vector>

#include "base/Variant.h"
#include "entity/BaseComponent.h"
#include "progression/EquipmentSlot.h"
#include "progression/Serializable.h"

namespace ww {

class EffectsComponent;

// The named slots of a unit that wears items (the hero). An item in a (primary) slot gives the
// unit its effects as permanent effects and is told didEquip (a weapon configures the "Weapon"
// component); taking it out removes them again. Saved with the hero through Profile::updateHero.
//
// { "Slots": [{ "Name", "Type" (default the name), "Secondary", "Item" | "RandomItem" }],
//   "Filters": [{ "SlotType": slot name, "ItemType": type }] }. A slot whose name contains
// "Secondary" is secondary. Filters apply after the set-up items went in.
class EquipmentComponent : public BaseComponent, public Serializable {
public:
    static constexpr const char* COMPONENT_NAME = "Equipment";
    static constexpr const char* SECONDARY_PREFIX = "Secondary";

    static EquipmentComponent* create();

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    // An item without a file (inline in the prefab) is saved as its dictionary.
    void toValueMap(engine::VariantMap& dictionary) const override;

    const std::vector<engine::RefPtr<EquipmentSlot>>& getSlots() const { return slots_; }
    bool canEquipItem(const EquippableItem* item) const;
    // Into `slot`, or into the first empty slot of the item's kind, else the last of that kind.
    // A held item is taken out first. False when no slot of this component can take the item.
    bool equipItem(EquippableItem* item, EquipmentSlot* slot = nullptr);
    void removeItemFromSlot(EquipmentSlot* slot);

    EquipmentSlot* getSlot(const std::string& name) const;
    EquippableItem* getItemForSlot(const std::string& name) const;
    EquipmentSlot* findSlotOfType(const std::string& kind) const;
    std::vector<engine::RefPtr<EquippableItem>> getEquippedItems() const;

    bool hasSecondaryItem(const std::string& name) const;
    // Swaps the items of slot `name` and slot "Secondary" + name when both hold one.
    void switchToSecondaryItem(const std::string& name);

    // The owner's effects component, added when it has none; nullptr without an owner.
    EffectsComponent* getEffectsComponent() const;

    bool init() { return true; }

private:
    bool ownsSlot(const EquipmentSlot* slot) const;
    EquippableItem* itemFromValue(const engine::Variant& value) const;

    std::vector<engine::RefPtr<EquipmentSlot>> slots_;
    engine::VariantList filters_;
};

}  // namespace ww
