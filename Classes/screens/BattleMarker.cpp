/*
 * Shows one level's state as a marker with a trail of dots, and reports taps on it. The state is
 * worked out from the profile and the level, then compared with the last one to choose between
 * replaying a timeline, hiding, showing at once or revealing with an animation. State and
 * highlight together name the timeline to run. Touches pass through a flag that can be shared
 * between markers, so that one marker at a time follows a finger.
 */
#include "screens/BattleMarker.h"

#include <cmath>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/AudioHandler.h"
#include "app/NodeExtension.h"
#include "battle/Level.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "layout/LayoutAnimationManager.h"
#include "media/ScrollView.h"
#include "progression/Profile.h"

namespace ww {

const char* BattleMarker::getStateWord(int state) {
    switch (state) {
        case UNAVAILABLE:
            return "Unavailable";
        case ACTIVE:
            return "Active";
        case COMPLETED:
            return "Completed";
        default:
            return "Locked";  // LOCKED, and NONE before the first update
    }
}

// The order decides: a completed level stays COMPLETED even if it can no longer be played, and a
// lock counts only once the level is playable. The level must not be null.
int BattleMarker::computeState(const Level* level) {
    const Profile* profile = Profile::getInstance();
    if (profile->isLevelCompleted(level->getName())) return COMPLETED;
    if (!level->canPlay(profile)) return UNAVAILABLE;
    if (level->hasLock() && !profile->isLockRemoved(level->getName())) return LOCKED;
    return ACTIVE;
}

BattleMarker* BattleMarker::create() {
    return engine::makeAutoreleased<BattleMarker>();
}

BattleMarker::BattleMarker() = default;

BattleMarker::~BattleMarker() {
    releaseGate();
}

bool BattleMarker::init() {
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event&) {
        return onTouchBegan(touch);
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event&) { onTouchMoved(touch); };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event&) {
        onTouchEnded(touch, false);
    };
    touchListener_->onTouchCancelled = [this](engine::Touch* touch, engine::Event&) {
        onTouchEnded(touch, true);
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    return true;
}

void BattleMarker::onEnter() {
    Sprite::onEnter();
    // Runs after the base call because updateState does nothing until the node is running.
    if (level_) updateState();
}

// Only stores the level; the marker's look changes at the next updateState.
void BattleMarker::setLevel(Level* level) {
    level_ = level;
}

std::string BattleMarker::getViewTimelineName() const {
    return std::string(getStateWord(state_)) + (highlighted_ ? HIGHLIGHT_SUFFIX : "");
}

void BattleMarker::updateView() {
    if (engine::LayoutAnimationManager* timelines = engine::LayoutAnimationManager::getFor(this))
        timelines->runAnimation(getViewTimelineName());
}

void BattleMarker::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    updateView();
}

// Safe to repeat: state_ is stored before any animation starts, so a second call during a reveal
// finds no change and merely replays the timeline.
void BattleMarker::updateState() {
    if (!isRunning()) return;
    if (!level_) {
        setVisible(false);
        return;
    }
    const int previous = state_;
    state_ = computeState(level_.get());
    if (state_ == previous) {
        if (state_ != UNAVAILABLE) updateView();
        return;
    }
    // A level that just became reachable stays hidden while its dots appear one after another, and
    // pops up once they are through.
    if (previous == UNAVAILABLE) {
        setVisible(false);
        engine::RefPtr<BattleMarker> self(this);
        setPathVisible(true, true, [self] { self->appearAsNew(); });
    } else if (state_ == UNAVAILABLE) {
        setVisible(false);
        setPathVisible(false, false);
    } else {
        setVisible(true);
        setPathVisible(true, false);
        updateView();
    }
}

void BattleMarker::appearAsNew() {
    setVisible(true);
    updateView();
    // Read before the pop starts, since the second half must return to this scale. The fade and
    // the pop run side by side.
    const float scale = getScale();
    setOpacity(0);
    runAction(engine::FadeTo::create(APPEAR_FADE_SECONDS, 255));
    runAction(engine::Sequence::create(engine::ScaleTo::create(POP_SECONDS, scale * POP_SCALE),
                                       engine::ScaleTo::create(POP_SECONDS, scale)));
    AudioHandler::getInstance()->playEffect(NEW_LEVEL_SOUND);
}

