#pragma once

#include <string>

#include "entity/BaseComponent.h"

namespace ww {

// Reports that a screen is shown: when its node enters the running scene, tells the analytics
// service the screen name, then posts GameEvents::OPEN_SCREEN with it.
class ScreenTrackerComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "ScreenTracker";

    static ScreenTrackerComponent* create(const std::string& screenName);
    bool init(const std::string& screenName);

    const std::string& getScreenName() const { return screenName_; }
    void onEnter() override;

private:
    std::string screenName_;
};

}  // namespace ww
