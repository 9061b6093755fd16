/*
 * Builds the question asked before an item changes hands and fills it from that item. The layout
 * reader creates the dialog and hands each named node to onAssignLayoutMember, and
 * onLayoutNodeLoaded then reports what is absent. Only after that can setInventoryItem put the
 * item's picture, name and money into those nodes. Names that are not handled here go on to
 * ConfirmationDialog, which also owns the buttons and the answer.
 */
#include "screens/SellBuyConfirmationDialog.h"

#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "progression/Cost.h"
#include "progression/InventoryItem.h"
#include "progression/Money.h"

namespace ww {

SellBuyConfirmationDialog* SellBuyConfirmationDialog::create() {
    return engine::makeAutoreleased<SellBuyConfirmationDialog>();
}

// The classes are registered before the read, because the reader can only build a node of a class
// the library knows by name.
SellBuyConfirmationDialog* SellBuyConfirmationDialog::createFromLayout(const std::string& path) {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<SellBuyConfirmationDialog>(LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    library.registerClass<MoneyNode>(MoneyNode::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* dialog = dynamic_cast<SellBuyConfirmationDialog*>(reader.read(path));
    WW_CHECK(dialog, "\"%s\" gives no sell or buy confirmation", path.c_str());
    return dialog;
}

// A null item is reported and leaves the dialog as it was. Each node is tested before use, so a
// layout lacking one still shows the rest.
void SellBuyConfirmationDialog::setInventoryItem(InventoryItem* item, bool buying) {
    if (!WW_CHECK(item, "a sell or buy confirmation needs an item")) return;
    const Localization* texts = Localization::getInstance();
    setTitle(texts->getString(buying ? BUY_TITLE_KEY : SELL_TITLE_KEY));
    if (icon_) {
        NodeExtension::spriteSetImage(icon_, item->getIcon());
        // The scale goes back to 1 so that the fit starts from the picture at its own size, not
        // from a scale set earlier.
        icon_->setScale(1);
        NodeExtension::scaleToFit(icon_, ICON_SIZE, ICON_SIZE);
    }
    if (cost_) {
        if (buying) {
            // An item without a cost leaves the money display unchanged.
            if (Cost* cost = item->getCost()) cost_->setMoney(cost->getMoney(), false);
        } else {
            // The reference keeps the sell price alive until the display has taken it.
            engine::RefPtr<Money> price(item->getSellPrice());
            cost_->setMoney(price.get(), false);
        }
    }
    if (name_) name_->setString(texts->getString(item->getName(), "Name"));
}

// A node of the wrong type is reported and its member stays null, yet the name still counts as
// handled and true is returned.
bool SellBuyConfirmationDialog::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == ICON_MEMBER) {
        icon_ = dynamic_cast<engine::Sprite*>(node);
        WW_CHECK(icon_, "\"%s\" of a sell or buy confirmation must be a sprite", ICON_MEMBER);
    } else if (name == NAME_MEMBER) {
        name_ = engine::Label::asLabel(node);
        WW_CHECK(name_, "\"%s\" of a sell or buy confirmation must be a text label", NAME_MEMBER);
    } else if (name == COST_MEMBER) {
        cost_ = dynamic_cast<MoneyNode*>(node);
        WW_CHECK(cost_, "\"%s\" of a sell or buy confirmation must be a money display", COST_MEMBER);
    } else {
        return ConfirmationDialog::onAssignLayoutMember(name, node);
    }
    return true;
}

void SellBuyConfirmationDialog::onLayoutNodeLoaded(engine::Node* node) {
    ConfirmationDialog::onLayoutNodeLoaded(node);
    if (node != this) return;
    WW_CHECK(icon_, "a sell or buy confirmation needs \"%s\"", ICON_MEMBER);
    WW_CHECK(name_, "a sell or buy confirmation needs \"%s\"", NAME_MEMBER);
    WW_CHECK(cost_, "a sell or buy confirmation needs \"%s\"", COST_MEMBER);
}

}  // namespace ww
