/*
 * Runs a tutorial overlay as a small queue-driven sequence. A battle start schedules
 * startTutorial, which claims the shared battle overlay, pauses the game, shows the layout and
 * fills pending_ with the timeline names. Taps then lead through tapped to runNextAnimation, which
 * takes one name off the queue each time. finishTutorial is the completed end, while removeOverlay
 * is the teardown shared with "GameOver" and the destructor.
 */
#include "battle/TutorialControl.h"

#include "actions/Actions.h"
#include "app/GameEvents.h"
#include "battle/GameScene.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "layout/LayoutAnimationManager.h"
#include "scene/Director.h"

namespace ww {

const std::vector<std::string>& TutorialControl::timelineNames() {
    static const std::vector<std::string> names{"Health", "Fatigue", "Barrier", "Control", "LetsPlay"};
    return names;
}

TutorialControl* TutorialControl::create() {
    return engine::makeAutoreleased<TutorialControl>();
}

TutorialControl::TutorialControl() : Tutorial(TUTORIAL_NAME) {}

TutorialControl::~TutorialControl() {
    removeOverlay();
}

std::vector<std::string> TutorialControl::getEventNames() {
    return {GameEvents::START_BATTLE.name(), GameEvents::GAME_OVER.name()};
}

void TutorialControl::handleEvent(const std::string& eventName, void*) {
    if (eventName == GameEvents::GAME_OVER.name()) {
        removeOverlay();
        return;
    }
    GameScene* battle = findBattleScene();
    if (!battle) return;
    // A second "StartBattle" on the same scene replaces the waiting start, so two never run.
    battle->stopActionByTag(START_ACTION_TAG);
    engine::Action* start = engine::Sequence::create(
        engine::DelayTime::create(START_DELAY_SECONDS), engine::CallFunc::create([this, battle] {
            // The scene is compared first, so isBattleRunning is asked only of the battle that is
            // still current.
            if (findBattleScene() == battle && battle->isBattleRunning()) startTutorial();
        }));
    start->setTag(START_ACTION_TAG);
    battle->runAction(start);
}

void TutorialControl::startTutorial() {
    // The claim comes last because it alone must be given back: when an earlier test fails there
    // is nothing to release.
    if (overlay_ || !shouldTrack() || !claimBattleOverlay()) return;
    engine::Node* overlay = readOverlay(LAYOUT);
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (!overlay || !running) {
        releaseBattleOverlay();
        return;
    }
    pauseGame();
    overlay_ = overlay;
    running->addChild(overlay, OVERLAY_Z_ORDER);
    pending_.assign(timelineNames().begin(), timelineNames().end());
    taps_ = 0;
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [](engine::Touch*, engine::Event&) { return true; };
    touchListener_->onTouchEnded = [this](engine::Touch*, engine::Event&) { tapped(); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_.get(),
                                                                                  overlay);
    // Must follow the setup above, as a layout without timelines finishes the tutorial right here.
    runNextAnimation();
}

void TutorialControl::tapped() {
    // With five names the start plays the first, taps 1 to 4 play the others, tap 5 finds the
    // queue empty and tap 6 finishes.
    if (++taps_ >= TAPS_TO_FINISH) {
        finishTutorial();
        return;
    }
    // The last page stays up until the finishing tap.
    if (!pending_.empty()) runNextAnimation();
}

void TutorialControl::runNextAnimation() {
    if (!overlay_) return;
    engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::getFor(overlay_.get());
    if (pending_.empty() || !animations || !animations->hasTimelines()) {
        finishTutorial();
        return;
    }
    const std::string name = pending_.front();
    pending_.pop_front();
    animations->runAnimation(name);
}

void TutorialControl::finishTutorial() {
    resumeGame();
    removeOverlay();
    setFlag();
}

void TutorialControl::removeOverlay() {
    // The listener's lambda captures this, so it has to leave the dispatcher before this object
    // goes.
    if (touchListener_) engine::EventDispatcher::getInstance().removeEventListener(touchListener_.get());
    touchListener_ = nullptr;
    if (overlay_) overlay_->removeFromParent();
    overlay_ = nullptr;
    pending_.clear();
    releaseBattleOverlay();
}

}  // namespace ww
