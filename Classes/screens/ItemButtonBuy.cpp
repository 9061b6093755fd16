/*
 * Adds a price badge to an item button and runs the purchase behind it. A press on the badge calls
 * buy(), which hands the item to InventoryActions and, on success, reports to the owner through
 * the bought callback. The price is refreshed both when the item is set and when the badge node is
 * assigned, since either can come first.
 */
#include "screens/ItemButtonBuy.h"

#include <cmath>

#include "app/MenuButton.h"
#include "base/Log.h"
#include "bridges/CurrencyScreen.h"
#include "progression/Cost.h"
#include "progression/InventoryActions.h"
#include "progression/InventoryItem.h"
#include "progression/Profile.h"

namespace ww {

ItemButtonBuy* ItemButtonBuy::create() {
    return engine::makeAutoreleased<ItemButtonBuy>();
}

bool ItemButtonBuy::init() {
    return ItemButton::init();
}

void ItemButtonBuy::setItem(InventoryItem* item) {
    ItemButton::setItem(item);
    showPrice();
}

void ItemButtonBuy::setBuyButtonVisible(bool visible) {
    if (buyButton_) buyButton_->setVisible(visible);
}

bool ItemButtonBuy::isBuyButtonVisible() const {
    return buyButton_ && buyButton_->isVisible();
}

bool ItemButtonBuy::buy() {
    InventoryItem* item = getItem();
    if (!WW_CHECK(item, "a buy button without an item")) return false;
    engine::RefPtr<ItemButtonBuy> keepAlive(this);  // the bought callback may rebuild the screen
    InventoryActions actions(*Profile::getInstance(), {}, nullptr);
    // Set before buy() so that a lack of money during that call opens the currency screen.
    actions.setCannotPay([] { CurrencyScreen::open(); });
    if (!actions.buy(item)) return false;
    if (bought_) bought_(this);
    return true;
}

void ItemButtonBuy::showPrice() {
    InventoryItem* item = getItem();
    Cost* cost = item ? item->getCost() : nullptr;
    // The amount is rounded to the nearest whole number, so 99.5 shows as 100.
    if (buyButton_ && cost)
        buyButton_->setTitle(std::to_string(static_cast<int>(std::lround(cost->getAmount()))));
}

bool ItemButtonBuy::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == BUY_MEMBER) {
        buyButton_ = dynamic_cast<MenuButton*>(node);
        // Returns true even for a wrong node type: the name belongs to this class and is not
        // passed on to the base.
        if (!WW_CHECK(buyButton_, "item button member \"%s\" is no menu button", BUY_MEMBER)) return true;
        buyButton_->setVisible(false);
        buyButton_->setCallback([this] { buy(); });
        showPrice();
        return true;
    }
    return ItemButton::onAssignLayoutMember(name, node);
}

}  // namespace ww
