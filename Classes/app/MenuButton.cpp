/*
 * Turns touches into clicks and shows the press. init() registers a listener whose lambdas feed
 * touchBegan() and touchEnded(), and both go through showPressed() for the look. The click filter
 * compares runningTime_ with lastClickTime_, so it depends on update(), which onEnter() schedules.
 * The content, background and title nodes arrive by name from the layout, so code that uses them
 * first checks that they are there.
 */
#include "app/MenuButton.h"

#include <algorithm>

#include "actions/Actions.h"
#include "app/AudioHandler.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "media/Label.h"
#include "media/ScrollView.h"
#include "scene/Director.h"

namespace ww {

MenuButton* MenuButton::create() {
    return engine::makeAutoreleased<MenuButton>();
}

bool MenuButton::init() {
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event&) {
        return touchBegan(touch->getLocation());
    };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event&) {
        touchEnded(touch->getLocation());
    };
    // A cancelled touch is no click: it only gives the button its look back.
    touchListener_->onTouchCancelled = [this](engine::Touch*, engine::Event&) { showPressed(false); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_, this);
    return true;
}

void MenuButton::setTouchesBlocked(bool blocked) {
    if (!touchListener_) return;
    // A press cut off by the block may get no touchEnded(), so the look is restored here.
    if (blocked) showPressed(false);
    touchListener_->setEnabled(!blocked);
}

// Without the scheduled update runningTime_ would stay 0, and 0 - 0 <= MIN_CLICK_INTERVAL would
// drop every tap.
void MenuButton::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MenuButton::update(float dt) {
    // Once per frame: a fast-forwarded battle runs several steps a frame, and a double tap must
    // not pass for two taps because of it.
    const uint64_t frame = engine::Director::getInstance().getTotalFrames();
    // Further steps in the same frame lose their dt: three steps of 0.02 s add 0.02 s, not 0.06 s.
    if (frame == lastUpdateFrame_) return;
    lastUpdateFrame_ = frame;
    runningTime_ += dt;
}

// showPressed() scales the content node, not the button, so this area keeps its size during a
// press. A 100 x 40 box at (10, 20) gives 116 x 56 at (2, 12).
engine::Rect MenuButton::getTouchArea() const {
    engine::Rect box = getBoundingBox();
    return {box.origin.x - TOUCH_MARGIN, box.origin.y - TOUCH_MARGIN, box.size.width + 2 * TOUCH_MARGIN,
            box.size.height + 2 * TOUCH_MARGIN};
}

bool MenuButton::isInside(const engine::Vec2& worldLocation) const {
    const engine::Vec2 local = getParent() ? getParent()->convertToNodeSpace(worldLocation) : worldLocation;
    return getTouchArea().containsPoint(local);
}

bool MenuButton::touchBegan(const engine::Vec2& location) {
    if (!enabled_ || !NodeExtension::isVisible(this) || !isInside(location)) return false;
    showPressed(true);
    AudioHandler::getInstance()->playEffect(PRESS_SOUND);
    return true;
}

void MenuButton::touchEnded(const engine::Vec2& location) {
    showPressed(false);
    // A scroll view that took the touch for a drag sends no cancel: the tap is dropped here.
    if (engine::ScrollView::isDraggingAbove(this)) return;
    // After a click at 1.0 s, a tap at 1.25 s is dropped (0.25 <= 0.3), but one at 1.5 s counts,
    // because a dropped tap leaves lastClickTime_ alone. That field starts at 0, so taps in the
    // first 0.3 s of running time are dropped too.
    if (!callback_ || runningTime_ - lastClickTime_ <= MIN_CLICK_INTERVAL || !isInside(location)) return;
    lastClickTime_ = runningTime_;
    // The callback may remove this button (or the screen it is on).
    engine::RefPtr<MenuButton> keepAlive(this);
    // A copy, so the callback may call setCallback() without destroying the function that is
    // running.
    Callback callback = callback_;
    callback();
}

// Starts from whatever look the nodes have now. Stopping by tag spares their other actions. The
// rest look is fixed at scale 1 and white, not read from the layout.
void MenuButton::showPressed(bool pressed) {
    if (content_) {
        content_->stopActionByTag(NodeExtension::BUTTON_SCALE_ACTION_TAG);
        engine::Action* scale = engine::EaseIn::create(
            engine::ScaleTo::create(PRESS_SECONDS, pressed ? PRESSED_SCALE : 1.0f), PRESS_EASE_RATE);
        scale->setTag(NodeExtension::BUTTON_SCALE_ACTION_TAG);
        content_->runAction(scale);
    }
    if (background_) {
        background_->stopActionByTag(NodeExtension::BUTTON_TINT_ACTION_TAG);
        engine::Action* tint =
            engine::TintTo::create(PRESS_SECONDS, pressed ? PRESSED_TINT : engine::Color3B{255, 255, 255});
        tint->setTag(NodeExtension::BUTTON_TINT_ACTION_TAG);
        background_->runAction(tint);
    }
}

void MenuButton::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (background_) {
        // The tint started below has no tag, so a later call can only stop it by stopping
        // everything.
        background_->stopAllActions();
        background_->runAction(engine::TintTo::create(
            ENABLE_TINT_SECONDS, enabled ? engine::Color3B{255, 255, 255} : DISABLED_TINT));
    }
    if (titleLabel_) titleLabel_->setColor(enabled ? engine::Color3B{255, 255, 255} : DISABLED_TITLE);
}

void MenuButton::setTitle(const std::string& title) {
    title_ = title;
    updateTitle();
}

void MenuButton::updateTitle() {
    if (!titleLabel_) return;
    engine::Label* label = engine::Label::asLabel(titleLabel_);
    if (!WW_CHECK(label, "the title of a button must be a text label")) return;
    label->setString(title_);
    const float width = label->getContentSize().width;
    const float room =
        label->getParent() ? label->getParent()->getContentSize().width - TITLE_SIDE_SPACE : width;
    // With a parent 210 wide the room is 200, so a 250 wide text is scaled by 200 / 250 = 0.8.
    // Shorter text keeps scale 1, and the width test keeps an empty title from dividing by zero.
    label->setScale(width > 0 ? std::min(1.0f, room / width) : 1.0f);
}

void MenuButton::setFontColor(const engine::Color3B& color) {
    if (titleLabel_) titleLabel_->setColor(color);
}

void MenuButton::addContentItem(engine::Node* node, const engine::Vec2& relative) {
    if (!WW_CHECK(node && content_, "a content item needs a node and the button's content node")) return;
    const engine::Size size = content_->getContentSize();
    node->setPosition({size.width * relative.x, size.height * relative.y});
    content_->addChild(node);
}

bool MenuButton::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == CONTENT_MEMBER || name == CONTENT_MEMBER_ALTERNATIVE) {
        content_ = node;
    } else if (name == BACKGROUND_MEMBER) {
        background_ = node;
    } else if (name == TITLE_MEMBER) {
        titleLabel_ = node;
        updateTitle();
    } else {
        return false;
    }
    return true;
}

bool MenuButton::onAssignLayoutCustomProperty(engine::Node*, const std::string& name,
                                              const engine::Variant& value) {
    if (name == TITLE_PROPERTY) {
        setTitle(value.asString());
        return true;
    }
    // The callback property is accepted but its value is not read; setCallback() supplies the
    // function.
    return name == CALLBACK_PROPERTY;
}

}  // namespace ww
