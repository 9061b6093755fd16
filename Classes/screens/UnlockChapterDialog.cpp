/*
 * Adds a price display to the confirmation dialog. Reading the layout fills cost_, and setCost
 * then passes the currency name and amount to it, so setCost has an effect only after the read.
 */
#include "screens/UnlockChapterDialog.h"

#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "base/Log.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "progression/Cost.h"

namespace ww {

UnlockChapterDialog* UnlockChapterDialog::create() {
    return engine::makeAutoreleased<UnlockChapterDialog>();
}

UnlockChapterDialog* UnlockChapterDialog::createFromLayout() {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<UnlockChapterDialog>(LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    library.registerClass<MoneyNode>(MoneyNode::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* dialog = dynamic_cast<UnlockChapterDialog*>(reader.read(LAYOUT));
    WW_CHECK(dialog, "\"%s\" gives no chapter unlock dialog", LAYOUT);
    return dialog;
}

void UnlockChapterDialog::setCost(const Cost* cost) {
    // Without a money node from the layout, or with a null price, the display keeps what it
    // showed.
    if (!cost_ || !cost) return;
    cost_->setCurrency(cost->getCurrencyName());
    cost_->setAmount(cost->getAmount());
}

bool UnlockChapterDialog::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == COST_MEMBER) {
        cost_ = dynamic_cast<MoneyNode*>(node);
        return true;
    }
    // Other names, such as those of the title and buttons, go to the base dialog.
    return ConfirmationDialog::onAssignLayoutMember(name, node);
}

}  // namespace ww
