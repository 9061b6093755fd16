#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace engine

namespace ww {

class EquipmentSlot;

// One equipment slot of the shown hero on the inventory screen (layout class "SlotButton"): the
// slot's item icon ("Picture") at full opacity, or the dim outline "Slot/<kind>" of an empty
// slot, fitted inside the button less PICTURE_MARGIN and never enlarged, on a cell ("Cell") that
// is the selected cell while the button is selected or highlighted.
//
// Touches that begin on the visible button are claimed and swallowed; each phase goes to the
// callback with the touch. The button holds its slot; the slot is the equipment's.
class SlotButton : public engine::Node,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutNodeLoadedListener {
public:
    enum class Phase { Began, Moved, Ended };
    using Callback = std::function<void(SlotButton*, Phase, engine::Touch*)>;

    static constexpr const char* LAYOUT_CLASS_NAME = "SlotButton";
    static constexpr const char* PICTURE_MEMBER = "Picture";
    static constexpr const char* CELL_MEMBER = "Cell";
    static constexpr const char* CELL_IMAGE = "LayoutImages/Common/cell.png";
    static constexpr const char* SELECTED_CELL_IMAGE = "LayoutImages/Common/cell_selected.png";
    static constexpr const char* EMPTY_PICTURE_PREFIX = "Slot/";
    static constexpr float PICTURE_MARGIN = 34;
    static constexpr int EMPTY_OPACITY = 125;

    static SlotButton* create();
    ~SlotButton() override;

    void setSlot(EquipmentSlot* slot);
    EquipmentSlot* getSlot() const { return slot_.get(); }
    // Shows the slot as it is now (after its item changed).
    void updatePicture();
    // Hidden while its item is dragged away.
    void setPictureVisible(bool visible);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    engine::Sprite* getPicture() const { return picture_; }
    engine::Sprite* getCell() const { return cell_; }

    void onEnter() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    // Reports a layout without its picture.
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void updateCell();
    void report(Phase phase, engine::Touch* touch);

    engine::RefPtr<EquipmentSlot> slot_;
    Callback callback_;
    bool selected_ = false;
    bool highlighted_ = false;
    engine::Sprite* picture_ = nullptr;  // in this node's subtree
    engine::Sprite* cell_ = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;  // held by the dispatcher
};

}  // namespace ww
