#pragma once

#include <string>

#include "progression/InventoryItem.h"

namespace ww {

// A potion: its effects are applied when it is used.
class ConsumableItem : public InventoryItem {
public:
    static constexpr const char* CLASS_NAME = "Consumable";
    enum PotionSize { SMALL = 0, MEDIUM = 1, LARGE = 2 };

    // "Potions/<name>/<small|medium|large>.plist"; nullptr when that file is not a consumable.
    static ConsumableItem* createPotion(const std::string& name, PotionSize size);
    static const char* getSizeWord(PotionSize size);
};

}  // namespace ww
