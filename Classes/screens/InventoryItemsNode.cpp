/*
 * Keeps one button per item in a scrolling grid and turns touches on it into item drags or
 * vertical scrolling, reported through a callback. Adding, removing, resizing and padding changes
 * end in layoutButtons, which takes columns, gap and scale from computeGrid, resizes the container
 * and places buttons by their index in buttons_. The touch methods share mode_, touched_ and
 * touchStart_: touchBegan leaves the mode undecided, touchMoved settles it as drag or scroll, and
 * touchEnded clears it before reporting.
 */
#include "screens/InventoryItemsNode.h"

#include <algorithm>
#include <cmath>

#include "actions/EaseActions.h"
#include "actions/IntervalActions.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/ScrollView.h"
#include "media/Sprite.h"
#include "progression/InventoryItem.h"
#include "screens/ItemButton.h"

namespace ww {

namespace {

// Marks the grid's own moves, so that a new layout can stop them without stopping a button's other
// actions.
constexpr int MOVE_ACTION_TAG = 7301;

}  // namespace

InventoryItemsNode* InventoryItemsNode::create() {
    return engine::makeAutoreleased<InventoryItemsNode>();
}

bool InventoryItemsNode::init() {
    view_ = engine::ScrollView::create(getContentSize());
    view_->setDirection(engine::ScrollView::Direction::Vertical);
    view_->setTouchEnabled(false);  // the grid decides between a drag and a scroll
    addChild(view_);
    return true;
}

// The dispatcher holds the listener, whose handlers capture this node; left registered, they would
// run on a destroyed grid.
InventoryItemsNode::~InventoryItemsNode() {
    if (touchListener_) engine::EventDispatcher::getInstance().removeEventListener(touchListener_);
}

// The width left for cells is the view's less one and a half paddings. With a view of 460, a
// padding of 20 and cells of 100, 430 is usable: four columns with gaps of (430 - 400) / 3 = 10.
InventoryItemsNode::Grid InventoryItemsNode::computeGrid(float viewWidth, float horizontalPadding,
                                                         float cellWidth) {
    Grid grid;
    if (cellWidth <= 0) return grid;
    const float usable = viewWidth - 1.5f * horizontalPadding;
    const int columns = static_cast<int>(std::floor(usable / cellWidth));
    // Fewer than four full-size cells fit, so four smaller ones are used. With 340 usable and
    // cells of 100, three would fit; the scale becomes 320 * 0.25 / 100 = 0.8, and four cells of
    // 80 with three gaps of 5 take 335.
    if (columns <= 3) {
        grid.columns = NARROW_COLUMNS;
        grid.gap = NARROW_GAP;
        grid.cellScale = (usable - 20) * 0.25f / cellWidth;
        return grid;
    }
    grid.columns = columns;
    grid.gap = (usable - columns * cellWidth) / (columns - 1);
    return grid;
}

void InventoryItemsNode::setContentSize(const engine::Size& size) {
    Node::setContentSize(size);
    // Until init has made the view there is nothing to resize.
    if (!view_) return;
    view_->setViewSize(size);
    layoutButtons(false);
}

void InventoryItemsNode::setBorderPaddings(const engine::Size& paddings) {
    paddings_ = paddings;
    layoutButtons(false);
}

ItemButton* InventoryItemsNode::createButton(InventoryItem* item) {
    engine::NodeClassLibrary::getShared().registerClass<ItemButton>(ItemButton::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* button = dynamic_cast<ItemButton*>(reader.read(BUTTON_LAYOUT));
    if (!WW_CHECK(button, "\"%s\" gives no item button", BUTTON_LAYOUT)) return nullptr;
    button->setItem(item);
    // The icon goes back to scale 1 and is then fitted into a square narrower than the button by
    // PICTURE_MARGIN: a button 120 wide leaves 86.
    if (engine::Sprite* icon = button->getIcon()) {
        icon->setScale(1);
        const float room = button->getContentSize().width - PICTURE_MARGIN;
        NodeExtension::scaleToFit(icon, room, room);
    }
    return button;
}

// Each button goes in at the front, so the list ends up reversed: adding a, b, c shows c first.
// Null items and items whose button cannot be read are skipped, and the layout runs once, after
// the last one.
void InventoryItemsNode::addItems(const std::vector<InventoryItem*>& items, bool animated) {
    for (InventoryItem* item : items) {
        ItemButton* button = item ? createButton(item) : nullptr;
        if (!button) continue;
        view_->addChild(button);
        buttons_.insert(buttons_.begin(), button);
    }
    layoutButtons(animated);
}

void InventoryItemsNode::addItem(InventoryItem* item, bool animated) {
    addItems({item}, animated);
}

void InventoryItemsNode::removeItem(InventoryItem* item, bool animated) {
    auto found = std::find_if(buttons_.begin(), buttons_.end(),
                              [item](const ItemButton* button) { return button->getItem() == item; });
    if (found == buttons_.end()) return;
    ItemButton* button = *found;
    buttons_.erase(found);
    // A touch still on this button loses it here, so its later moves and its end are no longer
    // reported.
    if (touched_.get() == button) touched_ = nullptr;
    button->removeFromParent();
    layoutButtons(animated);
}

void InventoryItemsNode::replaceItem(InventoryItem* old, InventoryItem* replacement) {
    ItemButton* button = getButtonForItem(old);
    if (!button) return;
    // This reference lasts to the end of the method, so the replacement cannot be destroyed while
    // the button changes over to it.
    engine::RefPtr<InventoryItem> keep(replacement);
    button->setItem(replacement);
    if (engine::Sprite* icon = button->getIcon()) {
        icon->setScale(1);
        const float room = button->getContentSize().width - PICTURE_MARGIN;
        NodeExtension::scaleToFit(icon, room, room);
    }
}

void InventoryItemsNode::removeAllItems() {
    for (ItemButton* button : buttons_) button->removeFromParent();
    buttons_.clear();
    touched_ = nullptr;
    layoutButtons(false);
}

ItemButton* InventoryItemsNode::getButtonForItem(const InventoryItem* item) const {
    for (ItemButton* button : buttons_)
        if (button->getItem() == item) return button;
    return nullptr;
}

bool InventoryItemsNode::canScroll() const {
    // layoutButtons never makes the container lower than the view, so the two heights are equal
    // when everything fits; the extra 1 keeps rounding from counting as scrollable.
    return view_ && view_->getContainerSize().height > view_->getViewSize().height + 1;
}

void InventoryItemsNode::scrollToBegin(bool animated) {
    if (!view_) return;
    // The grid's first row is at the container's top.
    view_->setContentOffset({0, view_->minContainerOffset().y}, animated);
}

void InventoryItemsNode::layoutButtons(bool animated) {
    if (!view_) return;
    const engine::Size view = view_->getViewSize();
    // All cells take the size of the first button. An empty grid uses 1 by 1, which keeps
    // computeGrid's division valid; with no rows the container shrinks back to the view's height
    // or the paddings.
    const engine::Size base = buttons_.empty() ? engine::Size(1, 1) : buttons_.front()->getContentSize();
    grid_ = computeGrid(view.width, paddings_.width, base.width);
    const float cellWidth = base.width * grid_.cellScale;
    const float cellHeight = base.height * grid_.cellScale;
    // Rounds up, so a partly filled last row counts: 9 buttons in 4 columns give (9 + 3) / 4 = 3
    // rows.
    const int rows = (static_cast<int>(buttons_.size()) + grid_.columns - 1) / grid_.columns;
    const float height = std::max(view.height, 2 * paddings_.height + rows * (cellHeight + grid_.gap));

    // The view keeps showing the same part: the container's top stays where it was.
    const float oldHeight = view_->getContainerSize().height;
    // Read before the container is resized. The offset is that of the container's bottom, so
    // growing from 600 to 700 at offset -200 needs -300 to leave the top at 400.
    const float oldOffset = view_->getContentOffset().y;
    view_->setContainerSize({view.width, height});
    if (oldHeight > 0 && height != oldHeight) view_->setContentOffset({0, oldOffset + oldHeight - height});

    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        ItemButton* button = buttons_[i];
        const int row = static_cast<int>(i) / grid_.columns;
        const int column = static_cast<int>(i) % grid_.columns;
        // Rows count down from the top while y grows upwards, hence the subtraction from the
        // container's height.
        const engine::Vec2 centre(
            column * (cellWidth + grid_.gap) + paddings_.width + cellWidth / 2,
            height - (row * (cellHeight + grid_.gap) + paddings_.height + cellHeight / 2));
        button->setScale(grid_.cellScale);
        // The centre of the cell, whatever the button's anchor.
        const engine::Vec2 anchorOffset((button->getAnchorPoint().x - 0.5f) * cellWidth,
                                        (button->getAnchorPoint().y - 0.5f) * cellHeight);
        const engine::Vec2 target = centre + anchorOffset;
        // A move still running from an earlier layout would go on pulling the button to its old
        // cell.
        button->stopActionByTag(MOVE_ACTION_TAG);
        // A button still at the origin has not been placed yet; it goes straight to its cell
        // instead of flying in from the corner.
        if (animated && button->getPosition() != engine::Vec2()) {
            engine::Action* move =
                engine::EaseOut::create(engine::MoveTo::create(MOVE_SECONDS, target), MOVE_EASE_RATE);
            move->setTag(MOVE_ACTION_TAG);
            button->runAction(move);
        } else {
            button->setPosition(target);
        }
    }
}

// The location is in world coordinates and a bounding box in those of the button's parent, hence
// the conversion. The first hit in grid order wins.
ItemButton* InventoryItemsNode::buttonAt(const engine::Vec2& location) const {
    for (ItemButton* button : buttons_) {
        if (!button->getParent()) continue;
        if (button->getBoundingBox().containsPoint(button->getParent()->convertToNodeSpace(location)))
            return button;
    }
    return nullptr;
}

void InventoryItemsNode::onEnter() {
    Node::onEnter();
    // A node that enters the scene again keeps its first listener; a second one would report each
    // touch twice.
    if (touchListener_) return;
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event&) { return touchBegan(touch); };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event&) { touchMoved(touch); };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event&) { touchEnded(touch); };
    // A cancelled touch ends like a lifted one, so a drag under way still gets its DragEnded. This
    // copies the handler and must come after onTouchEnded is set.
    touchListener_->onTouchCancelled = touchListener_->onTouchEnded;
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_, this);
}

