#pragma once

#include <string>

#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace ww {

class InventoryItem;

// One item in a cell (layout class "ItemButton"): the item's icon ("Icon"), its count ("Count",
// shown only from 1 up), the cell ("Cell": "LayoutImages/Common/cell.png", or
// "cell_selected.png" while selected) and a highlight ("Highlight", shown while pressed). The
// button holds its item; touches are the owner's business (it calls setHighlighted and
// setSelected).
class ItemButton : public engine::Node, public engine::LayoutMemberAssigner {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "ItemButton";
    static constexpr const char* ICON_MEMBER = "Icon";
    static constexpr const char* COUNT_MEMBER = "Count";
    static constexpr const char* CELL_MEMBER = "Cell";
    static constexpr const char* HIGHLIGHT_MEMBER = "Highlight";
    static constexpr const char* CELL_IMAGE = "LayoutImages/Common/cell.png";
    static constexpr const char* SELECTED_CELL_IMAGE = "LayoutImages/Common/cell_selected.png";

    static ItemButton* create();
    bool init() override;

    // Shows the item's icon; null clears it.
    virtual void setItem(InventoryItem* item);
    InventoryItem* getItem() const { return item_.get(); }
    void setCount(int count);
    int getCount() const { return count_; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    engine::Sprite* getIcon() const { return icon_; }
    engine::Label* getCountLabel() const { return countLabel_; }
    engine::Sprite* getCell() const { return cell_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

private:
    engine::RefPtr<InventoryItem> item_;
    engine::Sprite* icon_ = nullptr;  // children of the layout
    engine::Label* countLabel_ = nullptr;
    engine::Sprite* cell_ = nullptr;
    engine::Node* highlight_ = nullptr;
    int count_ = 0;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace ww
