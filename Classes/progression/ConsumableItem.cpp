/*
 * Builds potions from their files: the size becomes the last word of the path, the loader creates
 * the item, and a cast turns anything that is not a ConsumableItem into nullptr.
 */
#include "progression/ConsumableItem.h"

#include "base/Log.h"
#include "progression/InventoryLoader.h"

namespace ww {

const char* ConsumableItem::getSizeWord(PotionSize size) {
    switch (size) {
        case SMALL:
            return "small";
        case MEDIUM:
            return "medium";
        case LARGE:
            return "large";
    }
    // Reached only by a number cast to PotionSize that is no enumerator.
    WW_ASSERT_FAIL("unknown potion size %d", static_cast<int>(size));
    return "small";
}

ConsumableItem* ConsumableItem::createPotion(const std::string& name, PotionSize size) {
    InventoryItem* item = InventoryLoader::getInstance().createInventoryItem("Potions/" + name + "/" +
                                                                             getSizeWord(size) + ".plist");
    return dynamic_cast<ConsumableItem*>(item);
}

}  // namespace ww
