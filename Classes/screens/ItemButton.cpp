/*
 * Keeps one cell's item, count and display flags and mirrors them onto child nodes that the layout
 * reader hands over by name. The setters store a value first and touch the node only if it has
 * arrived, so item, count and highlight can be set before the layout is read. onAssignLayoutMember
 * then applies those stored values to the new nodes.
 */
#include "screens/ItemButton.h"

#include "app/NodeExtension.h"
#include "base/Log.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "progression/InventoryItem.h"

namespace ww {

ItemButton* ItemButton::create() {
    return engine::makeAutoreleased<ItemButton>();
}

bool ItemButton::init() {
    return Node::init();
}

void ItemButton::setItem(InventoryItem* item) {
    item_ = item;
    if (!icon_) return;
    icon_->setVisible(item != nullptr);
    if (item) NodeExtension::spriteSetImage(icon_, item->getIcon());
}

void ItemButton::setCount(int count) {
    count_ = count;
    if (!countLabel_) return;
    // A count of 0 hides the label but still writes "0" into it; from 1 up the number is visible.
    countLabel_->setVisible(count >= 1);
    countLabel_->setString(std::to_string(count));
}

void ItemButton::setSelected(bool selected) {
    selected_ = selected;
    if (cell_) cell_->setTexture(selected ? SELECTED_CELL_IMAGE : CELL_IMAGE);
}

void ItemButton::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    if (highlight_) highlight_->setVisible(highlighted);
}

bool ItemButton::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == ICON_MEMBER) {
        icon_ = dynamic_cast<engine::Sprite*>(node);
        WW_CHECK(icon_, "item button member \"%s\" is no sprite", ICON_MEMBER);
        // This call is virtual, so a subclass's setItem runs here too, perhaps before its own
        // members are assigned, and has to cope with missing nodes.
        setItem(item_.get());
        return true;
    }
    if (name == COUNT_MEMBER) {
        countLabel_ = engine::Label::asLabel(node);
        WW_CHECK(countLabel_, "item button member \"%s\" is no label", COUNT_MEMBER);
        setCount(count_);
        return true;
    }
    if (name == CELL_MEMBER) {
        cell_ = dynamic_cast<engine::Sprite*>(node);
        WW_CHECK(cell_, "item button member \"%s\" is no sprite", CELL_MEMBER);
        return true;
    }
    if (name == HIGHLIGHT_MEMBER) {
        highlight_ = node;
        highlight_->setVisible(highlighted_);
        return true;
    }
    return false;
}

}  // namespace ww
