#pragma once

#include <string>

#include "progression/InventoryItem.h"

namespace engine {
class Node;
}

namespace ww {

// An item worn in an equipment slot: "Slot" is the kind of slot it fits, "Type" narrows the
// slots that filter by type.
class EquippableItem : public InventoryItem {
public:
    static constexpr const char* CLASS_NAME = "Equip";
    static constexpr const char* SLOT_KEY = "Slot";
    static constexpr const char* TYPE_KEY = "Type";

    const std::string& getSlotKind() const { return slotKind_; }
    const std::string& getItemType() const { return itemType_; }

    // Called by the equipment after the item's effects went to the wearer / before they leave.
    virtual void didEquip(engine::Node* /*node*/) {}
    virtual void didUnequip(engine::Node* /*node*/) {}

    bool init(const engine::VariantMap& dictionary) override;

protected:
    void setSlotKind(std::string kind) { slotKind_ = std::move(kind); }

private:
    std::string slotKind_;
    std::string itemType_;
};

}  // namespace ww
