#pragma once

#include <string>
#include <vector>

#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Label;
}

namespace ww {

class InventoryItem;
class ItemButtonBuy;

// The potion row of the preparation dialog (layout class "PotionSelector"). Every member that is
// an ItemButtonBuy is a potion: its member name is the item file path. Each button shows how many
// of that potion the player owns (on load and on every entry); a tap toggles its selection, one at
// a time, with the potion's description under the row; a selected potion the player owns none of
// shows its buy badge, and a purchase updates the counts.
//
// Selecting takes nothing from the inventory: getSelectedPotion() names the owned item the battle
// will take, and the road into the battle removes it when the battle scene exists.
class PotionSelectionNode : public engine::Node,
                            public engine::LayoutMemberAssigner,
                            public engine::LayoutNodeLoadedListener {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "PotionSelector";
    static constexpr const char* DESCRIPTION_MEMBER = "Description";
    static constexpr const char* TITLE_MEMBER = "Title";
    static constexpr const char* TITLE_TEXT_KEY = "Potions";
    static constexpr const char* DESCRIPTION_TEXT_KEY = "Description";

    static PotionSelectionNode* create();
    bool init() override;

    void updatePotionNodes();
    void setPotionSelected(ItemButtonBuy* button, bool selected);
    void deselectAllPotions();
    // The first owned consumable of the selected button's kind; null when none is selected or owned.
    InventoryItem* getSelectedPotion() const;

    const std::vector<ItemButtonBuy*>& getPotionButtons() const { return buttons_; }
    ItemButtonBuy* getPotionButton(const std::string& itemPath) const;
    engine::Label* getDescription() const { return description_; }

    void onEnter() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void addPotionButton(const std::string& itemPath, ItemButtonBuy* button);
    void updateBuyButtons();
    int ownedCount(const ItemButtonBuy* button) const;

    std::vector<ItemButtonBuy*> buttons_;  // children of the layout
    std::vector<std::string> paths_;       // beside buttons_
    engine::Label* description_ = nullptr;
};

}  // namespace ww