bool InventoryItemsNode::touchBegan(engine::Touch* touch) {
    // Buttons scrolled out of the view take no touch, even where they lie beside it.
    if (!NodeExtension::isVisible(this) || !view_->isInsideView(touch->getLocation())) return false;
    mode_ = Mode::Undecided;
    touchStart_ = touch->getLocation();
    touched_ = buttonAt(touchStart_);
    engine::RefPtr<InventoryItemsNode> keep(this);
    if (touched_ && callback_) callback_(touched_.get(), touch, Phase::Began, true);
    // The touch is claimed even between buttons, so that the view can be scrolled from there.
    return true;
}

void InventoryItemsNode::touchMoved(engine::Touch* touch) {
    engine::RefPtr<InventoryItemsNode> keep(this);
    const engine::Vec2 moved = touch->getLocation() - touchStart_;
    if (mode_ == Mode::Undecided) {
        // Distances count from where the touch began. A move of (20, 10) is a drag, as 20 > 1.8 *
        // 10 and 20 > 10; (20, 20) is not sideways, but its 800 is past 700, so it scrolls.
        const bool sideways =
            std::fabs(moved.x) > DRAG_RATIO * std::fabs(moved.y) && std::fabs(moved.x) > DRAG_MIN_DISTANCE;
        if (touched_ && (sideways || !canScroll())) {
            mode_ = Mode::Drag;
            if (callback_) callback_(touched_.get(), touch, Phase::DragBegan, true);
        } else if (moved.x * moved.x + moved.y * moved.y > SCROLL_DISTANCE_SQUARED) {
            mode_ = Mode::Scroll;
        }
    }
    // Not an else: the move that begins a drag is also reported as DragMoved. The button is tested
    // again because the callback may have removed it from the grid.
    if (mode_ == Mode::Drag) {
        if (touched_ && callback_) callback_(touched_.get(), touch, Phase::DragMoved, true);
    } else if (mode_ == Mode::Scroll) {
        const engine::Vec2 offset = view_->getContentOffset();
        view_->setContentOffset({offset.x, offset.y + touch->getDelta().y});
    }
}

void InventoryItemsNode::touchEnded(engine::Touch* touch) {
    engine::RefPtr<InventoryItemsNode> keep(this);
    const Mode mode = mode_;
    mode_ = Mode::None;
    // The local reference keeps the button alive through the callback, which may remove it, while
    // the grid's own touch state is already cleared.
    engine::RefPtr<ItemButton> button = touched_;
    touched_ = nullptr;
    if (!button || !callback_) return;
    const bool inside =
        button->getParent() &&
        button->getBoundingBox().containsPoint(button->getParent()->convertToNodeSpace(touch->getLocation()));
    // A scroll ends as Ended just like a tap; only a drag gives DragEnded.
    callback_(button.get(), touch, mode == Mode::Drag ? Phase::DragEnded : Phase::Ended, inside);
}

}  // namespace ww
