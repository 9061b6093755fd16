/*
 * Implements a touch button as a node with a picture child behind it and an optional title in
 * front. The touch listener turns a claimed touch into highlight changes and, when it ends inside,
 * a callback. State and frame setters go through updateLook(), which picks the frame and then
 * recentres the children with layoutChildren(). init() must run before the button can show or
 * receive anything.
 */
#include "layout/LayoutButton.h"

#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "media/Label.h"
#include "media/Sprite.h"

namespace engine {

LayoutButton* LayoutButton::create() {
    return makeAutoreleased<LayoutButton>();
}

LayoutButton::LayoutButton() = default;
LayoutButton::~LayoutButton() = default;

bool LayoutButton::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    picture_ = Sprite::create();
    picture_->setVisible(false);
    Node::addChild(picture_, -1, INVALID_TAG);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event&) {
        // Refusing here leaves the touch to the listeners behind; claiming it swallows it and
        // brings the later calls to this button.
        if (!enabled_ || !isShownWithAncestors() || !isInside(touch->getLocation())) return false;
        setHighlighted(true);
        return true;
    };
    listener_->onTouchMoved = [this](Touch* touch, Event&) {
        // Sliding off drops the highlight and sliding back restores it, while the touch stays
        // claimed.
        setHighlighted(isInside(touch->getLocation()));
    };
    listener_->onTouchEnded = [this](Touch* touch, Event&) {
        setHighlighted(false);
        if (enabled_ && isInside(touch->getLocation()) && callback_) {
            // The callback may remove the button or replace callback_, so both the node and the
            // function are held until it returns.
            RefPtr<Node> keep(this);
            Callback callback = callback_;
            callback(this);
        }
    };
    listener_->onTouchCancelled = [this](Touch*, Event&) { setHighlighted(false); };
    return true;
}

void LayoutButton::onEnter() {
    Node::onEnter();
    // Tests and scene changes may clear the dispatcher; register again when that happened.
    if (listener_ && !listener_->isRegistered())
        EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void LayoutButton::setNormalFrame(SpriteFrame* frame) {
    normal_ = frame;
    // Calls the Node version so that sizeFromLayout_ stays false and a later normal frame can
    // resize the button again. After setContentSize() with 200x80, a 100x40 frame leaves the size
    // at 200x80.
    if (frame && !sizeFromLayout_) {
        Node::setContentSize(Sprite::createWithSpriteFrame(frame)->getContentSize());
    }
    updateLook();
}

void LayoutButton::setSelectedFrame(SpriteFrame* frame) {
    selected_ = frame;
    updateLook();
}

void LayoutButton::setDisabledFrame(SpriteFrame* frame) {
    disabled_ = frame;
    updateLook();
}

Label* LayoutButton::setTitle(const std::string& fntFile, const std::string& text) {
    // With the same font the existing label is reused, so pointers to it stay valid; another font
    // replaces the label.
    if (title_ && title_->getFntFile() == fntFile) {
        title_->setString(text);
        return title_;
    }
    Label* label = Label::create(fntFile, text, TextHAlignment::Center);
    // The old title is removed only after this check, so a failed creation keeps it.
    if (!label) return nullptr;
    if (title_) title_->removeFromParent();
    title_ = label;
    Node::addChild(title_, 1, INVALID_TAG);
    layoutChildren();
    return title_;
}

void LayoutButton::setTitleText(const std::string& text) {
    if (title_) title_->setString(text);
}

void LayoutButton::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Drops a press in progress, so enabling the button again does not bring back its selected
    // look.
    if (!enabled) highlighted_ = false;
    updateLook();
}

void LayoutButton::setContentSize(const Size& size) {
    sizeFromLayout_ = true;
    Node::setContentSize(size);
    layoutChildren();
}

bool LayoutButton::isShownWithAncestors() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The bounding box is in the parent's space, so the point is converted there rather than into the
// button's own space.
bool LayoutButton::isInside(const Vec2& worldPoint) const {
    Vec2 point = getParent() ? getParent()->convertToNodeSpace(worldPoint) : worldPoint;
    return getBoundingBox().containsPoint(point);
}

void LayoutButton::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    updateLook();
}

void LayoutButton::updateLook() {
    if (!picture_) return;
    // The normal frame is the fallback: a disabled button without a disabled frame, or a pressed
    // one without a selected frame, keeps it. With no frame at all the picture is hidden.
    SpriteFrame* frame = normal_.get();
    if (!enabled_ && disabled_) frame = disabled_.get();
    if (enabled_ && highlighted_ && selected_) frame = selected_.get();
    picture_->setVisible(frame != nullptr);
    if (frame) picture_->setSpriteFrame(frame);
    layoutChildren();
}

// Must run after each size change, since the centre comes from the content size: 200x80 puts
// picture and title at (100, 40).
void LayoutButton::layoutChildren() {
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    if (picture_) {
        picture_->setAnchorPoint(Vec2(0.5f, 0.5f));
        picture_->setPosition(centre);
    }
    if (title_) title_->setPosition(centre);
}

}  // namespace engine
