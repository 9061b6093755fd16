/*
 * Checks how a profile's inventory takes items by path or by dictionary, turns a money pack into
 * currency and saves itself. The fixture writes a ring and a 50-gem pack as game data, then counts
 * change events in changes_. That counter runs from SetUp on, so a test interested in one later
 * call sets it to zero first.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProfileTestFixture.h"
#include "app/EventSubscription.h"
#include "app/GameEvent.h"
#include "progression/Inventory.h"
#include "progression/InventoryLoader.h"

using namespace ww;
using engine::RefPtr;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

class InventoryTest : public ww::testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        writeData("Equip/Ring.plist", {{"Class", "Equip"}, {"Name", "Ring"}, {"Slot", "Ring"}});
        writeData("Packs/Gems.plist", {{"Class", "MoneyPack"}, {"Currency", "Gems"}, {"Amount", 50}});
        changed_ = listenEvent(Inventory::INVENTORY_CHANGED_EVENT, [this](Inventory*) { ++changes_; });
    }
    // Unsubscribes before the base class drops the profile, so events posted during that teardown
    // are not counted.
    void TearDown() override {
        changed_.reset();
        ProfileTest::TearDown();
    }
    Inventory& inventory() { return *profile().getInventory(); }

    int changes_ = 0;
    EventSubscription changed_;
};

// Both spellings end as one completed path but stay two items: duplicates are kept. One addItems
// call posts one event, not one per item.
TEST_F(InventoryTest, PathsAreCompletedAndSavedCompleted) {
    inventory().addItems(VariantList{"Equip/Ring", "Equip/Ring.plist"});
    ASSERT_EQ(inventory().getItems().size(), 2u);
    for (const auto& item : inventory().getItems()) EXPECT_EQ(item->getFilePath(), "Equip/Ring.plist");
    EXPECT_EQ(readSaved("Inventory.plist").at("Items"),
              Variant(VariantList{"Equip/Ring.plist", "Equip/Ring.plist"}));
    EXPECT_EQ(changes_, 1);
}

TEST_F(InventoryTest, MoneyPackTurnsIntoMoneyAndStillPostsTheChange) {
    inventory().addItems(VariantList{"Equip/Ring"});
    changes_ = 0;
    inventory().addItems(VariantList{"Packs/Gems"});
    EXPECT_EQ(inventory().getItems().size(), 1u);
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Gems"), 50);
    EXPECT_EQ(changes_, 1);
    EXPECT_FLOAT_EQ(relaunch().getCurrencyAmount("Gems"), 50);
}

// Counting goes by kind, so the outside ring also sees 3. Removal goes by object, so the same ring
// is refused, yet the event is still posted.
TEST_F(InventoryTest, RemovingIsByIdentityAndAlwaysPosts) {
    inventory().addItems(VariantList{"Equip/Ring", "Equip/Ring", "Equip/Ring"});
    RefPtr<InventoryItem> stranger = InventoryLoader::getInstance().createInventoryItem("Equip/Ring");
    for (const auto& item : inventory().getItems()) EXPECT_EQ(inventory().getSameItemsCount(item), 3);
    EXPECT_EQ(inventory().getSameItemsCount(stranger), 3);
    changes_ = 0;
    EXPECT_FALSE(inventory().removeItem(stranger));
    EXPECT_EQ(inventory().getItems().size(), 3u);
    EXPECT_EQ(changes_, 1);
    EXPECT_TRUE(inventory().removeItem(inventory().getFirstItem("Ring")));
    EXPECT_EQ(inventory().getItems().size(), 2u);
    EXPECT_FALSE(inventory().getFirstItem("Cap"));
}

// The cap has no data file, so its whole dictionary must be saved. Order survives too.
TEST_F(InventoryTest, InlineItemIsSavedAsItsDictionaryAndComesBack) {
    const VariantMap cap{{"Class", "Equip"}, {"Name", "Cap"}, {"Slot", "Head"}};
    inventory().addItems(VariantList{cap, "Equip/Ring"});
    Inventory& reloaded = *relaunch().getInventory();
    ASSERT_EQ(reloaded.getItems().size(), 2u);
    EXPECT_EQ(reloaded.getItems()[0]->getName(), "Cap");
    EXPECT_EQ(reloaded.getItems()[1]->getFilePath(), "Equip/Ring.plist");
}

}  // namespace
