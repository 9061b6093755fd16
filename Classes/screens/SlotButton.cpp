/*
 * Draws an equipment slot as a picture fitted to the button and passes touches on to a callback.
 * The layout supplies the sprites and setSlot the slot; updatePicture does nothing until both are
 * there, so either may come first. The touch listener is created on the first onEnter and stays
 * with the dispatcher until the destructor removes it.
 */
#include "screens/SlotButton.h"

#include <algorithm>
#include <cctype>

#include "app/NodeExtension.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "media/Sprite.h"
#include "progression/EquipmentSlot.h"
#include "progression/EquippableItem.h"

namespace ww {

SlotButton* SlotButton::create() {
    return engine::makeAutoreleased<SlotButton>();
}

SlotButton::~SlotButton() {
    // The listener's callbacks capture this, so it must leave the dispatcher before the button is
    // gone.
    if (touchListener_) engine::EventDispatcher::getInstance().removeEventListener(touchListener_);
}

void SlotButton::setSlot(EquipmentSlot* slot) {
    slot_ = slot;
    updatePicture();
}

void SlotButton::updatePicture() {
    if (!picture_ || !slot_) return;
    EquippableItem* item = slot_->getItem();
    if (item) {
        NodeExtension::spriteSetImage(picture_, item->getIcon());
        picture_->setOpacity(255);
    } else {
        // The picture of an empty slot is named after its kind in lower case: a kind "Ring" gives
        // "Slot/ring".
        std::string kind = slot_->getSlotKind();
        std::transform(kind.begin(), kind.end(), kind.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        NodeExtension::spriteSetImage(picture_, EMPTY_PICTURE_PREFIX + kind);
        picture_->setOpacity(EMPTY_OPACITY);
    }
    // Clears the scale left from fitting the previous picture. The width limits both directions: a
    // button 134 wide leaves 134 - 34 = 100 by 100.
    picture_->setScale(1);
    const float room = getContentSize().width - PICTURE_MARGIN;
    NodeExtension::scaleToFit(picture_, room, room);
}

void SlotButton::setPictureVisible(bool visible) {
    if (picture_) picture_->setVisible(visible);
}

void SlotButton::setSelected(bool selected) {
    selected_ = selected;
    updateCell();
}

void SlotButton::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    updateCell();
}

void SlotButton::updateCell() {
    if (cell_)
        NodeExtension::spriteSetImage(cell_, selected_ || highlighted_ ? SELECTED_CELL_IMAGE : CELL_IMAGE);
}

void SlotButton::report(Phase phase, engine::Touch* touch) {
    // The callback may drop the last other reference to this button, so one is held until it
    // returns.
    engine::RefPtr<SlotButton> keep(this);
    if (callback_) callback_(this, phase, touch);
}

void SlotButton::onEnter() {
    Node::onEnter();
    // A node can enter again after an exit; a second listener must not be added then.
    if (touchListener_) return;
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event&) {
        if (!NodeExtension::isVisible(this) || !getParent()) return false;
        // The bounding box is in the parent's coordinates, so the touch is converted to that
        // space, not the button's own.
        if (!getBoundingBox().containsPoint(getParent()->convertToNodeSpace(touch->getLocation())))
            return false;
        report(Phase::Began, touch);
        return true;
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event&) {
        report(Phase::Moved, touch);
    };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event&) {
        report(Phase::Ended, touch);
    };
    // A cancelled touch is reported as Ended. This copies the function, so onTouchEnded must be
    // set first.
    touchListener_->onTouchCancelled = touchListener_->onTouchEnded;
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_, this);
}

bool SlotButton::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == PICTURE_MEMBER) {
        picture_ = dynamic_cast<engine::Sprite*>(node);
        WW_CHECK(picture_, "\"%s\" of a slot button must be a sprite", PICTURE_MEMBER);
    } else if (name == CELL_MEMBER) {
        cell_ = dynamic_cast<engine::Sprite*>(node);
        WW_CHECK(cell_, "\"%s\" of a slot button must be a sprite", CELL_MEMBER);
    } else {
        return false;
    }
    return true;
}

void SlotButton::onLayoutNodeLoaded(engine::Node* node) {
    if (node != this) return;
    WW_CHECK(picture_, "a slot button needs \"%s\"", PICTURE_MEMBER);
    updatePicture();
}

}  // namespace ww
