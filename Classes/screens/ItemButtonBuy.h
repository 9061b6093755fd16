#pragma once

#include <functional>
#include <string>

#include "screens/ItemButton.h"

namespace ww {

class MenuButton;

// An item button with a buy badge (layout class "ItemButtonBuy"; member "BuyButton", a
// MenuButton titled with the price). The badge is hidden until the owner shows it. Pressing it
// buys one fresh copy of the item through the inventory's buy move (loaded first, then paid and
// added in one grouped save); without the money the currency screen opens and nothing changes.
// After a purchase the bought callback runs (the owner updates counts and the badge there).
class ItemButtonBuy : public ItemButton {
public:
    using Bought = std::function<void(ItemButtonBuy*)>;

    static constexpr const char* LAYOUT_CLASS_NAME = "ItemButtonBuy";
    static constexpr const char* BUY_MEMBER = "BuyButton";

    static ItemButtonBuy* create();
    bool init() override;

    void setItem(InventoryItem* item) override;
    void setBuyButtonVisible(bool visible);
    bool isBuyButtonVisible() const;
    MenuButton* getBuyButton() const { return buyButton_; }
    void setBoughtCallback(Bought callback) { bought_ = std::move(callback); }
    // True when one copy was bought.
    bool buy();

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

private:
    void showPrice();

    MenuButton* buyButton_ = nullptr;  // a child of the layout
    Bought bought_;
};

}  // namespace ww
