/*
 * Runs the inventory screen: the player picks a hero, drags items between the grid and the hero's
 * equipment slots, and reads about or sells the selected one. didSelectHero builds the hero and
 * wall from the profile as data sources for the slots and characteristics. Grid and slot touches
 * share followed_, dragItem_, dragged_ and equipping_, which admit one finger and one drag at a
 * time. Drops and sales go through InventoryActions first, and only when that succeeds are the
 * slot pictures, grid, selection and figures updated to match. The layout must assign the members
 * before onLayoutNodeLoaded fills the screen.
 */
#include "screens/InventoryScene.h"

#include <cmath>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "app/AudioHandler.h"
#include "app/DescriptionPad.h"
#include "app/GameEvents.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "app/NodeExtension.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "combat/WeaponComponent.h"
#include "entity/Attribute.h"
#include "entity/ComponentsLoader.h"
#include "entity/Prefab.h"
#include "entity/ScreenTrackerComponent.h"
#include "input/Touch.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "progression/EnergyBar.h"
#include "progression/EquipmentComponent.h"
#include "progression/EquipmentSlot.h"
#include "progression/EquippableItem.h"
#include "progression/Inventory.h"
#include "progression/InventoryActions.h"
#include "progression/InventoryItem.h"
#include "progression/Money.h"
#include "progression/Profile.h"
#include "scene/Director.h"
#include "screens/ConfirmationDialog.h"
#include "screens/HeroSelector.h"
#include "screens/ItemButton.h"
#include "screens/SellBuyConfirmationDialog.h"
#include "screens/SkillsScene.h"
#include "units/HealthComponent.h"

