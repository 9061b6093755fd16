/*
 * Keeps a screen name from creation and announces it on each entry, so a node that leaves the
 * scene and enters again reports the screen again.
 */
#include "entity/ScreenTrackerComponent.h"

#include "app/GameEvents.h"
#include "bridges/AnalyticsService.h"

namespace ww {

ScreenTrackerComponent* ScreenTrackerComponent::create(const std::string& screenName) {
    auto* component = engine::makeAutoreleased<ScreenTrackerComponent>(screenName);
    if (component) component->setName(COMPONENT_NAME);
    return component;
}

bool ScreenTrackerComponent::init(const std::string& screenName) {
    screenName_ = screenName;
    return true;
}

void ScreenTrackerComponent::onEnter() {
    // Sent first, before a listener of the event can react.
    AnalyticsService::getInstance().sendScreenView(screenName_);
    postEvent(GameEvents::OPEN_SCREEN, screenName_);
}

}  // namespace ww
