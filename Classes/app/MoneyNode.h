#pragma once

#include <string>

#include "actions/ActionTween.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace ww {

class MenuButton;
class Money;

// Shows an amount of one currency: its icon ("Icon", the image ICON_FOLDER + currency + ".png")
// and the amount as a whole number ("AmountLabel", a text label, required), which counts to a new
// amount over COUNT_SECONDS when animated. The stored amount is always the target, fractions
// included; only the label shows whole steps. The optional "AddMore" button opens the currency
// screen.
class MoneyNode : public engine::Node,
                  public engine::ActionTweenDelegate,
                  public engine::LayoutMemberAssigner,
                  public engine::LayoutNodeLoadedListener {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "MoneyNode";
    static constexpr const char* AMOUNT_LABEL_MEMBER = "AmountLabel";
    static constexpr const char* ICON_MEMBER = "Icon";
    static constexpr const char* ADD_MORE_MEMBER = "AddMore";
    static constexpr const char* ICON_FOLDER = "LayoutImages/Common/";
    static constexpr const char* COUNT_KEY = "Amount";
    static constexpr int COUNT_ACTION_TAG = 171;
    static constexpr float COUNT_SECONDS = 0.7f;

    static MoneyNode* create();

    void setCurrency(const std::string& currency);
    const std::string& getCurrency() const { return currency_; }
    // Stores the amount and shows it at once (a running count stops).
    void setAmount(float amount);
    void setAmount(float amount, bool animated);
    float getAmount() const { return amount_; }
    void setMoney(const Money* money, bool animated);
    // The whole number the label shows now (mid-count: the count's step).
    long getShownAmount() const { return shown_; }

    engine::Label* getAmountLabel() const { return amountLabel_; }
    engine::Sprite* getIcon() const { return icon_; }
    MenuButton* getAddMoreButton() const { return addMore_; }

    void updateTweenAction(float value, const std::string& key) override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    // Reports a layout without its amount label.
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void showAmount(float value);
    void updateIcon();

    std::string currency_;
    float amount_ = 0;
    long shown_ = 0;
    engine::Label* amountLabel_ = nullptr;  // in this node's subtree
    engine::Sprite* icon_ = nullptr;
    MenuButton* addMore_ = nullptr;
};

}  // namespace ww