namespace ww {

namespace {

// Finds the plate behind the dragged icon again, so that it alone fades when the item flies into a
// slot.
constexpr int DRAG_BACK_TAG = 1;

std::string text(const std::string& key) {
    return Localization::getInstance()->getString(key);
}

// Rounds to the nearest whole number, halves away from zero: 99.5 gives 100.
std::string whole(float value) {
    return std::to_string(static_cast<long>(std::lround(value)));
}

// Two significant digits, not two decimals: 0.456 gives 0.46 and 1.5 stays 1.5.
std::string decimal(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2g", value);
    return buffer;
}

// Instantiates a saved unit with only the named components and an empty renderer, as the screen
// needs its data and not its looks. Returns null when the dictionary gives no prefab. The
// reduction must come before instantiate, which builds what is left.
engine::Node* buildFromProfile(const engine::VariantMap& dictionary, const std::vector<std::string>& keep,
                               bool skeleton) {
    engine::RefPtr<Prefab> prefab(Prefab::create(dictionary));
    if (!prefab) return nullptr;
    // Components this build does not make are left to the saved file.
    std::vector<std::string> known;
    for (const std::string& name : keep)
        if (ComponentsLoader::getInstance().hasComponentLoader(name)) known.push_back(name);
    prefab->removeAllComponentsExcept(known);
    if (skeleton)
        prefab->setEmptySkeletonRenderer();
    else
        prefab->setEmptyRenderer();
    return prefab->instantiate();
}

// A node's box in world coordinates, from two opposite corners converted through its parent. The
// minimum and the absolute differences keep the size positive when a parent mirrors an axis. A
// node without a parent gives its own box unchanged.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Node* parent = node->getParent();
    if (!parent) return box;
    const engine::Vec2 a = parent->convertToWorldSpace(box.origin);
    const engine::Vec2 b =
        parent->convertToWorldSpace(box.origin + engine::Vec2(box.size.width, box.size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// Boxes that merely share an edge count as overlapping.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() <= b.getMaxX() && b.getMinX() <= a.getMaxX() && a.getMinY() <= b.getMaxY() &&
           b.getMinY() <= a.getMaxY();
}

}  // namespace

InventoryScene* InventoryScene::create() {
    return engine::makeAutoreleased<InventoryScene>();
}

bool InventoryScene::init() {
    addComponent(ScreenTrackerComponent::create(SCREEN_NAME));
    return true;
}

InventoryScene* InventoryScene::createFromLayout() {
    // The reader creates nodes by class name, so the classes this layout uses are registered
    // before it is read.
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<InventoryScene>(LAYOUT_CLASS_NAME);
    library.registerClass<SlotButton>(SlotButton::LAYOUT_CLASS_NAME);
    library.registerClass<InventoryItemsNode>(InventoryItemsNode::LAYOUT_CLASS_NAME);
    library.registerClass<HeroSelector>(HeroSelector::LAYOUT_CLASS_NAME);
    library.registerClass<EnergyBar>(EnergyBar::LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    library.registerClass<DescriptionPad>(DescriptionPad::LAYOUT_CLASS_NAME);
    library.registerClass<MoneyNode>(MoneyNode::LAYOUT_CLASS_NAME);
    // The sheets the item icons come from (weapons show their projectile's picture).
    NodeExtension::loadSpriteSheetsOnce({"Images/InventoryItems.plist", "Images/InventoryItems2.plist",
                                         "Images/InventoryItems3.plist", "Images/Potions.plist",
                                         "Images/Combat.plist", InventoryScene::SLOT_SHEET});
    engine::LayoutReader reader;
    auto* screen = dynamic_cast<InventoryScene*>(reader.read(LAYOUT));
    WW_CHECK(screen, "\"%s\" gives no inventory screen", LAYOUT);
    return screen;
}

engine::Scene* InventoryScene::createSceneFromLayout() {
    return NodeExtension::wrapInScene(createFromLayout());
}

void InventoryScene::back() {
    engine::Director& director = engine::Director::getInstance();
    // Pops only while this screen's scene is the running one, so a second tap or Escape cannot pop
    // the scene beneath.
    if (getScene() && getScene() == director.getRunningScene()) director.popScene();
}

// Replaces the scene instead of pushing one, so leaving the skills screen leads to whatever lay
// under the inventory. If the skills layout gives no scene, this screen stays.
void InventoryScene::openSkillScene() {
    if (engine::Scene* skills = SkillsScene::createSceneFromLayout())
        engine::Director::getInstance().replaceScene(skills);
}

// Takes the tag off the current wall but keeps the node. It must run before wallNode_ is given a
// new wall, or the old one would stay registered.
void InventoryScene::freeWallTag() {
    if (wallNode_) TagManager::getInstance().removeTag(GameTags::GUI_WALL, wallNode_.get());
}

// Ends a drag under way and forgets the followed touch, whose end may not reach this screen any
// more. The wall loses its tag so that lookups by tag do not find it once the screen is gone.
void InventoryScene::onExit() {
    removeDragItem();
    freeWallTag();
    followed_ = nullptr;
    Node::onExit();
}

// Rebuilds everything that depends on the hero. The nodes are not added to the scene; they are
// held to be read and changed. The slot buttons point into the old hero's equipment, so
// setEquippedItems must follow at once, and the figures come last, from the new nodes.
void InventoryScene::didSelectHero(const std::string& hero) {
    hero_ = hero;
    Profile* profile = Profile::getInstance();
    // The wall first, tagged, so that the hero's wall effects reach it as the hero is built.
    freeWallTag();
    wallNode_ = buildFromProfile(profile->getWall(hero), {"Skills", "Info", "Health"}, false);
    if (wallNode_) TagManager::getInstance().registerObject(GameTags::GUI_WALL, wallNode_.get());
    heroNode_ = buildFromProfile(profile->getHero(hero),
                                 {"Info", "Equipment", "Weapon", "Skills", "Animation", "Health"}, true);
    if (heroNode_) NodeExtension::pauseNodeRecursively(heroNode_.get());
    setEquippedItems();
    deselectAllItems();
    for (const auto& [name, button] : slots_) button->setHighlighted(false);
    setupCharacteristics();
}

// A slot button's layout name is also the name of the equipment slot it shows. Buttons with no
// such slot on this hero are hidden, which also keeps findSlotFor from offering them; without a
// hero or its equipment all are hidden.
void InventoryScene::setEquippedItems() {
    auto* equipment = heroNode_ ? findComponent<EquipmentComponent>(heroNode_.get()) : nullptr;
    for (const auto& [name, button] : slots_) {
        EquipmentSlot* slot = equipment ? equipment->getSlot(name) : nullptr;
        button->setSlot(slot);
        button->setVisible(slot != nullptr);
    }
}

// Fills the grid from the profile's inventory, leaving out what cannot be equipped. The grid puts
// each added item in front, so the last in the inventory is shown first. Later equips and sales
// change single buttons instead of coming back here.
void InventoryScene::setInventoryItems() {
    if (!items_) return;
    items_->removeAllItems();
    std::vector<InventoryItem*> equippable;
    for (const auto& item : Profile::getInstance()->getInventory()->getItems())
        if (dynamic_cast<EquippableItem*>(item.get())) equippable.push_back(item.get());
    items_->addItems(equippable, false);
    items_->setCallback([this](ItemButton* button, engine::Touch* touch, InventoryItemsNode::Phase phase,
                               bool inside) { onTouchInventoryItem(button, touch, phase, inside); });
    items_->scrollToBegin(false);
}

// Health and wall health go into the first label, attack speed and damage into the second. A
// missing node, component or attribute shows as 0. Without both labels nothing is written.
void InventoryScene::setupCharacteristics() {
    if (!labels_[0] || !labels_[1]) return;
    float heroHealth = 0, wallHealth = 0, attackSpeed = 0, damage = 0;
    if (auto* health = heroNode_ ? findComponent<HealthComponent>(heroNode_.get()) : nullptr)
        heroHealth = health->getMaxHealth();
    if (auto* health = wallNode_ ? findComponent<HealthComponent>(wallNode_.get()) : nullptr)
        wallHealth = health->getMaxHealth();
    if (auto* weapon = heroNode_ ? findComponent<WeaponComponent>(heroNode_.get()) : nullptr) {
        if (Attribute* speed = weapon->getAttribute("AttackSpeed")) attackSpeed = speed->getValue();
        damage = weapon->getTotalDamage();
    }
    labels_[0]->setString("~ " + whole(heroHealth) + "\n\n\\  " + whole(wallHealth));
    labels_[1]->setString("@ " + decimal(attackSpeed) + "\n\n* " + whole(damage));
}

bool InventoryScene::follows(engine::Touch* touch) {
    // Whether this touch may drive the screen.
    if (equipping_) return false;  // a dropped item is still flying into its slot
    return followed_ == touch;
}

// Only the touch that began while none was followed gets past the checks, so a second finger is
// ignored until the first one ends. A drag shows a copy of the item under the finger and hides the
// button's icon; a drop on no slot brings the icon back, a drop on a slot leaves that to
// equipItem.
void InventoryScene::onTouchInventoryItem(ItemButton* button, engine::Touch* touch,
                                          InventoryItemsNode::Phase phase, bool) {
    using Phase = InventoryItemsNode::Phase;
    if (phase == Phase::Began) {
        if (equipping_ || followed_) return;
        followed_ = touch;
    }
    if (!follows(touch) || !button) return;
    InventoryItem* item = button->getItem();
    auto* equippable = dynamic_cast<EquippableItem*>(item);
    switch (phase) {
        case Phase::Began:
            selectInventoryItem(button);
            break;
        case Phase::DragBegan:
            // An item that cannot be equipped gets no drag image, and the later drag phases stop
            // at the missing dragItem_.
            if (!equippable) break;
            if (button->getIcon()) button->getIcon()->setVisible(false);
            createDragItem(item, touch->getLocation());
            break;
        case Phase::DragMoved:
            if (!dragItem_) break;
            moveDragItem(touch->getLocation());
            highlightOnly(findSlotFor(equippable, nullptr));
            break;
        case Phase::DragEnded:
            followed_ = nullptr;
            // followed_ is released even when nothing was dragged; otherwise no later touch would
            // be accepted.
            if (!dragItem_) break;
            moveDragItem(touch->getLocation());
            // The target is looked up again at the final position instead of using the one
            // highlighted by the last move.
            if (SlotButton* target = findSlotFor(equippable, nullptr)) {
                startEquipItemAnimation(target);
            } else {
                highlightOnly(nullptr);
                removeDragItem();
                if (button->getIcon()) button->getIcon()->setVisible(true);
            }
            break;
        case Phase::Ended:
            followed_ = nullptr;
            break;
    }
}

// The first visible slot that accepts the item and lies under the drag image, or null. A drag that
// starts in a slot passes that slot as the exception, so an item is not offered its own place.
SlotButton* InventoryScene::findSlotFor(const EquippableItem* item, const SlotButton* except) const {
    if (!item || !dragItem_) return nullptr;
    for (const auto& [name, button] : slots_) {
        if (button == except || !button->isVisible() || !button->getSlot()) continue;
        if (button->getSlot()->canEquipItem(item) && checkSlotNode(button)) return button;
    }
    return nullptr;
}

// Lights the target and darkens the other slots; null darkens them all. dragTarget_ keeps the
// choice for the end of a slot drag, so callers that still need it must read it before clearing.
void InventoryScene::highlightOnly(SlotButton* target) {
    for (const auto& [name, button] : slots_) button->setHighlighted(button == target);
    dragTarget_ = target;
}

// Boxes of equal size overlap when their centres are at most one slot size apart on each axis. For
// a slot 80 wide centred at x = 200, an image centred from 120 to 280 counts, so the drop needs no
// exact aim.
bool InventoryScene::checkSlotNode(const SlotButton* slotButton) const {
    if (!dragItem_ || !slotButton) return false;
    // A rectangle of the slot button's scaled size, centred on the drag image.
    const engine::Rect slot = worldBox(slotButton);
    const engine::Vec2 centre = dragItem_->getParent()->convertToWorldSpace(dragItem_->getPosition());
    const engine::Rect probe(centre.x - slot.size.width / 2, centre.y - slot.size.height / 2, slot.size.width,
                             slot.size.height);
    return overlaps(probe, slot);
}

// Builds the image that follows the finger: a plate with the item's icon fitted on it. Any earlier
// image is removed first, so there is at most one. dragged_ holds the item itself, by which
// startEquipItemAnimation later finds its button.
void InventoryScene::createDragItem(InventoryItem* item, const engine::Vec2& point) {
    removeDragItem();
    if (!item) return;
    dragged_ = item;
    dragItem_ = engine::Node::create();
    engine::Sprite* back = engine::Sprite::create(DRAG_BACK_IMAGE);
    // Without the plate picture the image still gets a size, 100 by 100, to fit the icon into and
    // to test against the grid.
    const engine::Size size = back ? back->getContentSize() * DRAG_BACK_SCALE : engine::Size(100, 100);
    if (back) {
        back->setScale(DRAG_BACK_SCALE);
        back->setOpacity(DRAG_BACK_OPACITY);
        back->setPosition({size.width / 2, size.height / 2});
        dragItem_->addChild(back, 0, DRAG_BACK_TAG);
    }
    engine::Sprite* icon = engine::Sprite::create();
    NodeExtension::spriteSetImage(icon, item->getIcon());
    NodeExtension::scaleToFit(icon, size.width - DRAG_ICON_MARGIN, size.height - DRAG_ICON_MARGIN);
    icon->setPosition({size.width / 2, size.height / 2});
    dragItem_->addChild(icon, 1);
    dragItem_->setContentSize(size);
    // The anchor must be the centre: moveDragItem puts this point under the finger, and
    // checkSlotNode takes the position as the image's centre.
    dragItem_->setAnchorPoint({0.5f, 0.5f});
    dragItem_->setScale(DRAG_SCALE);
    // The high order draws the image over the grid and the slots.
    addChild(dragItem_, 1000);
    moveDragItem(point);
}

// Takes a world position; the image is a child of this screen, so the point is converted to the
// screen's space.
void InventoryScene::moveDragItem(const engine::Vec2& point) {
    if (dragItem_) dragItem_->setPosition(convertToNodeSpace(point));
}

// The pointer is cleared along with the node, since the other methods read a non-null dragItem_ as
// a drag under way. dragged_ is left as it is.
void InventoryScene::removeDragItem() {
    if (dragItem_) dragItem_->removeFromParent();
    dragItem_ = nullptr;
}

// Lets the dropped image fly to the slot's centre while it takes on the slot's scale, and equips
// the item when it lands. Until then equipping_ turns away all touches.
void InventoryScene::startEquipItemAnimation(SlotButton* slotButton) {
    if (!dragItem_ || !slotButton || !items_) return;
    ItemButton* itemButton = items_->getButtonForItem(dragged_.get());
    // The grid no longer shows the dragged item, so there is nothing to equip and the image just
    // goes.
    if (!itemButton) {
        removeDragItem();
        return;
    }
    equipping_ = true;
    // The callback holds both buttons. equipItem may take the item's button out of the grid, and
    // it has to live on until the selection has let go of it.
    engine::RefPtr<ItemButton> button(itemButton);
    engine::RefPtr<SlotButton> slot(slotButton);
    const engine::Rect target = worldBox(slotButton);
    // MoveTo works in the space of the image's parent, which is this screen.
    const engine::Vec2 centre = convertToNodeSpace({target.getMidX(), target.getMidY()});
    if (engine::Node* back = dragItem_->getChildByTag(DRAG_BACK_TAG))
        back->runAction(engine::FadeOut::create(EQUIP_SECONDS));
    engine::Node* image = dragItem_;
    // Runs on the drag image: leaving the screen with it stops the equip as well.
    image->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveTo::create(EQUIP_SECONDS, centre),
                                engine::ScaleTo::create(EQUIP_SECONDS, slotButton->getScale())}),
         engine::CallFunc::create([this, button, slot] {
             equipping_ = false;
             highlightOnly(nullptr);
             equipItem(button.get(), slot.get());
             // Removed last, because the running callback belongs to an action of this very image.
             removeDragItem();
         })}));
}

