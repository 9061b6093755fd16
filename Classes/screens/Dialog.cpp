/*
 * Runs a dialog through Idle, Shown and Hiding, with state_ as the guard that lets late callbacks
 * and repeated calls fall through. Showing attaches the node, installs a touch listener and ends
 * in appearAnimationCompleted, with or without a timeline. Both ways of hiding meet in finishHide,
 * the one place that returns the dialog to Idle, lowers the shared count and runs the disappear
 * function. Since that may release the dialog, paths that go on after it hold a reference.
 */
#include "screens/Dialog.h"

#include "app/AudioHandler.h"
#include "app/MenuButton.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "layout/LayoutAnimationManager.h"
#include "scene/Director.h"

namespace ww {

Dialog::Dialog() = default;

Dialog::~Dialog() {
    // A dialog destroyed while shown (its scene went away) no longer counts.
    if (state_ != State::Idle) --s_visibleDialogsCount;
}

bool Dialog::init() {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [](engine::KeyCode, engine::Event& event) { event.stopPropagation(); };
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event& event) {
        // Stopped before the Back test, so keys that do nothing here also do not reach listeners
        // behind the dialog.
        event.stopPropagation();
        if (key != engine::KeyCode::BACK || !allowHideOnEscape_ || !takesEscape()) return;
        engine::RefPtr<Dialog> keepAlive(this);
        if (onEscapeAction_) {
            // Run from a copy, because the action may replace or clear onEscapeAction_ while it is
            // still executing.
            Function action = onEscapeAction_;
            action();
        } else {
            hide(true);
        }
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void Dialog::show(bool animated) {
    showWithAnimation(animated ? APPEAR_TIMELINE : "");
}

void Dialog::showWithAnimation(const std::string& timeline) {
    setAnchorPoint({0, 0});
    setPosition({0, 0});
    // Showing again while shown or hiding takes the dialog back without counting it twice.
    if (state_ == State::Idle) ++s_visibleDialogsCount;
    state_ = State::Shown;
    hidePending_ = false;
    // The count already includes this dialog: the first is drawn at 1002, a second above it at
    // 1003.
    setLocalZOrder(BASE_Z_ORDER + s_visibleDialogsCount);
    engine::Director& director = engine::Director::getInstance();
    // A dialog that already has a parent stays there; only a loose one joins the running scene.
    if (!getParent()) {
        if (engine::Scene* scene = director.getRunningScene()) scene->addChild(this);
    }
    // Undoes the block left by an earlier hide; without it a dialog shown again would ignore its
    // buttons.
    setButtonsBlocked(false);
    engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::getFor(this);
    // The timeline needs a running scene and a running dialog to advance. Otherwise its completion
    // would not come, and the appear step is run directly below.
    const bool animating = !timeline.empty() && animations && animations->hasTimeline(timeline) &&
                           director.getRunningScene() && director.getRunningScene()->isRunning() &&
                           isRunning();
    if (animating) {
        animations->setCompletedCallback([this](const std::string&) { appearAnimationCompleted(); });
        animations->runAnimation(timeline);
    }
    installTouchListener();
    playSound(appearSound_);
    // An appear that cannot run completes at once: subclasses start their work there.
    if (!animating) {
        engine::RefPtr<Dialog> keepAlive(this);
        appearAnimationCompleted();
    }
}

// The animated form acts only on a shown dialog. The immediate form also cuts short a hide in
// progress, so it can end a dialog whose disappear timeline is still running.
void Dialog::hide(bool animated) {
    if (animated) {
        hideWithAnimation(DISAPPEAR_TIMELINE);
        return;
    }
    if (state_ == State::Idle) return;
    removeTouchListener();
    if (engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::getFor(this)) {
        // Dropped before the stop, so that this hide ends through finishHide below and not through
        // a timeline callback.
        animations->removeCompletedCallback();
        animations->stopAnimation();
    }
    finishHide();
}

void Dialog::hideWithAnimation(const std::string& timeline) {
    if (state_ != State::Shown) return;
    // Set before anything else, so that a further hide or a choice that asks isShown() is refused
    // from here on.
    state_ = State::Hiding;
    removeTouchListener();
    setButtonsBlocked(true);
    playSound(disappearSound_);
    engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::getFor(this);
    // Without the timeline (or off screen, where timelines do not move) the dialog goes at once.
    if (!timeline.empty() && animations && animations->hasTimeline(timeline) && isRunning()) {
        animations->setCompletedCallback([this](const std::string&) { disappearAnimationCompleted(); });
        animations->runAnimation(timeline);
    } else {
        disappearAnimationCompleted();
    }
}

void Dialog::appearAnimationCompleted() {
    if (engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::getFor(this))
        animations->removeCompletedCallback();
}

void Dialog::disappearAnimationCompleted() {
    if (engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::getFor(this))
        animations->removeCompletedCallback();
    // The state test drops a completion that comes after the dialog was shown again or has already
    // gone.
    if (state_ == State::Hiding) finishHide();
}

// Callers must make sure the dialog is not Idle, or the count would drop without a matching show.
void Dialog::finishHide() {
    // Removal may drop the last reference while a timeline callback or a touch of this dialog is
    // still on the stack: the pool keeps the dialog until the frame ends.
    retain();
    autorelease();
    engine::RefPtr<Dialog> keepAlive(this);
    // Idle comes before removeFromParent because that can call onExit, which would otherwise take
    // this for an interrupted hide and set hidePending_.
    state_ = State::Idle;
    hidePending_ = false;
    --s_visibleDialogsCount;
    removeFromParent();
    if (onDisappear_) {
        // Everything is settled by now, so the function may show this dialog again; the copy keeps
        // it intact if it replaces onDisappear_.
        Function function = onDisappear_;
        function();
    }
}

void Dialog::onEnter() {
    Node::onEnter();
    // Left mid-hide under a pushed screen: the timeline stopped there, so the hide ends on return.
    if (state_ == State::Hiding && hidePending_) {
        engine::RefPtr<Dialog> keepAlive(this);
        disappearAnimationCompleted();
    }
}

void Dialog::onExit() {
    if (engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::getFor(this))
        animations->removeCompletedCallback();
    // With the callback removed, nothing would finish this hide; the mark lets onEnter do so.
    if (state_ == State::Hiding) hidePending_ = true;
    Node::onExit();
}

namespace {

// Walks the whole subtree, so buttons nested inside other nodes or other buttons are reached as
// well.
void blockButtonsBelow(engine::Node* node, bool blocked) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* button = dynamic_cast<MenuButton*>(child)) button->setTouchesBlocked(blocked);
        blockButtonsBelow(child, blocked);
    }
}

}  // namespace

