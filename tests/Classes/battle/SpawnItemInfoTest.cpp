/*
 * Checks how a spawn entry gets its item: loaded from its path on the first request, kept
 * afterwards, and replaced when an item is set directly.
 */
#include <gtest/gtest.h>

#include "../progression/ProfileTestFixture.h"
#include "base/Log.h"
#include "battle/SpawnItemInfo.h"
#include "progression/InventoryLoader.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantMap;

namespace {

using SpawnItemInfoTest = ww::testing::ProfileTest;

}  // namespace

TEST_F(SpawnItemInfoTest, ItemIsLoadedOnFirstRequestAndKept) {
    writeData("Potions/Droppable/Heal.plist", {{"Class", "Consumable"}, {"Name", "Heal"}});
    RefPtr<SpawnItemInfo> info = SpawnItemInfo::create();
    EXPECT_FLOAT_EQ(info->getStayDuration(), 10);
    // The path has no ".plist" ending, though the file written above has one.
    info->setItemPath("Potions/Droppable/Heal");
    InventoryItem* item = info->getItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getName(), "Heal");
    // The same pointer on the second call means that the item was not loaded again.
    EXPECT_EQ(info->getItem(), item);

    RefPtr<InventoryItem> other = InventoryLoader::getInstance().createInventoryItem(
        VariantMap{{"Class", "Consumable"}, {"Name", "Other"}});
    // An item set by hand wins over the one already loaded, although the path is still set.
    info->setItem(other);
    EXPECT_EQ(info->getItem(), other.get());
}

TEST_F(SpawnItemInfoTest, PathWithoutAnItemFileGivesNone) {
    RefPtr<SpawnItemInfo> info = SpawnItemInfo::create();
    EXPECT_FALSE(info->getItem());  // no path: nothing tried
    info->setItemPath("Potions/Droppable/Missing");
    // Opened after the request without a path, so the single report belongs to the missing file.
    engine::ScopedLogCapture log;
    EXPECT_FALSE(info->getItem());
    EXPECT_EQ(log.assertionCount(), 1u);
}