// Moves an item from the grid into a slot and updates the screen. Returns false, with the slot
// picture and the grid unchanged, when a button, slot or hero is missing, the item cannot be
// equipped or InventoryActions refuses.
bool InventoryScene::equipItem(ItemButton* itemButton, SlotButton* slotButton) {
    if (!itemButton || !slotButton || !slotButton->getSlot() || !heroNode_) return false;
    engine::RefPtr<InventoryItem> item(itemButton->getItem());
    auto* equippable = dynamic_cast<EquippableItem*>(item.get());
    if (!WW_CHECK(equippable, "item %s cannot be equipped", item ? item->getName().c_str() : "(none)"))
        return false;
    // The slot's present item has to be read and held before the equip changes the slot; it then
    // decides how the grid is updated.
    engine::RefPtr<EquippableItem> previous(slotButton->getSlot()->getItem());
    InventoryActions actions(*Profile::getInstance(), hero_, heroNode_.get());
    const bool equipped = actions.equipFromInventory(equippable, slotButton->getSlot());
    // The drag hid this icon, and it must come back even if the equip is refused. It also matters
    // on success, since the same button may go on to show the previous item.
    if (itemButton->getIcon()) itemButton->getIcon()->setVisible(true);
    dragged_ = nullptr;
    if (!equipped) return false;
    slotButton->updatePicture();
    // An item that comes out of the slot takes over the cell of the one that went in; with an
    // empty slot the cell is removed and the others close up.
    if (previous)
        items_->replaceItem(equippable, previous.get());
    else
        items_->removeItem(equippable, true);
    selectSlotItem(slotButton);
    AudioHandler::getInstance()->playEffect(WEAR_SOUND);
    setupCharacteristics();
    return true;
}

