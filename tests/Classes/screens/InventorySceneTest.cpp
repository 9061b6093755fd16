/*
 * Checks the inventory screen against the profile it edits. The grid arithmetic is tested on its
 * own, and the other tests open the screen for a fresh player holding chosen items. Moves are made
 * either by touches sent through the input queue or by direct calls to the screen, and many tests
 * then relaunch and reopen it to compare what was saved. Drops onto slots finish after a short
 * flight, so a test must let time pass before it reads the result. Crash simulation is a static
 * setting and has to be switched off again after use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/screens/ScreenTestSupport.h"
#include "app/DescriptionPad.h"
#include "app/GameEvents.h"
#include "app/MenuButton.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "combat/CastingComponent.h"
#include "combat/EffectsLoader.h"
#include "combat/WallEffect.h"
#include "input/InputQueue.h"
#include "media/Label.h"
#include "media/ScrollView.h"
#include "media/Sprite.h"
#include "media/SpriteFrameCache.h"
#include "progression/EquipmentComponent.h"
#include "progression/EquipmentSlot.h"
#include "progression/EquippableItem.h"
#include "progression/Inventory.h"
#include "progression/InventoryItem.h"
#include "progression/ProfileStorage.h"
#include "progression/Skill.h"
#include "progression/SkillsComponent.h"
#include "screens/InventoryItemsNode.h"
#include "screens/InventoryScene.h"
#include "screens/ItemButton.h"
#include "screens/SellBuyConfirmationDialog.h"
#include "screens/SlotButton.h"
#include "support/TestNames.h"

using namespace ww;

namespace {

struct GridCase {
    const char* name;
    float viewWidth, padding, cellWidth;
    int columns;
    // The expected results: the space between neighbouring cells and the factor applied to a
    // cell's width.
    float gap, scale;
};

class InventoryGridTest : public testing::TestWithParam<GridCase> {};

TEST_P(InventoryGridTest, FitsColumnsAcrossTheView) {
    const GridCase& c = GetParam();
    const InventoryItemsNode::Grid grid =
        InventoryItemsNode::computeGrid(c.viewWidth, c.padding, c.cellWidth);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_FLOAT_EQ(grid.gap, c.gap);
    EXPECT_FLOAT_EQ(grid.cellScale, c.scale);
}

// The wide cases agree with one and a half paddings being set aside. For 600 that leaves 570: five
// cells of 100 take 500, and the remaining 70 over four gaps gives 17.5. For 530 exactly 500 is
// left, so the gap is 0 and the cells keep their full size.
INSTANTIATE_TEST_SUITE_P(
    Grids, InventoryGridTest,
    testing::Values(GridCase{"FiveColumns", 600, 20, 100, 5, 17.5f, 1},
                    // floor(340 / 100) = 3 fit: four smaller cells, (340 - 20) / 4 / 100 each.
                    GridCase{"NarrowUsesFourSmallerCells", 370, 20, 100, 4, 5, 0.8f},
                    GridCase{"ExactFit", 530, 20, 100, 5, 0, 1}),
    [](const testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

// Keeps order and duplicates, so comparing the result also checks the order of the items and that
// none is there twice.
std::vector<std::string> names(const std::vector<engine::RefPtr<InventoryItem>>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) result.push_back(item->getName());
    return result;
}

// What a relaunch finds: the inventory and the Witcher's slots.
struct Saved {
    std::vector<std::string> inventory;
    // An empty slot is written as "-", the same mark slotItem returns.
    std::string weapon, secondary, armor;
    // Compares the inventory as an ordered list along with the three slots, so the same items in
    // another order count as a difference.
    bool operator==(const Saved&) const = default;
};

class InventorySceneTest : public screenstest::ScreenSceneTest {
protected:
    void TearDown() override {
        // The count is static and would outlast the test, so it is turned off before the base
        // fixture tears down.
        ProfileStorage::setCrashAfterGroupWritesForTests(-1);
        ScreenSceneTest::TearDown();
    }
    // A new player holding the given item files.
    void startOver(const engine::VariantList& items = {}) {
        // The base call makes the new player first, since the items must go into that player's
        // inventory.
        ScreenSceneTest::startOver();
        profile().getInventory()->addItems(items);
    }
    InventoryScene* open() { return push<InventoryScene>(InventoryScene::createSceneFromLayout()); }
    void close() {
        director().popScene();
        // One frame runs after the pop so that the change of scene is carried out before the test
        // goes on.
        frames(1);
    }
    // Down at `from`, a few moves to `to`, up there: through the shell's input queue.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 6) {
        // A frame runs after each queued touch, so the screen sees the drag as separate steps.
        // With the default of 6 steps a drag lasts 8 frames, with 3 steps it lasts 5.
        engine::InputQueue& queue = engine::InputQueue::getInstance();
        queue.touchBegan(from.x, from.y);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps the division in floating point, as 1 / 6 in integers would be 0 and
            // the touch would not move. The last step, i equal to steps, lands exactly on `to`.
            const engine::Vec2 at = from + (to - from) * (static_cast<float>(i) / steps);
            queue.touchMoved(at.x, at.y);
            frames(1);
        }
        queue.touchEnded(to.x, to.y);
        frames(1);
    }
    // Answers "-" when the slot holds nothing, and also when the screen has no such button or the
    // button has no slot, so a misspelled slot name looks like an empty slot.
    static std::string slotItem(InventoryScene* screen, const char* slot) {
        SlotButton* button = screen->getSlotButton(slot);
        EquippableItem* item = button && button->getSlot() ? button->getSlot()->getItem() : nullptr;
        return item ? item->getName() : "-";
    }
    Saved savedAfterRelaunch() {
        // The inventory is read straight from the reloaded profile, the slots through a newly
        // opened screen, so nothing comes from the objects used before the relaunch. If the screen
        // does not open, the slots stay "-".
        Profile& p = relaunch();
        Saved saved{names(p.getInventory()->getItems()), "-", "-", "-"};
        InventoryScene* screen = open();
        if (!screen) return saved;
        saved.weapon = slotItem(screen, "Weapon");
        saved.secondary = slotItem(screen, "SecondaryWeapon");
        saved.armor = slotItem(screen, "Armor");
        close();
        return saved;
    }
};

// Lets GoogleTest print a readable state when two Saved values differ.
std::ostream& operator<<(std::ostream& out, const Saved& s) {
    out << "weapon " << s.weapon << ", secondary " << s.secondary << ", armour " << s.armor
        << ", inventory [";
    for (const auto& name : s.inventory) out << name << " ";
    return out << "]";
}

TEST_F(InventorySceneTest, ShowsTheHeroSlotsAndTheEquippableItemsNewestFirst) {
    // The potion lies between the two equippable items, so the expected grid shows both that it is
    // filtered out and that the order is reversed.
    startOver({"Equip/Armor/PaddedJacket", "Potions/Health/large", "Equip/Ring/CopperBand"});
    InventoryScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getHero(), "Witcher");
    EXPECT_EQ(slotItem(screen, "Weapon"), "HunterCrossbow");
    SlotButton* weapon = screen->getSlotButton("Weapon");
    // A filled slot shows its picture fully opaque, while the empty ring slot below shows a faint
    // outline.
    EXPECT_EQ(weapon->getPicture()->getOpacity(), 255);
    SlotButton* ring = screen->getSlotButton("Ring");
    EXPECT_TRUE(ring->getPicture()->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName("Slot/ring")));
    EXPECT_EQ(ring->getPicture()->getOpacity(), SlotButton::EMPTY_OPACITY);
    // The picture fits the button less its margin.
    EXPECT_LE(ring->getPicture()->getBoundingBox().size.width, 120 - SlotButton::PICTURE_MARGIN + 0.01f);
    // Only equippable items, the newest first.
    std::vector<std::string> shown;
    for (ItemButton* button : screen->getItemsNode()->getButtons())
        shown.push_back(button->getItem()->getName());
    EXPECT_EQ(shown, (std::vector<std::string>{"CopperBand", "PaddedJacket"}));
    // The wall node is found through a global tag while the screen is open. The check after close
    // expects the tag to be empty again.
    EXPECT_EQ(TagManager::getInstance().getObject(GameTags::GUI_WALL), screen->getWallNode());
    // The shown hero holds a spell-granting skill but no casting: the skill is shown, nothing is
    // granted (and nothing is reported).
    auto* skills = findComponent<SkillsComponent>(screen->getHeroNode());
    ASSERT_NE(skills, nullptr);
    bool active = false;
    // One active skill is enough: the flag stays true once any skill has set it.
    for (const auto& skill : skills->getSkills()) active = active || skill->isActive();
    EXPECT_TRUE(active);
    EXPECT_EQ(findComponent<CastingComponent>(screen->getHeroNode()), nullptr);
    EXPECT_NE(screen->getCharacteristicsLabel(0)->getString().find("~ "), std::string::npos);
    close();
    // The wall shown here is gone: the next battle's wall effects must not reach it.
    EXPECT_EQ(TagManager::getInstance().getObject(GameTags::GUI_WALL), nullptr);
}

// Drags with the touch queue: from a grid cell onto a slot and back.
TEST_F(InventorySceneTest, DraggingEquipsTakesOffAndSwaps) {
    startOver({"Equip/Armor/WardenPlate", "Equip/Ring/CopperBand", "Equip/Armor/ChainMail"});
    InventoryScene* screen = open();
    ASSERT_NE(screen, nullptr);
    InventoryItemsNode* grid = screen->getItemsNode();
    // Searches the grid again at each call, because cells come and go as items move. Null means
    // that the item is no longer shown.
    auto cellOf = [&](const char* name) -> ItemButton* {
        for (ItemButton* button : grid->getButtons())
            if (button->getItem()->getName() == name) return button;
        return nullptr;
    };
    const std::string healthBefore = screen->getCharacteristicsLabel(0)->getString();

    // A ring dropped on the weapon slot goes back.
    drag(centreOf(cellOf("CopperBand")), centreOf(screen->getSlotButton("Weapon")));
    // Waits for the refused item to fly back. Its icon is checked below because the cell must show
    // it again.
    seconds(0.3f);
    EXPECT_EQ(slotItem(screen, "Weapon"), "HunterCrossbow");
    ASSERT_NE(cellOf("CopperBand"), nullptr);
    EXPECT_TRUE(cellOf("CopperBand")->getIcon()->isVisible());
    EXPECT_EQ(screen->getDragItem(), nullptr);

    // An armour onto the empty armour slot.
    drag(centreOf(cellOf("WardenPlate")), centreOf(screen->getSlotButton("Armor")));
    // Checked before time passes: the drop has been accepted but the item is still on its way to
    // the slot.
    EXPECT_TRUE(screen->isEquipping());
    seconds(0.3f);
    EXPECT_EQ(slotItem(screen, "Armor"), "WardenPlate");
    EXPECT_EQ(cellOf("WardenPlate"), nullptr);
    // Exactly one sound so far, so the ring refused by the weapon slot made none.
    EXPECT_EQ(soundsPlayed(InventoryScene::WEAR_SOUND), 1);
    EXPECT_NE(screen->getCharacteristicsLabel(0)->getString(), healthBefore);

    // A second armour onto the occupied slot: the first comes back into the same cell.
    ItemButton* chainCell = cellOf("ChainMail");
    drag(centreOf(chainCell), centreOf(screen->getSlotButton("Armor")));
    seconds(0.3f);
    EXPECT_EQ(slotItem(screen, "Armor"), "ChainMail");
    EXPECT_EQ(cellOf("WardenPlate"), chainCell);

    // The weapon onto the grid stays; onto the spare weapon slot it swaps with the axe.
    drag(centreOf(screen->getSlotButton("Weapon")), centreOf(grid));
    // The main weapon cannot be taken off: dropping it on the grid leaves the slot filled and its
    // picture visible.
    EXPECT_EQ(slotItem(screen, "Weapon"), "HunterCrossbow");
    EXPECT_TRUE(screen->getSlotButton("Weapon")->getPicture()->isVisible());
    drag(centreOf(screen->getSlotButton("Weapon")), centreOf(screen->getSlotButton("SecondaryWeapon")));
    // Read with no wait after the drag, unlike the equips above: a swap between slots takes effect
    // at once.
    EXPECT_EQ(slotItem(screen, "Weapon"), "ThrowingAxe");
    EXPECT_EQ(slotItem(screen, "SecondaryWeapon"), "HunterCrossbow");

    // The armour dragged back onto the grid: the slot shows its outline again.
    drag(centreOf(screen->getSlotButton("Armor")), centreOf(grid));
    EXPECT_EQ(slotItem(screen, "Armor"), "-");
    EXPECT_EQ(screen->getSlotButton("Armor")->getPicture()->getOpacity(), SlotButton::EMPTY_OPACITY);
    ASSERT_NE(cellOf("ChainMail"), nullptr);
    close();
    // The order follows the moves. The start is plate, ring, mail; wearing the plate leaves ring,
    // mail; wearing the mail returns the plate to the end, giving ring, plate; taking the mail off
    // appends it, giving ring, plate, mail.
    EXPECT_EQ(savedAfterRelaunch(),
              (Saved{{"CopperBand", "WardenPlate", "ChainMail"}, "ThrowingAxe", "HunterCrossbow", "-"}));
}

// A second drag of the same cell while the first drop still flies into its slot is not followed:
// the item lands in one slot only.
TEST_F(InventorySceneTest, ASecondDragDuringTheEquipIsIgnored) {
    startOver({"Equip/Ring/CopperBand"});
    InventoryScene* screen = open();
    ASSERT_NE(screen, nullptr);
    ItemButton* cell = screen->getItemsNode()->getButtons().front();
    // The point is kept because the second drag must start from the same place while the first
    // item is in flight.
    const engine::Vec2 from = centreOf(cell);
    // Three steps instead of six keep the drags short, so the second one falls within the flight
    // of the first.
    drag(from, centreOf(screen->getSlotButton("Ring")), 3);
    ASSERT_TRUE(screen->isEquipping());
    drag(from, centreOf(screen->getSlotButton("Amulet")), 3);
    seconds(0.5f);
    EXPECT_EQ(slotItem(screen, "Ring"), "CopperBand");
    EXPECT_TRUE(screen->getItemsNode()->getButtons().empty());
    close();
    Profile& p = relaunch();
    // An item left behind in the saved inventory would mean that the ring exists twice, once there
    // and once in its slot.
    EXPECT_TRUE(p.getInventory()->getItems().empty());
}

TEST_F(InventorySceneTest, SellsOnlyWhatIsSelected) {
    startOver({"Equip/Ring/CopperBand"});
    InventoryScene* screen = open();
    ASSERT_NE(screen, nullptr);
    auto shownDialog = [&]() -> SellBuyConfirmationDialog* {
        // Checks isShown as well as the type, as a dialog may be a child of the scene without
        // being shown.
        for (engine::Node* child : director().getRunningScene()->getChildren())
            if (auto* dialog = dynamic_cast<SellBuyConfirmationDialog*>(child))
                if (dialog->isShown()) return dialog;
        return nullptr;
    };
    // Nothing selected, an empty slot, the weapon: no question.
    screen->showSellDialog();
    EXPECT_EQ(shownDialog(), nullptr);
    screen->selectSlotItem(screen->getSlotButton("Amulet"));
    screen->showSellDialog();
    EXPECT_EQ(shownDialog(), nullptr);
    // The main weapon is filled and selected, yet must not be offered for sale, which would leave
    // the hero without one.
    screen->selectSlotItem(screen->getSlotButton("Weapon"));
    screen->showSellDialog();
    EXPECT_EQ(shownDialog(), nullptr);

    // A grid item: a tenth of its price, once however often accepted.
    screen->selectInventoryItem(screen->getItemsNode()->getButtons().front());
    screen->showSellDialog();
    SellBuyConfirmationDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    // Accept is called twice in a row with no frame between, like a hasty double tap. The item
    // must be paid for once, so the total is 30 and not 60.
    dialog->getAcceptButton()->getCallback()();
    dialog->getAcceptButton()->getCallback()();
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), 30);
    EXPECT_TRUE(screen->getItemsNode()->getButtons().empty());
    // Gives the dialog time to go before the next one is looked up.
    seconds(0.5f);

    // The spare weapon from its slot: the hero is saved without it.
    screen->selectSlotItem(screen->getSlotButton("SecondaryWeapon"));
    screen->showSellDialog();
    dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->getAcceptButton()->getCallback()();
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), 30 + 90);
    seconds(0.5f);
    close();
    // The spare weapon is gone from its slot and was not put back into the inventory.
    EXPECT_EQ(savedAfterRelaunch(), (Saved{{}, "HunterCrossbow", "-", "-"}));
}

// A crash after any write of an equip, a take-off or a swap: the next launch finds each item once.
TEST_F(InventorySceneTest, MovesSurviveACrashAfterEachWrite) {
    struct Move {
        const char* name;
        std::function<void(InventoryScene*)> run;
        // The state expected once the move has been saved in full.
        Saved after;
    };
    // The moves call the screen directly, so the writes happen inside run and not at some frame of
    // a drag.
    const Move moves[] = {
        {"equip",
         [](InventoryScene* s) {
             s->equipItem(s->getItemsNode()->getButtons().front(), s->getSlotButton("Armor"));
         },
         {{}, "HunterCrossbow", "ThrowingAxe", "PaddedJacket"}},
        {"swap",
         [](InventoryScene* s) {
             s->switchItems(s->getSlotButton("Weapon"), s->getSlotButton("SecondaryWeapon"));
         },
         {{"PaddedJacket"}, "ThrowingAxe", "HunterCrossbow", "-"}},
        {"take off",
         [](InventoryScene* s) { s->unequipItem(s->getSlotButton("SecondaryWeapon")); },
         {{"PaddedJacket", "ThrowingAxe"}, "HunterCrossbow", "-", "-"}},
    };
    // Shared by the three moves, because startOver gives the same player and item each time.
    const Saved before{{"PaddedJacket"}, "HunterCrossbow", "ThrowingAxe", "-"};
    for (const Move& move : moves) {
        // Minus one turns the crash off, so that pass checks the normal result. The values 0 to 3
        // stop saving after that many writes, which makes five runs for each move.
        for (int writes = -1; writes < 4; ++writes) {
            SCOPED_TRACE(std::string(move.name) + ", crash after " + std::to_string(writes) + " writes");
            startOver({"Equip/Armor/PaddedJacket"});
            InventoryScene* screen = open();
            ASSERT_NE(screen, nullptr);
            // Armed after the screen is open and disarmed right after the move, so the writes of
            // opening and closing are not cut short.
            ProfileStorage::setCrashAfterGroupWritesForTests(writes);
            move.run(screen);
            ProfileStorage::setCrashAfterGroupWritesForTests(-1);
            close();
            const Saved saved = savedAfterRelaunch();
            // With a crash, either the old or the new state is accepted, but nothing between them,
            // such as an item in both the inventory and a slot or in neither. Without a crash only
            // the new state will do.
            EXPECT_TRUE(saved == move.after || (writes >= 0 && saved == before)) << saved;
            // A second relaunch must find the same state, so whatever the first one repaired has
            // to stay repaired.
            EXPECT_EQ(savedAfterRelaunch(), saved);
        }
    }
}

// After every change of the equipment the characteristics show what a newly opened screen shows
// for the saved hero: the plate's health, the spare weapon's rate and damage.
TEST_F(InventorySceneTest, TheCharacteristicsFollowEveryChangeOfTheEquipment) {
    using Labels = std::pair<std::string, std::string>;
    const auto shown = [](InventoryScene* s) -> Labels {
        return {s->getCharacteristicsLabel(0)->getString(), s->getCharacteristicsLabel(1)->getString()};
    };
    const auto wearPlate = [](InventoryScene* s) {
        // The plate is the one item this player starts with, so the front cell is the plate's.
        s->equipItem(s->getItemsNode()->getButtons().front(), s->getSlotButton("Armor"));
    };
    struct Move {
        const char* name;
        bool plateWorn;  // before the move
        std::function<void(InventoryScene*)> run;
        bool healthChanges, weaponChanges;
    } const moves[] = {
        {"equip", false, wearPlate, true, false},
        {"take off", true, [](InventoryScene* s) { s->unequipItem(s->getSlotButton("Armor")); }, true, false},
        {"sell from the slot", true,
         [](InventoryScene* s) {
             // The item must be selected first, since the next line sells whatever the screen
             // reports as selected.
             s->selectSlotItem(s->getSlotButton("Armor"));
             s->sellItem(s->getSelectedItem());
         },
         true, false},
        {"swap the weapons", false,
         [](InventoryScene* s) {
             s->switchItems(s->getSlotButton("Weapon"), s->getSlotButton("SecondaryWeapon"));
         },
         false, true},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        startOver({"Equip/Armor/WardenPlate"});
        InventoryScene* screen = open();
        ASSERT_NE(screen, nullptr);
        if (move.plateWorn) wearPlate(screen);
        ASSERT_EQ(slotItem(screen, "Armor"), move.plateWorn ? "WardenPlate" : "-");
        // Taken after the plate is put on, so the comparison covers the move alone and not its
        // preparation.
        const Labels before = shown(screen);
        move.run(screen);
        // Read before any time passes, so the labels must follow the change at once. The half
        // second after it lets running animations end before the screen closes.
        const Labels after = shown(screen);
        seconds(0.5f);
        close();
        // Checked in both directions: a move that should leave a label alone fails if it changes
        // the label.
        EXPECT_EQ(after.first != before.first, move.healthChanges) << before.first << " -> " << after.first;
        EXPECT_EQ(after.second != before.second, move.weaponChanges)
            << before.second << " -> " << after.second;
        relaunch();
        InventoryScene* reopened = open();
        ASSERT_NE(reopened, nullptr);
        // The reopened screen builds its labels from the saved hero, so a label updated without
        // the save, or a save without the label, shows up here.
        EXPECT_EQ(shown(reopened), after);
        close();
    }
}

TEST_F(InventorySceneTest, ALongVerticalDragScrollsTheGrid) {
    engine::VariantList many;
    // Thirty cells make several rows, for instance six with five columns, and the canScroll check
    // confirms that they exceed the view.
    for (int i = 0; i < 30; ++i) many.push_back("Equip/Ring/CopperBand");
    startOver(many);
    InventoryScene* screen = open();
    ASSERT_NE(screen, nullptr);
    InventoryItemsNode* grid = screen->getItemsNode();
    ASSERT_TRUE(grid->canScroll());
    const float before = grid->getScrollView()->getContentOffset().y;
    const engine::Vec2 start = centreOf(grid);
    // The drag begins over the cells, so it could also have picked up an item. A long vertical
    // move must scroll the view and leave no item being dragged.
    drag(start, start + engine::Vec2(0, 120));
    EXPECT_GT(grid->getScrollView()->getContentOffset().y, before);
    EXPECT_EQ(screen->getDragItem(), nullptr);
    EXPECT_EQ(slotItem(screen, "Ring"), "-");
}

// The grid keeps showing the same rows when it grows (a new row is added below what is seen).
TEST_F(InventorySceneTest, TheViewKeepsItsPartWhenTheGridGrows) {
    engine::VariantList many;
    for (int i = 0; i < 30; ++i) many.push_back("Equip/Ring/CopperBand");
    startOver(many);
    InventoryScene* screen = open();
    ASSERT_NE(screen, nullptr);
    InventoryItemsNode* grid = screen->getItemsNode();
    engine::ScrollView* view = grid->getScrollView();
    // Moves the view away from where it opened, so that keeping its place differs from jumping
    // back there.
    view->setContentOffset({0, view->getContentOffset().y + 150});
    // The height of the content's top edge in the view. If a container of 600 at offset -200 grows
    // to 700, the offset must become -300 for the top to stay at 400.
    auto top = [&] { return view->getContainerSize().height + view->getContentOffset().y; };
    const float before = top();
    const float heightBefore = view->getContainerSize().height;
    engine::RefPtr<InventoryItem> extra = profile().getInventory()->getItems().front();
    // Adding as many items as there are columns forces a new row, however full the last row was.
    for (int i = 0; i < grid->getGrid().columns; ++i) grid->addItem(extra.get(), false);
    ASSERT_GT(view->getContainerSize().height, heightBefore);
    EXPECT_FLOAT_EQ(top(), before);
}

// The wall shown on the inventory is dropped with the screen: a battle's wall effect that looks
// for the interface wall afterwards finds none (instead of the freed node).
TEST_F(InventorySceneTest, AWallEffectAfterTheScreenWentTouchesNoFreedWall) {
    startOver();
    ASSERT_NE(open(), nullptr);
    close();
    // Releases what the autorelease pool still holds, so nodes kept alive by it alone are gone
    // before the effect runs.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(TagManager::getInstance().getObject(GameTags::GUI_WALL), nullptr);
    engine::RefPtr<Effect> effect(EffectsLoader::getInstance().createEffect(
        engine::VariantMap{{"Class", "Wall"},
                           {"Effect", engine::VariantMap{{"Class", "Modifier"},
                                                         {"Component", "Health"},
                                                         {"Attribute", "MaxHealth"},
                                                         {"Type", "Summand"},
                                                         {"Value", 50}}}}));
    ASSERT_TRUE(effect);
    // No expectation follows: the test passes if applying and declining the effect both get by
    // without a wall to act on.
    effect->apply();
    effect->decline();
}

}  // namespace