void Dialog::setButtonsBlocked(bool blocked) {
    blockButtonsBelow(this, blocked);
}

void Dialog::installTouchListener() {
    // Clears the previous listener first, as a second show without a hide would otherwise leave
    // two of them handling each touch.
    removeTouchListener();
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event&) {
        dialogTouchBegan(touch->getLocation());
        // Claiming the touch, together with swallowing, keeps it from nodes below and brings its
        // later moves and its end here.
        return true;
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event&) {
        dialogTouchMoved(touch->getLocation());
    };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event&) {
        engine::RefPtr<Dialog> keepAlive(this);
        dialogTouchEnded(touch->getLocation());
    };
    // A cancelled touch takes the same path as a lifted one, including the hide on touch.
    touchListener_->onTouchCancelled = touchListener_->onTouchEnded;
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void Dialog::removeTouchListener() {
    if (!touchListener_) return;
    engine::EventDispatcher::getInstance().removeEventListener(touchListener_);
    // The dispatcher holds the listener, so the pointer must not be used after the removal.
    touchListener_ = nullptr;
}

void Dialog::dialogTouchEnded(const engine::Vec2& location) {
    if (!isShown()) return;
    if (hideOnAnyTouch_) {
        hide(true);
        return;
    }
    if (!hideOnTouchOutside_ || !content_) return;
    const engine::Node* parent = content_->getParent();
    // The bounding box is in the parent's space, so the touch is converted to it: with an unscaled
    // parent whose origin is at (100, 50), a touch at (130, 70) is tested as (30, 20).
    const engine::Vec2 local = parent ? parent->convertToNodeSpace(location) : location;
    if (!content_->getBoundingBox().containsPoint(local)) hide(true);
}

void Dialog::playSound(const std::string& sound) const {
    if (!sound.empty()) AudioHandler::getInstance()->playEffect(sound);
}

// Claims just the content node; a subclass with members of its own has to pass this name on, or
// touches outside could not hide the dialog.
bool Dialog::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name != CONTENT_MEMBER) return false;
    content_ = node;
    return true;
}

engine::LayoutSelectorResolver::Callback Dialog::onResolveLayoutSelector(const std::string& name,
                                                                         engine::Node*) {
    if (name != HIDE_SELECTOR) return {};
    return [this](engine::Node*) { hide(true); };
}

void Dialog::onLayoutNodeLoaded(engine::Node* node) {
    if (node == this) WW_CHECK(content_, "a dialog layout needs its \"ContentNode\"");
}

}  // namespace ww