// Handles a touch that starts on a slot. A tap just selects; a longer move drags the item out, to
// be dropped on the grid to take it off or on another slot to swap. As in the grid, the first
// touch holds followed_ until it ends.
void InventoryScene::onTouchEquipmentSlot(SlotButton* button, SlotButton::Phase phase, engine::Touch* touch) {
    using Phase = SlotButton::Phase;
    if (phase == Phase::Began) {
        if (equipping_ || followed_) return;
        followed_ = touch;
        slotTouchStart_ = touch->getLocation();
        selectSlotItem(button);
        return;
    }
    if (!follows(touch)) return;
    EquipmentSlot* slot = button->getSlot();
    EquippableItem* item = slot ? slot->getItem() : nullptr;
    if (phase == Phase::Moved) {
        if (!dragItem_) {
            const engine::Vec2 moved = touch->getLocation() - slotTouchStart_;
            // Both sides are squared, which saves the root. An empty slot has no item and starts
            // no drag.
            if (item && moved.x * moved.x + moved.y * moved.y > SLOT_DRAG_DISTANCE_SQUARED) {
                createDragItem(item, touch->getLocation());
                button->setPictureVisible(false);
            }
            return;
        }
        moveDragItem(touch->getLocation());
        // The slot the item came from is left out, so hovering over it highlights nothing.
        highlightOnly(findSlotFor(item, button));
        return;
    }
    // Ended.
    followed_ = nullptr;
    if (dragItem_) {
        moveDragItem(touch->getLocation());
        // Taken before highlightOnly(nullptr) below, which resets dragTarget_.
        SlotButton* other = dragTarget_;
        const bool overGrid = items_ && overlaps(worldBox(dragItem_), worldBox(items_));
        highlightOnly(nullptr);
        // The grid comes first: if the image touches both the grid and a slot, the item is taken
        // off rather than swapped.
        if (overGrid) {
            unequipItem(button);
        } else if (other) {
            engine::RefPtr<SlotButton> keep(other);
            if (switchItems(button, other)) selectSlotItem(other);
        }
    }
    // Runs for taps and for drops on nothing as well, so the picture hidden at the start of a drag
    // is shown again in every case.
    button->setPictureVisible(true);
    removeDragItem();
    dragged_ = nullptr;
}

