#pragma once

#include <memory>
#include <string>

#include "screens/ConfirmationDialog.h"

namespace ww {

class EnergyRefill;
class MoneyNode;

// Offered when the hero is too tired to fight: refill every hero's energy, free for the first
// refills of an installation, else for gems. Whether it is free is read once, when the dialog is
// made. Accepting refills and closes the dialog; without the gems it opens the currency screen and
// stays, so the player can buy and accept again. It does not hide on accept by itself.
class NotEnergyDialog : public ConfirmationDialog {
public:
    static constexpr const char* LAYOUT = "Dialogs/NotEnergyDialog";
    static constexpr const char* LAYOUT_CLASS_NAME = "NotEnergyDialog";
    static constexpr const char* TITLE_ONE_MEMBER = "TitleOne";
    static constexpr const char* TITLE_TWO_MEMBER = "TitleTwo";
    static constexpr const char* COST_MEMBER = "Cost";
    static constexpr const char* TITLE_ONE_TEXT_KEY = "NotEnoughEnergy";
    static constexpr const char* TITLE_TWO_TEXT_KEY = "HeroTired";
    static constexpr const char* CANCEL_TEXT_KEY = "Cancel";
    static constexpr const char* REFILL_TEXT_KEY = "Refill";
    static constexpr const char* COUNT_FREE_REFILL = "countFreeRefill";

    static NotEnergyDialog* create();
    // Null (reported) when the layout cannot be read.
    static NotEnergyDialog* createFromLayout();

    NotEnergyDialog();
    ~NotEnergyDialog() override;
    bool init() override;

    bool isFreeRefill() const;
    void refillEnergy();
    MoneyNode* getCostNode() const { return cost_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

private:
    void showPrice();

    std::unique_ptr<EnergyRefill> refill_;
    MoneyNode* cost_ = nullptr;  // a child of the layout
};

}  // namespace ww
