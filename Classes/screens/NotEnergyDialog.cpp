/*
 * Offers to refill the player's energy for gems and closes once the refill has gone through.
 * init() ties the accept button to an EnergyRefill made for the current profile, and the layout
 * members then receive their texts and the price. Accepting runs the refill; when it cannot be
 * paid, the currency screen opens and the dialog stays for another try. Without a profile the
 * dialog still opens and shows the standard price, but accepting only reports the problem.
 */
#include "screens/NotEnergyDialog.h"

#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "base/Log.h"
#include "bridges/CurrencyScreen.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "progression/EnergyRefill.h"
#include "progression/Profile.h"

namespace ww {

NotEnergyDialog* NotEnergyDialog::create() {
    return engine::makeAutoreleased<NotEnergyDialog>();
}

NotEnergyDialog* NotEnergyDialog::createFromLayout() {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<NotEnergyDialog>(LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    library.registerClass<MoneyNode>(MoneyNode::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* dialog = dynamic_cast<NotEnergyDialog*>(reader.read(LAYOUT));
    WW_CHECK(dialog, "\"%s\" gives no refill dialog", LAYOUT);
    return dialog;
}

// Defined where EnergyRefill is a complete type, which destroying refill_ requires.
NotEnergyDialog::NotEnergyDialog() = default;
NotEnergyDialog::~NotEnergyDialog() = default;

bool NotEnergyDialog::init() {
    if (!ConfirmationDialog::init()) return false;
    if (Profile* profile = Profile::getInstance()) {
        refill_ = std::make_unique<EnergyRefill>(*profile);
        // The dialog stays open over the currency screen, so the player can buy and accept again.
        refill_->setCannotPay([] { CurrencyScreen::open(); });
    }
    // Accepting must not close the dialog by itself: refillEnergy() hides it only after a
    // successful refill.
    setAutohideWhenAccepted(false);
    // The cast holds because the callback is set on this very object, so the dialog passed in is a
    // NotEnergyDialog.
    setAcceptedCallback(
        [](ConfirmationDialog* dialog) { static_cast<NotEnergyDialog*>(dialog)->refillEnergy(); });
    return true;
}

// Without a profile there is no refill, and the answer is false.
bool NotEnergyDialog::isFreeRefill() const {
    return refill_ && refill_->isFreeRefill();
}

void NotEnergyDialog::refillEnergy() {
    if (!WW_CHECK(refill_, "no profile to refill the energy of")) return;
    if (refill_->refill()) hide(true);
}

// Does nothing until the layout has supplied a money display, and falls back to the fixed cost
// when there is no refill to ask.
void NotEnergyDialog::showPrice() {
    if (!cost_) return;
    cost_->setCurrency(Profile::CURRENCY_GEMS);
    cost_->setAmount(refill_ ? refill_->getPrice() : EnergyRefill::REFILL_COST_VALUE);
}

// Claims its own names even when the node has the wrong type, which is reported; other names go on
// to the base dialog.
bool NotEnergyDialog::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == TITLE_ONE_MEMBER || name == TITLE_TWO_MEMBER) {
        auto* label = engine::Label::asLabel(node);
        if (WW_CHECK(label, "refill dialog member \"%s\" is no label", name.c_str()))
            label->setString(Localization::getInstance()->getString(
                name == TITLE_ONE_MEMBER ? TITLE_ONE_TEXT_KEY : TITLE_TWO_TEXT_KEY));
        return true;
    }
    if (name == COST_MEMBER) {
        cost_ = dynamic_cast<MoneyNode*>(node);
        WW_CHECK(cost_, "refill dialog member \"%s\" is no money display", COST_MEMBER);
        // The price is filled in as soon as the display arrives; if the cast failed, cost_ is null
        // and the call has no effect.
        showPrice();
        return true;
    }
    return ConfirmationDialog::onAssignLayoutMember(name, node);
}

}  // namespace ww