// Puts a slot's item back into the grid, at the front. The weapon slot is refused, so a weapon can
// be replaced or swapped but not just taken off.
bool InventoryScene::unequipItem(SlotButton* slotButton) {
    EquipmentSlot* slot = slotButton ? slotButton->getSlot() : nullptr;
    if (!slot || !slot->getItem() || slot->getName() == WEAPON_SLOT) return false;
    engine::RefPtr<EquippableItem> item(slot->getItem());  // held until the grid shows it
    InventoryActions actions(*Profile::getInstance(), hero_, heroNode_.get());
    if (!actions.takeOff(slot)) return false;
    slotButton->updatePicture();
    if (items_) items_->addItem(item.get(), true);
    // The selection may be the slot that has just become empty, and the pad would go on describing
    // its former item.
    deselectAllItems();
    setupCharacteristics();
    return true;
}

// Exchanges the items of two slots. The drag has only checked that the second slot takes the first
// one's item; whether the exchange goes through is up to swap, and on a refusal the pictures stay
// as they were.
bool InventoryScene::switchItems(SlotButton* first, SlotButton* second) {
    if (!first || !second || !first->getSlot() || !second->getSlot()) return false;
    // Both items are held while they change places, so neither is destroyed between leaving one
    // slot and entering the other.
    engine::RefPtr<EquippableItem> a(first->getSlot()->getItem());
    engine::RefPtr<EquippableItem> b(second->getSlot()->getItem());
    InventoryActions actions(*Profile::getInstance(), hero_, heroNode_.get());
    if (!actions.swap(first->getSlot(), second->getSlot())) return false;
    first->updatePicture();
    second->updatePicture();
    deselectAllItems();
    AudioHandler::getInstance()->playEffect(WEAR_SOUND);
    setupCharacteristics();
    return true;
}

