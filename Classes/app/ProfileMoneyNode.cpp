/*
 * Keeps a money display in step with one currency of the profile. Entering the scene starts the
 * subscription and copies the current amount, each change event then leads through
 * onCurrencyCountChanged to an animated update, and leaving the scene ends the subscription. With
 * auto-visibility on, a large enough change also starts a flash that ends hidden.
 */
#include "app/ProfileMoneyNode.h"

#include <cmath>

#include "actions/Actions.h"
#include "app/GameEvents.h"
#include "progression/Profile.h"

namespace ww {

ProfileMoneyNode* ProfileMoneyNode::create() {
    return engine::makeAutoreleased<ProfileMoneyNode>();
}

bool ProfileMoneyNode::init() {
    setCascadeOpacityEnabled(true);
    return true;
}

float ProfileMoneyNode::profileAmount() const {
    return Profile::getInstance()->getCurrencyAmount(getCurrency());
}

void ProfileMoneyNode::registerAsCurrencyObserver() {
    currencyChanges_.reset();
    currencyChanges_ =
        listenEvent(GameEvents::CURRENCY_COUNT_CHANGED, [this](Profile*) { onCurrencyCountChanged(); });
}

void ProfileMoneyNode::onEnter() {
    MoneyNode::onEnter();
    registerAsCurrencyObserver();
    // Catches up with changes made while the node was out of the scene and not listening.
    if (!getCurrency().empty()) setAmount(profileAmount(), false);
}

void ProfileMoneyNode::onExit() {
    currencyChanges_.reset();
    MoneyNode::onExit();
}

void ProfileMoneyNode::onCurrencyCountChanged() {
    if (getCurrency().empty()) return;
    const float amount = profileAmount();
    // The comparison comes before setAmount, which replaces the amount it is measured against.
    if (autoVisibility_ && std::fabs(amount - getAmount()) >= CHANGE_THRESHOLD) showForAWhile();
    setAmount(amount, true);
}

void ProfileMoneyNode::showForAWhile() {
    // Only one flash may run: the final ToggleVisibility hides the node only because it is visible
    // at that point, and a second toggle would show it again.
    stopActionByTag(FLASH_ACTION_TAG);
    setVisible(true);
    engine::Action* flash = engine::Sequence::create(
        {engine::FadeTo::create(FLASH_IN_SECONDS, 255), engine::DelayTime::create(FLASH_HOLD_SECONDS),
         engine::FadeTo::create(FLASH_OUT_SECONDS, 0), engine::ToggleVisibility::create()});
    flash->setTag(FLASH_ACTION_TAG);
    runAction(flash);
}

void ProfileMoneyNode::setAutoVisibility(bool on) {
    autoVisibility_ = on;
    if (on) {
        showForAWhile();
        return;
    }
    // A flash cut short would leave the display hidden or transparent.
    stopActionByTag(FLASH_ACTION_TAG);
    setOpacity(255);
    setVisible(true);
}

bool ProfileMoneyNode::onAssignLayoutCustomProperty(engine::Node*, const std::string& name,
                                                    const engine::Variant& value) {
    if (name == CURRENCY_PROPERTY) {
        // The currency goes first because profileAmount() reads it back through getCurrency().
        setCurrency(value.asString());
        setAmount(profileAmount());
    } else if (name == AUTO_VISIBILITY_PROPERTY) {
        setAutoVisibility(value.asBool());
    } else {
        return false;
    }
    return true;
}

}  // namespace ww
