/*
 * Keeps a bar in step with one unit through two channels: health notices scale the bar's fill, and
 * a check on each update notices when the unit has lost its parent. Both end in removeSoon, which
 * detaches the bar from the unit and queues its removal. The layout must be loaded before a target
 * is set, since the fill is scaled from the width found there.
 */
#include "battle/SimpleStatusBar.h"

#include <algorithm>

#include "actions/Actions.h"
#include "base/Log.h"
#include "layout/LayoutReader.h"
#include "units/FollowComponent.h"
#include "units/HealthComponent.h"

namespace ww {

SimpleStatusBar* SimpleStatusBar::create() {
    return engine::makeAutoreleased<SimpleStatusBar>();
}

SimpleStatusBar* SimpleStatusBar::createAndLinkWithTarget(engine::Node* unit) {
    engine::NodeClassLibrary::getShared().registerClass<SimpleStatusBar>(LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* bar = dynamic_cast<SimpleStatusBar*>(reader.read(LAYOUT));
    if (!WW_CHECK(bar, "\"%s\" gives no status bar", LAYOUT)) return nullptr;
    bar->setTarget(unit);
    return bar;
}

// The counted reference keeps the component alive until here, so the bar can still take itself off
// its listeners.
SimpleStatusBar::~SimpleStatusBar() {
    if (target_) target_->removeListener(this);
}

bool SimpleStatusBar::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name != HEALTH_MEMBER) return false;
    health_ = node;
    return true;
}

void SimpleStatusBar::onLayoutNodeLoaded(engine::Node* node) {
    // Other nodes' load notices are ignored; the scale is taken when the bar itself is loaded.
    if (node != this) return;
    if (WW_CHECK(health_, "the status bar needs its \"Health\"")) fullScale_ = health_->getScaleX();
}

void SimpleStatusBar::setTarget(engine::Node* unit) {
    auto* health =
        unit ? dynamic_cast<HealthComponent*>(unit->getComponent(HealthComponent::COMPONENT_NAME)) : nullptr;
    // Checked before anything changes, so a unit without health leaves the current target in
    // place.
    if (!WW_CHECK(health, "a status bar for a unit without health")) return;
    if (target_) target_->removeListener(this);
    target_ = health;
    FollowComponent* follow = FollowComponent::create(unit);
    // The height is measured once, here; later changes of the unit's size don't move the bar.
    follow->setOffset({0, unit->getBoundingBox().size.height});
    removeComponent(FollowComponent::COMPONENT_NAME);
    addComponent(follow);
    setLocalZOrder(unit->getLocalZOrder() + 1);
    // Placed at once, so the bar doesn't wait for the follow component to bring it to the unit.
    setPosition(unit->getPosition() + follow->getOffset());
    // Comes after target_ is set, because a first notice of zero health goes straight to
    // removeSoon, which uses it.
    health->addListener(this);  // tells the current health at once
    scheduleUpdate();
}

void SimpleStatusBar::onHealthChanged(HealthComponent* health, float, float newHealth) {
    const float maxHealth = health->getMaxHealth();
    // With a full scale of 0.8, 30 of 120 health gives a share of 0.25 and a scale of 0.2. A
    // maximum of 0 gives an empty bar instead of a division by zero.
    const float share = maxHealth > 0 ? std::clamp(newHealth / maxHealth, 0.0f, 1.0f) : 0;
    if (health_) health_->setScaleX(fullScale_ * share);
    if (newHealth <= 0) removeSoon();
}

void SimpleStatusBar::update(float) {
    // A unit that left the field alive takes its bar with it.
    engine::Node* unit = target_ ? target_->getOwner() : nullptr;
    if (!unit || !unit->getParent()) removeSoon();
}

void SimpleStatusBar::removeSoon() {
    // Not inside the health notice: the component is still walking its listeners.
    if (leaving_) return;
    // Set first, so a later update or notice can't queue a second removal.
    leaving_ = true;
    if (target_) {
        target_->removeListener(this);
        target_ = nullptr;
    }
    unscheduleUpdate();
    runAction(engine::RemoveSelf::create());
}

}  // namespace ww