// Clears the old selection first, so that at most one of selectedButton_ and selectedSlot_ is set;
// getSelectedItem and sellItem rely on that to tell where the item is.
void InventoryScene::selectInventoryItem(ItemButton* button) {
    deselectAllItems();
    if (!button) return;
    selectedButton_ = button;
    button->setSelected(true);
    showDescriptionItem(button->getItem());
}

void InventoryScene::selectSlotItem(SlotButton* button) {
    deselectAllItems();
    if (!button) return;
    selectedSlot_ = button;
    button->setSelected(true);
    // An empty slot can be selected too; the pad then stays cleared and getSelectedItem gives
    // null.
    if (button->getSlot() && button->getSlot()->getItem()) showDescriptionItem(button->getSlot()->getItem());
}

// Also clears the pad, so a caller that wants a description must show it after this call, not
// before.
void InventoryScene::deselectAllItems() {
    if (selectedButton_) selectedButton_->setSelected(false);
    if (selectedSlot_) selectedSlot_->setSelected(false);
    selectedButton_ = nullptr;
    selectedSlot_ = nullptr;
    if (pad_) pad_->clear();
}

// Fills the pad from the item's price and from the texts filed under its name. A null item or a
// missing pad changes nothing.
void InventoryScene::showDescriptionItem(InventoryItem* item) {
    if (!pad_ || !item) return;
    const Localization* texts = Localization::getInstance();
    const std::string& name = item->getName();
    engine::RefPtr<Money> price(item->getSellPrice());
    pad_->setMoney(price.get());
    pad_->setActionEnabled(true);
    pad_->setBody(texts->getString(name, "Name"), texts->getString(name, "Description"));
    pad_->setTitleColor(item->getTitleColor());
    // Not each item has a text for its effects. The key is tested first, and an empty string
    // replaces the line left by the item shown before.
    pad_->setSubMessage(texts->hasLocalization(name + "/Effects") ? texts->getString(name, "Effects") : "");
}

