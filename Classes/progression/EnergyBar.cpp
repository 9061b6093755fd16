/*
 * Keeps a progress bar in step with one hero's energy by polling the profile's EnergyHandler. Hero
 * and bar may arrive in either order: each setter calls sync, which does nothing until both are
 * there.
 */
#include "progression/EnergyBar.h"

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "media/ProgressTimer.h"
#include "progression/EnergyHandler.h"
#include "progression/Profile.h"

namespace ww {

EnergyBar* EnergyBar::create() {
    return engine::makeAutoreleased<EnergyBar>();
}

bool EnergyBar::init() {
    return Node::init();
}

void EnergyBar::setTrackHero(const std::string& hero) {
    hero_ = hero;
    sync();
    // Without this, a second call would leave the earlier repeat running beside the new one.
    stopActionByTag(SYNC_ACTION_TAG);
    engine::Action* repeat = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(SYNC_INTERVAL), engine::CallFunc::create([this] { sync(); })));
    repeat->setTag(SYNC_ACTION_TAG);
    runAction(repeat);
}

void EnergyBar::setBar(engine::ProgressTimer* bar) {
    bar_ = bar;
    sync();
}

void EnergyBar::sync() {
    if (!bar_ || hero_.empty()) return;
    const EnergyHandler* energy = Profile::getInstance()->getEnergyHandler();
    // An untracked hero would fail the check in getEnergy, and a maximum of 0 would be divided by.
    if (!energy || !energy->isHeroTracked(hero_) || energy->getMaxEnergyAmount() <= 0) return;
    // Energy 1.5 of 3 shows as 50.
    bar_->setPercentage(100.0f * energy->getEnergy(hero_) / energy->getMaxEnergyAmount());
}

void EnergyBar::onEnter() {
    Node::onEnter();
    sync();
}

bool EnergyBar::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name != BAR_MEMBER) return false;
    auto* bar = dynamic_cast<engine::ProgressTimer*>(node);
    if (!bar) return false;
    setBar(bar);
    return true;
}

}  // namespace ww
