/*
 * Cycles a stored speed and passes each change on. Presses go through cycleSpeed to setSpeed, the
 * one place that stores, shows and announces a value, while init just reads the stored one without
 * telling the listener.
 */
#include "battle/SpeedButton.h"

#include <algorithm>
#include <string>

#include "platform/UserDefault.h"

namespace ww {

SpeedButton* SpeedButton::create() {
    return engine::makeAutoreleased<SpeedButton>();
}

bool SpeedButton::init() {
    if (!MenuButton::init()) return false;
    speed_ = getStoredSpeed();
    setCallback([this] { cycleSpeed(); });
    return true;
}

int SpeedButton::getStoredSpeed() {
    const int stored = engine::UserDefault::getInstance().getIntegerForKey(SPEED_KEY, MIN_SPEED);
    return std::clamp(stored, MIN_SPEED, MAX_SPEED);
}

void SpeedButton::setSpeed(int speed) {
    speed_ = std::clamp(speed, MIN_SPEED, MAX_SPEED);
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setIntegerForKey(SPEED_KEY, speed_);
    settings.flush();
    showSpeed();
    if (listener_) listener_(speed_);
}

void SpeedButton::cycleSpeed() {
    // From 1 this gives 2, then 3, then 1 again.
    setSpeed(speed_ >= MAX_SPEED ? MIN_SPEED : speed_ + 1);
}

void SpeedButton::showSpeed() {
    setTitle(std::to_string(speed_) + "x");
}

bool SpeedButton::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    const bool taken = MenuButton::onAssignLayoutMember(name, node);
    // The title node arrives after init has read the speed, so the text is first filled in here.
    if (taken && name == TITLE_MEMBER) showSpeed();
    return taken;
}

}  // namespace ww