InventoryItem* InventoryScene::getSelectedItem() const {
    if (selectedButton_) return selectedButton_->getItem();
    if (selectedSlot_ && selectedSlot_->getSlot()) return selectedSlot_->getSlot()->getItem();
    return nullptr;
}

void InventoryScene::showSellDialog() {
    // An equipped weapon is not for sale. The pad's button is enabled for it as for other items,
    // so the refusal happens here, without a dialog.
    if (selectedSlot_ && selectedSlot_->getSlot() && selectedSlot_->getSlot()->getName() == WEAPON_SLOT)
        return;
    engine::RefPtr<InventoryItem> item(getSelectedItem());
    if (!item) return;  // nothing, or an empty slot, is selected
    SellBuyConfirmationDialog* dialog = SellBuyConfirmationDialog::createFromLayout();
    if (!dialog) return;
    dialog->setInventoryItem(item.get(), false);
    dialog->setDeclineButtonTitle(text("Cancel"));
    dialog->setAcceptButtonTitle(text("Sell"));
    // The dialog answers later, so the callback holds the item, and sellItem checks that it is
    // still the selected one.
    dialog->setAcceptedCallback([this, item](ConfirmationDialog*) { sellItem(item.get()); });
    dialog->show();
}

// Sells the selected item from wherever it is, the grid or a slot. Returns false when the
// selection has changed since the dialog opened, when the item sits in the weapon slot or when
// InventoryActions refuses.
bool InventoryScene::sellItem(InventoryItem* item) {
    if (!item || item != getSelectedItem()) return false;
    // Selling takes the item out of the profile, and the grid still needs it afterwards to find
    // the button to remove.
    engine::RefPtr<InventoryItem> keep(item);
    InventoryActions actions(*Profile::getInstance(), hero_, heroNode_.get());
    bool sold = false;
    if (selectedButton_) {
        sold = actions.sellFromInventory(item);
        if (sold && items_) {
            // Cleared before the button goes, so that deselectAllItems below does not reach for a
            // removed button.
            selectedButton_ = nullptr;
            items_->removeItem(item, true);
        }
    } else if (selectedSlot_ && selectedSlot_->getSlot()->getName() != WEAPON_SLOT) {
        sold = actions.sellFromSlot(selectedSlot_->getSlot());
        if (sold) selectedSlot_->updatePicture();
    }
    if (!sold) return false;
    deselectAllItems();
    AudioHandler::getInstance()->playEffect(SELL_SOUND);
    setupCharacteristics();
    return true;
}

// Explains the characteristics, one paragraph for each pair of text keys: the name, a space, the
// explanation and a blank line.
void InventoryScene::showInfoDialog() {
    ConfirmationDialog* dialog = ConfirmationDialog::createFromLayout(INFO_DIALOG_LAYOUT);
    if (!dialog) return;
    dialog->setTitle(text("Characteristics"));
    dialog->setDeclineButtonTitle(text("Cancel"));
    std::string message;
    const std::pair<const char*, const char*> lines[] = {{"Health", "AmountHealth"},
                                                         {"Damage", "HeroDamage"},
                                                         {"ArmorInfo", "ArmorBarrier"},
                                                         {"FireRate", "WeaponRate"},
                                                         {"Resistance", "AmountResistance"}};
    for (const auto& [title, explanation] : lines) message += text(title) + " " + text(explanation) + "\n\n";
    dialog->setMessage(message);
    dialog->show();
}

