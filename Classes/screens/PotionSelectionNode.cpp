/*
 * Keeps a row of potion buttons in step with the player's inventory and lets one of them be
 * selected. The layout hands over the buttons one by one, and each gets an item made from its
 * member name, which serves only as a sample of its kind. Counts and purchases are looked up
 * through that sample in the profile's inventory. Selection lives in the buttons themselves, and
 * changes to it go through setPotionSelected, which keeps the description and buy badges matching.
 */
#include "screens/PotionSelectionNode.h"

#include "app/Localization.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "media/Label.h"
#include "progression/ConsumableItem.h"
#include "progression/Inventory.h"
#include "progression/InventoryLoader.h"
#include "progression/Profile.h"
#include "screens/ItemButtonBuy.h"

namespace ww {

PotionSelectionNode* PotionSelectionNode::create() {
    return engine::makeAutoreleased<PotionSelectionNode>();
}

bool PotionSelectionNode::init() {
    return Node::init();
}

int PotionSelectionNode::ownedCount(const ItemButtonBuy* button) const {
    InventoryItem* item = button->getItem();
    return item ? Profile::getInstance()->getInventory()->getSameItemsCount(item) : 0;
}

// Counts first, then badges: buying a selected potion that stood at 0 raises its count and so
// takes its badge away.
void PotionSelectionNode::updatePotionNodes() {
    for (ItemButtonBuy* button : buttons_) button->setCount(ownedCount(button));
    updateBuyButtons();
}

void PotionSelectionNode::updateBuyButtons() {
    for (ItemButtonBuy* button : buttons_)
        button->setBuyButtonVisible(button->isSelected() && ownedCount(button) == 0);
}

// Asking for the state a button already has does nothing. Otherwise the whole row is cleared
// first, which is what keeps the selection to one button.
void PotionSelectionNode::setPotionSelected(ItemButtonBuy* button, bool selected) {
    if (!button || button->isSelected() == selected) return;
    for (ItemButtonBuy* other : buttons_) {
        other->setSelected(false);
        other->setBuyButtonVisible(false);
    }
    button->setSelected(selected);
    if (description_) {
        // The text key is the item's name, a slash and "Description". On deselection the old text
        // stays and is only hidden.
        if (selected && button->getItem())
            description_->setString(Localization::getInstance()->getString(button->getItem()->getName() +
                                                                           "/" + DESCRIPTION_TEXT_KEY));
        description_->setVisible(selected);
    }
    updateBuyButtons();
}

// Goes through setPotionSelected so that the description is hidden along with the selection.
void PotionSelectionNode::deselectAllPotions() {
    for (ItemButtonBuy* button : buttons_)
        if (button->isSelected()) setPotionSelected(button, false);
}

InventoryItem* PotionSelectionNode::getSelectedPotion() const {
    for (ItemButtonBuy* button : buttons_) {
        if (!button->isSelected()) continue;
        // The button's item is not one the player owns, so the owned one is looked up by name. The
        // cast also yields null when nothing was found.
        InventoryItem* kind = button->getItem();
        InventoryItem* owned =
            kind ? Profile::getInstance()->getInventory()->getFirstItem(kind->getName()) : nullptr;
        return dynamic_cast<ConsumableItem*>(owned);
    }
    return nullptr;
}

ItemButtonBuy* PotionSelectionNode::getPotionButton(const std::string& itemPath) const {
    for (std::size_t i = 0; i < paths_.size(); ++i)
        if (paths_[i] == itemPath) return buttons_[i];
    return nullptr;
}

void PotionSelectionNode::onEnter() {
    Node::onEnter();
    // Potions may have been bought or used on the screens in between.
    updatePotionNodes();
}

void PotionSelectionNode::addPotionButton(const std::string& itemPath, ItemButtonBuy* button) {
    InventoryItem* item = InventoryLoader::getInstance().createInventoryItem(itemPath);
    // A button without an item stays hidden and enters neither list, so buttons_ and paths_ keep
    // matching indices.
    if (!WW_CHECK(item, "potion button \"%s\" names no item", itemPath.c_str())) {
        button->setVisible(false);
        return;
    }
    button->setItem(item);
    button->setBoughtCallback([this](ItemButtonBuy*) { updatePotionNodes(); });
    NodeExtension::setupSimpleTouchHandlerWithCallback(
        button, [this, button](NodeExtension::TouchState state, bool inside) {
            // Until the touch ends, the highlight follows whether the finger is inside; only a
            // release inside toggles the selection.
            if (state != NodeExtension::TouchState::Ended) {
                button->setHighlighted(inside);
                return;
            }
            button->setHighlighted(false);
            if (inside) setPotionSelected(button, !button->isSelected());
        });
    buttons_.push_back(button);
    paths_.push_back(itemPath);
}

bool PotionSelectionNode::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // Tested before the names, so a potion button is taken whatever its member is called.
    if (auto* button = dynamic_cast<ItemButtonBuy*>(node)) {
        addPotionButton(name, button);
        return true;
    }
    if (name == DESCRIPTION_MEMBER) {
        description_ = engine::Label::asLabel(node);
        if (WW_CHECK(description_, "potion row member \"%s\" is no label", DESCRIPTION_MEMBER))
            description_->setVisible(false);
        return true;
    }
    if (name == TITLE_MEMBER) {
        if (engine::Label* title = engine::Label::asLabel(node))
            title->setString(Localization::getInstance()->getString(TITLE_TEXT_KEY));
        return true;
    }
    return false;
}

void PotionSelectionNode::onLayoutNodeLoaded(engine::Node* node) {
    // Load events of other nodes are ignored; the row's own comes when its buttons can be counted.
    if (node != this) return;
    WW_CHECK(description_, "the potion row has no \"%s\"", DESCRIPTION_MEMBER);
    updatePotionNodes();
}

}  // namespace ww
