#pragma once

#include <map>
#include <string>

#include "app/InfoDialogScreen.h"
#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"
#include "screens/InventoryItemsNode.h"
#include "screens/SlotButton.h"

namespace engine {
class Label;
class Scene;
class Touch;
}  // namespace engine

namespace ww {

class DescriptionPad;
class EquippableItem;
class HeroSelector;
class InventoryItem;
class ItemButton;
class MenuButton;

// The inventory screen (layout LAYOUT): the chosen hero's equipment slots as slot buttons (members
// named after the slots), the equippable items of the inventory in a grid ("InventoryItems"), a
// pad with the selected item and "Sell", the hero's and the wall's characteristics.
//
// Dragging a grid item onto a slot that takes it equips it (the old item goes back into the same
// grid cell); dragging a slot's item onto the grid takes it off; onto another slot that takes it,
// the two swap. Every move is the economy's grouped move (InventoryActions), saved at once.
//
// The hero and wall shown are detached nodes built from the profile; the wall is tagged GUI_WALL
// while shown, so that the hero's wall effects reach it, and the tag is freed when it is replaced
// or the screen leaves. One touch at a time drives selection and dragging, and no touch is followed
// while a dropped item flies into its slot. Items being moved are held until they are shown again.
class InventoryScene : public engine::Node,
                       public engine::LayoutMemberAssigner,
                       public engine::LayoutSelectorResolver,
                       public engine::LayoutNodeLoadedListener,
                       public InfoDialogScreen {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "InventoryScene";
    static constexpr const char* LAYOUT = "Inventory/InventoryScene";
    static constexpr const char* SCREEN_NAME = "Inventory";
    static constexpr const char* ITEMS_MEMBER = "InventoryItems";
    static constexpr const char* SELECTOR_MEMBER = "HeroSelector";
    static constexpr const char* CHARACTERISTICS_MEMBER = "CharacteristicsNode";
    static constexpr const char* PAD_MEMBER = "DescriptionPad";
    static constexpr const char* BACK_MEMBER = "BackButton";
    static constexpr const char* SKILLS_MEMBER = "SkillsButton";
    static constexpr const char* INFO_SELECTOR = "Info";
    static constexpr const char* INFO_DIALOG_LAYOUT = "Inventory/InfoInventoryDialog";
    static constexpr const char* DRAG_BACK_IMAGE = "LayoutImages/Inventory/back_drag.png";
    static constexpr const char* SLOT_SHEET = "LayoutImages/Inventory.plist";
    static constexpr const char* WEAR_SOUND = "wear_item.mp3";
    static constexpr const char* SELL_SOUND = "spend_money.mp3";
    static constexpr const char* WEAPON_SLOT = "Weapon";
    static constexpr float GRID_PADDING = 20;
    static constexpr float DRAG_BACK_SCALE = 10;
    static constexpr int DRAG_BACK_OPACITY = 100;
    static constexpr float DRAG_SCALE = 1.25f;
    static constexpr float DRAG_ICON_MARGIN = 20;
    static constexpr float EQUIP_SECONDS = 0.2f;
    static constexpr float SLOT_DRAG_DISTANCE_SQUARED = 169;

    // Registers the layout classes, reads the layout and wraps it in a scene; nullptr (reported)
    // when the layout gives no inventory screen.
    static engine::Scene* createSceneFromLayout();
    static InventoryScene* createFromLayout();
    static InventoryScene* create();
    bool init() override;

    void back();
    void openSkillScene();
    void didSelectHero(const std::string& hero);
    void setInventoryItems();
    void setEquippedItems();
    void setupCharacteristics();
    void onTouchInventoryItem(ItemButton* button, engine::Touch* touch, InventoryItemsNode::Phase phase,
                              bool inside);
    void onTouchEquipmentSlot(SlotButton* button, SlotButton::Phase phase, engine::Touch* touch);
    bool equipItem(ItemButton* itemButton, SlotButton* slotButton);
    bool unequipItem(SlotButton* slotButton);
    bool switchItems(SlotButton* first, SlotButton* second);
    void selectInventoryItem(ItemButton* button);
    void selectSlotItem(SlotButton* button);
    void deselectAllItems();
    void showDescriptionItem(InventoryItem* item);
    InventoryItem* getSelectedItem() const;
    void showSellDialog();
    // Sells what is selected when it is still `item`; false when nothing was sold.
    bool sellItem(InventoryItem* item);
    void showInfoDialog() override;
    void createDragItem(InventoryItem* item, const engine::Vec2& point);
    void startEquipItemAnimation(SlotButton* slotButton);
    bool checkSlotNode(const SlotButton* slotButton) const;

    const std::string& getHero() const { return hero_; }
    engine::Node* getHeroNode() const { return heroNode_.get(); }
    engine::Node* getWallNode() const { return wallNode_.get(); }
    InventoryItemsNode* getItemsNode() const { return items_; }
    SlotButton* getSlotButton(const std::string& slot) const;
    DescriptionPad* getDescriptionPad() const { return pad_; }
    engine::Node* getDragItem() const { return dragItem_; }
    engine::Label* getCharacteristicsLabel(int index) const { return labels_[index]; }
    bool isEquipping() const { return equipping_; }

    void onExit() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    Callback onResolveLayoutSelector(const std::string& name, engine::Node* sender) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void freeWallTag();
    void removeDragItem();
    void moveDragItem(const engine::Vec2& point);
    SlotButton* findSlotFor(const EquippableItem* item, const SlotButton* except) const;
    void highlightOnly(SlotButton* button);
    bool follows(engine::Touch* touch);

    std::string hero_;
    engine::RefPtr<engine::Node> heroNode_;
    engine::RefPtr<engine::Node> wallNode_;
    std::map<std::string, SlotButton*> slots_;  // all in this node's subtree
    InventoryItemsNode* items_ = nullptr;
    HeroSelector* selector_ = nullptr;
    DescriptionPad* pad_ = nullptr;
    engine::Node* characteristics_ = nullptr;
    engine::Label* labels_[2] = {nullptr, nullptr};
    engine::RefPtr<ItemButton> selectedButton_;  // held: the grid may drop it meanwhile
    SlotButton* selectedSlot_ = nullptr;
    engine::Node* dragItem_ = nullptr;       // a child of this node while dragging
    SlotButton* dragTarget_ = nullptr;       // the slot a dragged item would go to
    engine::RefPtr<InventoryItem> dragged_;  // held until it is shown again
    engine::Touch* followed_ = nullptr;      // the one touch driving the screen
    engine::Vec2 slotTouchStart_;
    bool equipping_ = false;
};

}  // namespace ww
