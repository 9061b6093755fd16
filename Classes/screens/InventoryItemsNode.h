#pragma once

#include <functional>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class ScrollView;
class Touch;
}  // namespace engine

namespace ww {

class InventoryItem;
class ItemButton;

// The inventory screen's grid of items (layout class "InventoryItems"): one button per item, the
// newest first, in a vertical scroll view the size of this node. The grid drives its view: the
// view's own touches are off, and a touch that begins inside the view either drags an item out
// (a mostly horizontal move, or any move while nothing can scroll) or, once it has moved past
// SCROLL_DISTANCE_SQUARED, scrolls the view.
//
// Ownership: the buttons are children of the view's container. The callback gets a button and
// the touch; it may change the grid (add, remove, replace) but must not destroy the grid.
class InventoryItemsNode : public engine::Node {
public:
    enum class Phase { Began, DragBegan, DragMoved, DragEnded, Ended };
    using Callback = std::function<void(ItemButton*, engine::Touch*, Phase, bool inside)>;

    // Columns and spacing of a grid: how many cells fit the width, the gap between them and the
    // cells' scale (below 1 when too few fit and four smaller ones are used instead).
    struct Grid {
        int columns = 1;
        float gap = 0;
        float cellScale = 1;
    };

    static constexpr const char* LAYOUT_CLASS_NAME = "InventoryItems";
    static constexpr const char* BUTTON_LAYOUT = "ItemButton";
    static constexpr float DRAG_RATIO = 1.8f;
    static constexpr float DRAG_MIN_DISTANCE = 10;
    static constexpr float SCROLL_DISTANCE_SQUARED = 700;
    static constexpr float MOVE_SECONDS = 0.3f;
    static constexpr float MOVE_EASE_RATE = 0.5f;
    static constexpr int NARROW_COLUMNS = 4;
    static constexpr float NARROW_GAP = 5;
    static constexpr float PICTURE_MARGIN = 34;

    static InventoryItemsNode* create();
    bool init() override;
    ~InventoryItemsNode() override;

    static Grid computeGrid(float viewWidth, float horizontalPadding, float cellWidth);

    // New buttons go to the front; the others move to their new cells (animated: over
    // MOVE_SECONDS).
    void addItems(const std::vector<InventoryItem*>& items, bool animated);
    void addItem(InventoryItem* item, bool animated);
    void removeItem(InventoryItem* item, bool animated);
    // The button of `old` shows `replacement` instead, in the same cell.
    void replaceItem(InventoryItem* old, InventoryItem* replacement);
    void removeAllItems();
    void setBorderPaddings(const engine::Size& paddings);
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void scrollToBegin(bool animated);

    const std::vector<ItemButton*>& getButtons() const { return buttons_; }
    ItemButton* getButtonForItem(const InventoryItem* item) const;
    engine::ScrollView* getScrollView() const { return view_; }
    // Whether the content is taller than the view.
    bool canScroll() const;
    const Grid& getGrid() const { return grid_; }

    void setContentSize(const engine::Size& size) override;
    void onEnter() override;

private:
    enum class Mode { None, Undecided, Drag, Scroll };

    ItemButton* createButton(InventoryItem* item);
    void layoutButtons(bool animated);
    ItemButton* buttonAt(const engine::Vec2& location) const;
    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded(engine::Touch* touch);

    engine::ScrollView* view_ = nullptr;  // a child
    std::vector<ItemButton*> buttons_;    // children of the view's container, in grid order
    engine::Size paddings_;
    Grid grid_;
    Callback callback_;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;  // held by the dispatcher
    Mode mode_ = Mode::None;
    engine::RefPtr<ItemButton> touched_;
    engine::Vec2 touchStart_;
};

}  // namespace ww
