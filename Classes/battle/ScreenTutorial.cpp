/*
 * Shows an overlay in two delayed steps and takes it down on a tap. A matching event puts a short
 * delay on the running scene, startTutorial then builds the overlay, and a second delay on the
 * overlay itself turns on the touch listener whose end-of-touch finishes the tutorial. Whether
 * overlay_ and touchListener_ are set tells each step how far things have come.
 */
#include "battle/ScreenTutorial.h"

#include "actions/Actions.h"
#include "app/GameEvents.h"
#include "base/Variant.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "scene/Director.h"

namespace ww {

ScreenTutorial::ScreenTutorial(std::string flagName, std::string screenName, std::string layout)
    : Tutorial(std::move(flagName)), screenName_(std::move(screenName)), layout_(std::move(layout)) {}

// The listener's callback holds a raw pointer to this object, so the listener has to go with it.
ScreenTutorial::~ScreenTutorial() {
    removeOverlay();
}

std::vector<std::string> ScreenTutorial::getEventNames() {
    return {GameEvents::OPEN_SCREEN.name()};
}

void ScreenTutorial::handleEvent(const std::string&, void* payload) {
    const auto* name = static_cast<const engine::Variant*>(payload);
    if (!name || name->asString() != screenName_ || overlay_) return;
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (!running) return;
    // A repeated event restarts the wait instead of adding a second start: events at 0 and 0.03 s
    // give one start at 0.08 s.
    running->stopActionByTag(START_ACTION_TAG);
    engine::Action* start = engine::Sequence::create(
        engine::DelayTime::create(START_DELAY_SECONDS), engine::CallFunc::create([this, running] {
            if (engine::Director::getInstance().getRunningScene() == running) startTutorial();
        }));
    start->setTag(START_ACTION_TAG);
    running->runAction(start);
}

void ScreenTutorial::startTutorial() {
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    // The flag is read here, after the delay, so a tutorial completed in the meantime stays away.
    if (overlay_ || !running || !shouldTrack()) return;
    engine::Node* overlay = readOverlay(layout_);
    if (!overlay) return;
    overlay->setContentSize(running->getContentSize());
    overlay_ = overlay;
    running->addChild(overlay, OVERLAY_Z_ORDER);
    // The overlay's own delay: it cannot be dismissed in its first moments.
    overlay->runAction(engine::Sequence::create(engine::DelayTime::create(TOUCH_DELAY_SECONDS),
                                                engine::CallFunc::create([this] { enableTouch(); })));
}

void ScreenTutorial::enableTouch() {
    if (!overlay_ || touchListener_) return;
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    // Accepting each touch, wherever it lands, is what makes the end callback arrive; with
    // swallowing on, listeners after this one don't get the touch.
    touchListener_->onTouchBegan = [](engine::Touch*, engine::Event&) { return true; };
    touchListener_->onTouchEnded = [this](engine::Touch*, engine::Event&) { finishTutorial(); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_.get(),
                                                                                  overlay_.get());
}

// The hook runs last, so a subclass finds no overlay and a stored flag.
void ScreenTutorial::finishTutorial() {
    removeOverlay();
    setFlag();
    didFinish();
}

// Can be called repeatedly, as each part is checked first. The listener goes before the node that
// gives it its priority.
void ScreenTutorial::removeOverlay() {
    if (touchListener_) engine::EventDispatcher::getInstance().removeEventListener(touchListener_.get());
    touchListener_ = nullptr;
    if (overlay_) overlay_->removeFromParent();
    overlay_ = nullptr;
}

}  // namespace ww
