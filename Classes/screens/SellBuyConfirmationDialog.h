#pragma once

#include <string>

#include "screens/ConfirmationDialog.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace ww {

class InventoryItem;
class MoneyNode;

// The question before a purchase or a sale: the item's icon ("Icon"), its name ("Name"), the
// money that changes hands ("Cost": the price when buying, the sell price when selling) under a
// "Title". One accept gives one callback (ConfirmationDialog), so a double tap pays once.
class SellBuyConfirmationDialog : public ConfirmationDialog {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "SellBuyConfirmationDialog";
    static constexpr const char* LAYOUT = "Shop/SellBuyConfirmationDialog";
    static constexpr const char* ICON_MEMBER = "Icon";
    static constexpr const char* NAME_MEMBER = "Name";
    static constexpr const char* COST_MEMBER = "Cost";
    static constexpr const char* BUY_TITLE_KEY = "BuyThisItem";
    static constexpr const char* SELL_TITLE_KEY = "SellThisItem";
    static constexpr float ICON_SIZE = 170;

    static SellBuyConfirmationDialog* create();
    // Registers the layout classes and reads the layout; nullptr (reported) when it gives no such
    // dialog.
    static SellBuyConfirmationDialog* createFromLayout(const std::string& path = LAYOUT);

    void setInventoryItem(InventoryItem* item, bool buying);

    engine::Sprite* getIcon() const { return icon_; }
    engine::Label* getNameLabel() const { return name_; }
    MoneyNode* getCostNode() const { return cost_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    engine::Sprite* icon_ = nullptr;  // all in this node's subtree
    engine::Label* name_ = nullptr;
    MoneyNode* cost_ = nullptr;
};

}  // namespace ww
