#include "entity/ScreenTrackerComponent.h"

#include "app/EventDispatcherHelper.h"
#include "app/GameEvents.h"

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
    // The analytics screen report joins here once the platform bridges exist.
    EventDispatcherHelper::getInstance().dispatchEvent(GameEvents::OPEN_SCREEN, engine::Variant(screenName_));
}

}  // namespace ww
