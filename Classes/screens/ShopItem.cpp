/*
 * Shows one item for sale and turns a short touch on it into a callback. The layout supplies the
 * nodes, setItem fills them, and setSelected tints the frame. The touch listener is created when
 * the cell first enters a scene and stays until the destructor, so a cell can leave the row and
 * come back without a new one. Between the start and the end of a touch, tracking_ and touchStart_
 * carry the state that decides whether it was a tap.
 */
#include "screens/ShopItem.h"

#include <algorithm>

#include "actions/IntervalActions.h"
#include "app/MoneyNode.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/ScrollView.h"
#include "media/Sprite.h"
#include "progression/Cost.h"
#include "progression/InventoryItem.h"

namespace ww {

namespace {

const engine::Color3B SELECTED_SHADOW(86, 3, 25);
const engine::Color3B SELECTED_BORDER(250, 120, 100);

// Older actions are stopped first, or a tint still running would go on changing the colour against
// the new one. This stops every other action on the node too. A null node is skipped, so a layout
// without a shadow or border still works.
void tint(engine::Node* node, float seconds, const engine::Color3B& color) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(engine::TintTo::create(seconds, color));
}

}  // namespace

ShopItem* ShopItem::create() {
    return engine::makeAutoreleased<ShopItem>();
}

ShopItem* ShopItem::createFromLayout() {
    engine::NodeClassLibrary::getShared().registerClass<ShopItem>(LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* cell = dynamic_cast<ShopItem*>(reader.read(LAYOUT));
    WW_CHECK(cell, "\"%s\" gives no shop cell", LAYOUT);
    return cell;
}

// The listener's handlers capture this cell, so it must not stay registered once the cell is gone.
ShopItem::~ShopItem() {
    if (touchListener_) engine::EventDispatcher::getInstance().removeEventListener(touchListener_);
}

// Null only lets go of the item; the icon and the price keep showing the previous one until
// another item is set.
void ShopItem::setItem(InventoryItem* item) {
    item_ = item;
    if (!item) return;
    if (icon_) {
        NodeExtension::spriteSetImage(icon_, item->getIcon());
        const engine::Node* frame = icon_->getParent();
        const engine::Size size = icon_->getContentSize();
        // An empty picture size would mean dividing by zero, so the icon then keeps its scale.
        if (frame && size.width > 0 && size.height > 0) {
            const engine::Size room = frame->getContentSize();
            // The smaller ratio wins, so the whole picture fits its frame, and ICON_MAX_SCALE
            // keeps small pictures from growing too much. In a 170 by 170 frame, a 100 by 200
            // picture gets min(1.35, 0.85) = 0.85, and a 50 by 50 one stops at 1.35 instead of
            // 3.4.
            const float byWidth = std::min(ICON_MAX_SCALE, room.width / size.width);
            const float byHeight = std::min(ICON_MAX_SCALE, room.height / size.height);
            icon_->setScale(std::min(byWidth, byHeight));
        }
    }
    if (cost_) {
        if (Cost* cost = item->getCost()) cost_->setMoney(cost->getMoney(), false);
    }
}

// The flag changes at once while the colours follow over time. Deselecting is the faster of the
// two, so the old cell has faded before the new one is fully tinted.
void ShopItem::setSelected(bool selected) {
    selected_ = selected;
    if (selected) {
        tint(shadow_, SELECT_SECONDS, SELECTED_SHADOW);
        tint(border_, SELECT_SECONDS, SELECTED_BORDER);
    } else {
        tint(border_, DESELECT_SECONDS, engine::Color3B::WHITE);
        tint(shadow_, DESELECT_SECONDS, engine::Color3B::BLACK);
    }
}

void ShopItem::onEnter() {
    Node::onEnter();
    // A cell that enters again after being pooled still has its listener; a second one would
    // report each tap twice.
    if (touchListener_) return;
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(false);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event&) {
        return touchBegan(touch->getLocation());
    };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event&) {
        touchEnded(touch->getLocation());
    };
    touchListener_->onTouchCancelled = touchListener_->onTouchEnded;
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_, this);
}

// A touch begun before the cell left the scene must not end as a tap after it returns.
void ShopItem::onExit() {
    tracking_ = false;
    Node::onExit();
}

// The nearest scroll view above the cell decides. A cell outside any scroll view counts as showing
// everywhere.
bool ShopItem::isInsideShowingView(const engine::Vec2& location) const {
    for (const engine::Node* node = getParent(); node; node = node->getParent())
        if (const auto* view = dynamic_cast<const engine::ScrollView*>(node))
            return view->isInsideView(location);
    return true;
}

// The bounding box is in the parent's coordinates, so the point is converted to the parent's
// space, while the scroll view is asked with the original location.
bool ShopItem::touchBegan(const engine::Vec2& location) {
    if (!NodeExtension::isVisible(this) || !getParent()) return false;
    const engine::Vec2 local = getParent()->convertToNodeSpace(location);
    // A cell scrolled out of the view takes no touch, even where it lies beside the row.
    if (!getBoundingBox().containsPoint(local) || !isInsideShowingView(location)) return false;
    tracking_ = true;
    touchStart_ = location;
    return true;
}

void ShopItem::touchEnded(const engine::Vec2& location) {
    if (!tracking_) return;
    tracking_ = false;
    const engine::Vec2 moved = location - touchStart_;
    // Squares are compared, which saves the root. With a limit of 20, a move of (12, 16) gives 400
    // and is no tap, while (12, 15) gives 369 and is one. Only the start and end points count, not
    // the path between them.
    if (moved.x * moved.x + moved.y * moved.y >= TAP_MOVE_LIMIT * TAP_MOVE_LIMIT) return;
    // The callback may take the cell out of the row, so this reference keeps it alive until the
    // call returns.
    engine::RefPtr<ShopItem> keep(this);
    if (callback_) callback_(this);
}

// The shadow and the border may be nodes of any type. A wrongly typed icon or price is reported
// and stays null, but its name still counts as handled.
bool ShopItem::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == COST_MEMBER) {
        cost_ = dynamic_cast<MoneyNode*>(node);
        WW_CHECK(cost_, "\"%s\" of a shop cell must be a money display", COST_MEMBER);
    } else if (name == ICON_MEMBER) {
        icon_ = dynamic_cast<engine::Sprite*>(node);
        WW_CHECK(icon_, "\"%s\" of a shop cell must be a sprite", ICON_MEMBER);
    } else if (name == SHADOW_MEMBER) {
        shadow_ = node;
    } else if (name == BORDER_MEMBER) {
        border_ = node;
    } else {
        return false;
    }
    return true;
}

void ShopItem::onLayoutNodeLoaded(engine::Node* node) {
    if (node != this) return;
    WW_CHECK(cost_, "a shop cell needs \"%s\"", COST_MEMBER);
    WW_CHECK(icon_, "a shop cell needs \"%s\"", ICON_MEMBER);
    WW_CHECK(shadow_, "a shop cell needs \"%s\"", SHADOW_MEMBER);
    WW_CHECK(border_, "a shop cell needs \"%s\"", BORDER_MEMBER);
}

}  // namespace ww
