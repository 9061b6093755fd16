/*
 * Reads the money from the item's own dictionary and puts 0 coins in place of a missing amount.
 */
#include "progression/MoneyPackItem.h"

#include "progression/Profile.h"

namespace ww {

bool MoneyPackItem::init(const engine::VariantMap& dictionary) {
    if (!InventoryItem::init(dictionary)) return false;
    money_ = Money::create(dictionary);
    if (!money_) money_ = Money::create(Profile::CURRENCY_COINS, 0);
    return true;
}

}  // namespace ww
