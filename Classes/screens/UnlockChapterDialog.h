#pragma once

#include "screens/ConfirmationDialog.h"

namespace ww {

class Cost;
class MoneyNode;

// The question before a chapter is bought: the chosen price ("Cost", a money display) with the
// confirmation dialog's title and buttons. It only shows; the caller pays in its accepted callback.
class UnlockChapterDialog : public ConfirmationDialog {
public:
    static constexpr const char* LAYOUT = "Dialogs/UnlockChapterDialog";
    static constexpr const char* LAYOUT_CLASS_NAME = "UnlockChapterDialog";
    static constexpr const char* COST_MEMBER = "Cost";

    static UnlockChapterDialog* create();
    // Registers the class and reads the layout; nullptr (reported) when it gives no dialog.
    static UnlockChapterDialog* createFromLayout();

    void setCost(const Cost* cost);
    MoneyNode* getCostNode() const { return cost_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

private:
    MoneyNode* cost_ = nullptr;  // a child of the layout
};

}  // namespace ww
