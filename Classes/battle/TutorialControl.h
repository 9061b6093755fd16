#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "battle/Tutorial.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
}  // namespace engine

namespace ww {

// The first battle's controls: 0.5 s after "StartBattle" the battle pauses under the overlay
// "TutorialControl", whose timelines "Health", "Fatigue", "Barrier", "Control" and "LetsPlay" play
// in turn, the first at once and then one per tap. The sixth tap ends it (the last page holds for
// one more tap, so that a quick double tap does not drop the player into the battle): the battle
// resumes, the overlay goes and the flag is set.
// The delayed start is an action on the battle: it goes with that battle and does nothing once
// the battle is no longer the running one. "GameOver" takes a shown overlay away unfinished.
class TutorialControl : public Tutorial {
public:
    static constexpr const char* TUTORIAL_NAME = "TutorialControl";
    static constexpr const char* LAYOUT = "TutorialControl";
    static constexpr float START_DELAY_SECONDS = 0.5f;
    static constexpr int START_ACTION_TAG = 6501;
    static constexpr int OVERLAY_Z_ORDER = 2000;
    static constexpr int TAPS_TO_FINISH = 6;
    static const std::vector<std::string>& timelineNames();

    static TutorialControl* create();
    TutorialControl();
    ~TutorialControl() override;

    std::vector<std::string> getEventNames() override;
    void handleEvent(const std::string& eventName, void* payload) override;
    void startTutorial();
    void runNextAnimation();
    // A tap on the overlay: the next timeline, or the end at the sixth.
    void tapped();
    void finishTutorial() override;

    engine::Node* getOverlay() const { return overlay_.get(); }

private:
    void removeOverlay();

    engine::RefPtr<engine::Node> overlay_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    std::deque<std::string> pending_;
    int taps_ = 0;
};

}  // namespace ww
