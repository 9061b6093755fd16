#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "battle/Tutorial.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
class Scene;
}  // namespace engine

namespace ww {

// A tutorial laid over a screen the first time it opens: on "OpenScreen" with its screen name,
// 0.05 s later (an action on the running scene, so nothing happens once that scene has gone or is
// covered) the overlay layout fills the running scene; from 1.5 s after it appears the first tap
// that ends on it removes it and sets the flag. A layout that cannot be read shows nothing.
class ScreenTutorial : public Tutorial {
public:
    static constexpr float START_DELAY_SECONDS = 0.05f;
    static constexpr float TOUCH_DELAY_SECONDS = 1.5f;
    static constexpr int START_ACTION_TAG = 6502;
    static constexpr int OVERLAY_Z_ORDER = 2000;

    ScreenTutorial(std::string flagName, std::string screenName, std::string layout);
    ~ScreenTutorial() override;

    std::vector<std::string> getEventNames() override;
    void handleEvent(const std::string& eventName, void* payload) override;
    void startTutorial();
    void finishTutorial() override;

    engine::Node* getOverlay() const { return overlay_.get(); }
    bool isTouchEnabled() const { return touchListener_ != nullptr; }

protected:
    // After the overlay has gone and the flag is set.
    virtual void didFinish() {}

private:
    void enableTouch();
    void removeOverlay();

    std::string screenName_;
    std::string layout_;
    engine::RefPtr<engine::Node> overlay_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
};

}  // namespace ww
