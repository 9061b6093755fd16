/*
 * Keeps a target amount and a separately shown whole number, and brings the label from one to the
 * other. An animated change runs a tagged tween that calls back into updateTweenAction(), and each
 * label change goes through showAmount(). Layout members and values may arrive in either order,
 * because assigning a member applies the stored value to it.
 */
#include "app/MoneyNode.h"

#include <cmath>

#include "app/MenuButton.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "bridges/CurrencyScreen.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "progression/Money.h"

namespace ww {

MoneyNode* MoneyNode::create() {
    return engine::makeAutoreleased<MoneyNode>();
}

void MoneyNode::setCurrency(const std::string& currency) {
    currency_ = currency;
    showAmount(amount_);
    updateIcon();
}

void MoneyNode::setAmount(float amount) {
    stopActionByTag(COUNT_ACTION_TAG);
    // amount_ already holds the target during a count, so shown_ must match too: a count from 100
    // to 200 stopped at 150 still has to show 200.
    if (amount == amount_ && shown_ == static_cast<long>(std::trunc(amount))) return;
    amount_ = amount;
    showAmount(amount);
}

void MoneyNode::setAmount(float amount, bool animated) {
    if (!animated) {
        setAmount(amount);
        return;
    }
    // A running count to the same target goes on undisturbed.
    if (amount == amount_) return;
    // A new target mid-count replaces the count, starting where the label is.
    const float from = getActionByTag(COUNT_ACTION_TAG) ? static_cast<float>(shown_) : amount_;
    stopActionByTag(COUNT_ACTION_TAG);
    amount_ = amount;
    engine::Action* count = engine::ActionTween::create(COUNT_SECONDS, COUNT_KEY, from, amount);
    count->setTag(COUNT_ACTION_TAG);
    runAction(count);
}

void MoneyNode::setMoney(const Money* money, bool animated) {
    if (!WW_CHECK(money, "a money display needs money")) return;
    setCurrency(money->getCurrencyName());
    setAmount(money->getAmount(), animated);
}

void MoneyNode::updateTweenAction(float value, const std::string& key) {
    if (key == COUNT_KEY) showAmount(value);
}

void MoneyNode::showAmount(float value) {
    // Cuts towards zero: 12.9 shows 12 and -12.9 shows -12. Converting infinity or NaN to long is
    // undefined, so those show 0.
    shown_ = std::isfinite(value) ? static_cast<long>(std::trunc(value)) : 0;
    if (amountLabel_) amountLabel_->setString(std::to_string(shown_));
}

void MoneyNode::updateIcon() {
    // While no currency is set, the icon keeps the image it has.
    if (icon_ && !currency_.empty()) NodeExtension::spriteSetImage(icon_, ICON_FOLDER + currency_ + ".png");
}

bool MoneyNode::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == AMOUNT_LABEL_MEMBER) {
        amountLabel_ = engine::Label::asLabel(node);
        WW_CHECK(amountLabel_, "the amount of a money display must be a text label");
        showAmount(amount_);
    } else if (name == ICON_MEMBER) {
        icon_ = dynamic_cast<engine::Sprite*>(node);
        WW_CHECK(icon_, "the icon of a money display must be a sprite");
        updateIcon();
    } else if (name == ADD_MORE_MEMBER) {
        addMore_ = dynamic_cast<MenuButton*>(node);
        // The name is still claimed when the type is wrong; returning here avoids using the null
        // pointer.
        if (!WW_CHECK(addMore_, "\"AddMore\" of a money display must be a MenuButton")) return true;
        addMore_->setCallback([] { CurrencyScreen::open(); });
    } else {
        return false;
    }
    return true;
}

void MoneyNode::onLayoutNodeLoaded(engine::Node*) {
    WW_CHECK(amountLabel_, "a money display without its \"AmountLabel\"");
}

}  // namespace ww
