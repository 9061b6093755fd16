/*
 * Sets up a slot and decides what it takes: the kind must match, then the type if any are listed;
 * null is refused.
 */
#include "progression/EquipmentSlot.h"

namespace ww {

bool EquipmentSlot::init(const std::string& name, const std::string& kind, bool secondary) {
    name_ = name;
    kind_ = kind;
    secondary_ = secondary;
    return true;
}

bool EquipmentSlot::canEquipItem(const EquippableItem* item) const {
    if (!item || item->getSlotKind() != kind_) return false;
    return acceptedTypes_.empty() || acceptedTypes_.count(item->getItemType()) > 0;
}

}  // namespace ww