// Null when the layout has no slot button of that name.
SlotButton* InventoryScene::getSlotButton(const std::string& slot) const {
    auto found = slots_.find(slot);
    return found == slots_.end() ? nullptr : found->second;
}

// Takes the nodes the layout names. Returning true means the name is known here, even if the node
// has the wrong type: that is reported and leaves the pointer null. Other names return false.
bool InventoryScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // Slots are recognised by type, not by name, so a layout can add one without a change here.
    // The name becomes the key in slots_ and must match the equipment slot's.
    if (auto* slot = dynamic_cast<SlotButton*>(node)) {
        slots_[name] = slot;
        slot->setCallback([this](SlotButton* button, SlotButton::Phase phase, engine::Touch* touch) {
            onTouchEquipmentSlot(button, phase, touch);
        });
    } else if (name == ITEMS_MEMBER) {
        items_ = dynamic_cast<InventoryItemsNode*>(node);
        if (!WW_CHECK(items_, "\"%s\" of the inventory must be an item grid", ITEMS_MEMBER)) return true;
        items_->setBorderPaddings({GRID_PADDING, GRID_PADDING});
    } else if (name == SELECTOR_MEMBER) {
        selector_ = dynamic_cast<HeroSelector*>(node);
        if (!WW_CHECK(selector_, "\"%s\" of the inventory must be a hero selector", SELECTOR_MEMBER))
            return true;
        selector_->setCallback([this](const std::string& hero) { didSelectHero(hero); });
    } else if (name == CHARACTERISTICS_MEMBER) {
        characteristics_ = node;
        const engine::Size size = node->getContentSize();
        for (int i = 0; i < 2; ++i) {
            labels_[i] = NodeExtension::createDefaultWhiteLabel("", size.width / 2);
            labels_[i]->setAnchorPoint({0, 1});
            // Two columns, each half the node's width and anchored at the top left: with a width
            // of 200 they start at x = 0 and x = 100 and grow downwards from the top edge.
            labels_[i]->setPosition({i * size.width / 2, size.height});
            node->addChild(labels_[i]);
        }
    } else if (name == PAD_MEMBER) {
        pad_ = dynamic_cast<DescriptionPad*>(node);
        if (!WW_CHECK(pad_, "\"%s\" of the inventory must be a description pad", PAD_MEMBER)) return true;
        pad_->setActionTitle(text("Sell"));
        pad_->setActionCallback([this] { showSellDialog(); });
    } else if (name == BACK_MEMBER || name == SKILLS_MEMBER) {
        auto* button = dynamic_cast<MenuButton*>(node);
        if (!WW_CHECK(button, "\"%s\" of the inventory must be a menu button", name.c_str())) return true;
        if (name == BACK_MEMBER) {
            button->setTitle(text("Back"));
            button->setCallback([this] { back(); });
        } else {
            button->setTitle(text("Skills"));
            button->setCallback([this] { openSkillScene(); });
        }
    } else {
        return false;
    }
    return true;
}

// An unknown name gives an empty callback.
InventoryScene::Callback InventoryScene::onResolveLayoutSelector(const std::string& name, engine::Node*) {
    if (name == INFO_SELECTOR) return [this](engine::Node*) { showInfoDialog(); };
    return {};
}

void InventoryScene::onLayoutNodeLoaded(engine::Node* node) {
    // Waits for the screen itself, since the methods called below need the members the layout
    // assigns.
    if (node != this) return;
    // A missing grid or pad is reported but does not stop the screen; the methods that fill them
    // test for null.
    WW_CHECK(items_, "the inventory needs \"%s\"", ITEMS_MEMBER);
    WW_CHECK(pad_, "the inventory needs \"%s\"", PAD_MEMBER);
    NodeExtension::setupEscapePressHandler(this, false, [this] { back(); });
    // The hero is chosen here directly, so the slots and figures are filled before any tap on the
    // selector. A layout without a selector shows the default hero.
    didSelectHero(selector_ ? selector_->getCurrentHero() : HeroSelector::DEFAULT_HERO);
    setInventoryItems();
}

}  // namespace ww
