#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine

namespace ww {

class InventoryItem;
class MoneyNode;

// One cell of the shop's row (layout LAYOUT): the item's icon ("Icon"), its price ("Cost"), and a
// "Shadow" and a "Border" tinted while the cell is selected. The cell holds its item.
//
// Touches: a touch that begins inside the cell and inside the scroll view showing it is followed
// without being swallowed (the row still scrolls); when it ends having moved less than
// TAP_MOVE_LIMIT points in all, the callback runs with the cell. The callback may pool the cell
// or give it another item; it must not destroy it (the row holds it).
class ShopItem : public engine::Node,
                 public engine::LayoutMemberAssigner,
                 public engine::LayoutNodeLoadedListener {
public:
    using Callback = std::function<void(ShopItem*)>;

    static constexpr const char* LAYOUT_CLASS_NAME = "ShopItem";
    static constexpr const char* LAYOUT = "Shop/ShopItem";
    static constexpr const char* COST_MEMBER = "Cost";
    static constexpr const char* ICON_MEMBER = "Icon";
    static constexpr const char* SHADOW_MEMBER = "Shadow";
    static constexpr const char* BORDER_MEMBER = "Border";
    static constexpr float TAP_MOVE_LIMIT = 20;
    static constexpr float ICON_MAX_SCALE = 1.35f;
    static constexpr float SELECT_SECONDS = 0.15f;
    static constexpr float DESELECT_SECONDS = 0.05f;

    static ShopItem* create();
    // Registers the class and reads the layout; nullptr (reported) when it gives no cell.
    static ShopItem* createFromLayout();
    ~ShopItem() override;

    void setItem(InventoryItem* item);
    InventoryItem* getItem() const { return item_.get(); }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getCallback() const { return callback_; }

    MoneyNode* getCostNode() const { return cost_; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::Node* getShadow() const { return shadow_; }
    engine::Node* getBorder() const { return border_; }

    void onEnter() override;
    void onExit() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    // Reports missing members.
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    bool touchBegan(const engine::Vec2& location);
    void touchEnded(const engine::Vec2& location);
    bool isInsideShowingView(const engine::Vec2& location) const;

    engine::RefPtr<InventoryItem> item_;
    Callback callback_;
    bool selected_ = false;
    bool tracking_ = false;
    engine::Vec2 touchStart_;
    MoneyNode* cost_ = nullptr;  // all in this node's subtree
    engine::Sprite* icon_ = nullptr;
    engine::Node* shadow_ = nullptr;
    engine::Node* border_ = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;  // held by the dispatcher
};

}  // namespace ww
