/*
 * Reads the slot kind and type once the base set-up has succeeded; a missing key leaves its string
 * empty.
 */
#include "progression/EquippableItem.h"

#include "app/Collections.h"

namespace ww {

bool EquippableItem::init(const engine::VariantMap& dictionary) {
    if (!InventoryItem::init(dictionary)) return false;
    slotKind_ = dictionaryGetString(dictionary, SLOT_KEY, "");
    itemType_ = dictionaryGetString(dictionary, TYPE_KEY, "");
    return true;
}

}  // namespace ww
