#pragma once

#include "progression/InventoryItem.h"
#include "progression/Money.h"

namespace ww {

// Currency in the form of an item: entering the inventory turns it into money.
// { "Currency" (default "Coins"), "Amount" (required) } beside the item keys.
class MoneyPackItem : public InventoryItem {
public:
    static constexpr const char* CLASS_NAME = "MoneyPack";

    // Never null once made (a pack without an amount holds 0 coins, reported).
    Money* getMoney() const { return money_.get(); }

    bool init(const engine::VariantMap& dictionary) override;

private:
    engine::RefPtr<Money> money_;
};

}  // namespace ww