// Without animation the callback runs before this returns; with it, the callback comes later from
// an action, even when there are no dots.
void BattleMarker::setPathVisible(bool visible, bool animated, std::function<void()> callback) {
    const uint8_t opacity = visible ? 255 : 0;
    if (!animated) {
        for (engine::Sprite* dot : dots_) {
            dot->stopAllActions();
            dot->setOpacity(opacity);
            dot->setVisible(visible);
        }
        if (callback) callback();
        return;
    }
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        engine::Sprite* dot = dots_[i];
        // Ends a fade still running from an earlier call, which would otherwise work against this
        // one.
        dot->stopAllActions();
        // Needed for hiding too: the dot must stay visible while it fades, and the closing Hide
        // switches it off.
        dot->setVisible(true);
        engine::Action* last = visible ? static_cast<engine::Action*>(engine::Show::create())
                                       : static_cast<engine::Action*>(engine::Hide::create());
        dot->runAction(
            engine::Sequence::create(engine::DelayTime::create(DOT_STEP_SECONDS * static_cast<float>(i)),
                                     engine::FadeTo::create(DOT_FADE_SECONDS, opacity), last));
    }
    // Dot i starts after i steps, so with 5 dots the last starts at step 4 and the callback fires
    // at step 5, counted from the starts and not from the end of the last fade.
    if (!callback) return;
    // On the marker: the call goes with it.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(DOT_STEP_SECONDS * static_cast<float>(dots_.size())),
        engine::CallFunc::create(std::move(callback))));
}

bool BattleMarker::onTouchBegan(engine::Touch* touch) {
    // A gate value of true means free; no gate means no limit. The gate is closed only after the
    // hit test, so a rejected touch leaves it open for other markers.
    if (!NodeExtension::isVisible(this) || (gate_ && !*gate_)) return false;
    if (!hitTest(touch->getLocation())) return false;
    if (gate_) *gate_ = false;
    following_ = true;
    moved_ = false;
    setHighlighted(true);
    return true;
}

void BattleMarker::onTouchMoved(engine::Touch* touch) {
    if (!following_) return;
    const engine::Vec2 travel = touch->getLocation() - touch->getStartLocation();
    // Measures the straight distance from the start: a travel of (3, 4) counts as 5. Once set,
    // moved_ stays set for this touch, so sliding back does not make it a tap again.
    if (std::hypot(travel.x, travel.y) > TAP_TRAVEL || engine::ScrollView::isDraggingAbove(this))
        moved_ = true;
}

void BattleMarker::onTouchEnded(engine::Touch* touch, bool cancelled) {
    if (!following_) return;
    // Must come before following_ is cleared, because releaseGate reopens the gate only for a
    // marker that is following. It also leaves the gate open by the time the callback runs.
    releaseGate();
    following_ = false;
    setHighlighted(false);
    const bool tap =
        !cancelled && !moved_ && !engine::ScrollView::isDraggingAbove(this) && hitTest(touch->getLocation());
    if (tap && callback_) {
        // Keeps the marker alive if the callback drops the last other reference to it.
        engine::RefPtr<BattleMarker> self(this);
        callback_(this);
    }
}

// The following_ test keeps a marker destroyed while idle from opening a gate that another one
// holds.
void BattleMarker::releaseGate() {
    // A marker that goes mid-touch must not leave the other markers shut out.
    if (gate_ && following_) *gate_ = true;
}

bool BattleMarker::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == CIRCLE_MEMBER || name == GLOW_MEMBER) {
        // The glow goes below the circle. Only a direct child can be reordered here, yet both
        // names return true either way.
        if (node->getParent() == this) reorderChild(node, name == CIRCLE_MEMBER ? -1 : -2);
        return true;
    }
    return false;
}

}  // namespace ww
