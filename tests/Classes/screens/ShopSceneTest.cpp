/*
 * Drives the shop through the real scene stack and checks its category lists, price order, cell
 * reuse, touches and purchases. Most tests push a shop with openShop, act through its methods,
 * button callbacks or queued touches, then read the outcome from the screen, the profile and the
 * recorders for sounds, analytics and the currency screen. The category lists outlive a single
 * shop scene, so the fixture drops them before and after each test. A purchase is checked twice:
 * in the running game, and again after the profile has been read back from what was saved.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/screens/DialogTestSupport.h"
#include "Classes/screens/ScreenTestSupport.h"
#include "app/DescriptionPad.h"
#include "app/GameEvent.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/ValueCache.h"
#include "base/Log.h"
#include "bridges/RecordingCurrencyScreen.h"
#include "input/InputQueue.h"
#include "media/ScrollView.h"
#include "media/Sprite.h"
#include "media/SpriteFrameCache.h"
#include "platform/SafeFile.h"
#include "progression/Cost.h"
#include "progression/Inventory.h"
#include "progression/InventoryItem.h"
#include "progression/InventoryLoader.h"
#include "render/ShaderRegistry.h"
#include "screens/SellBuyConfirmationDialog.h"
#include "screens/ShopItem.h"
#include "screens/ShopScene.h"
#include "support/RecordingAnalytics.h"

using namespace ww;

namespace {

// Keeps the order of the list, so comparing the result checks the sorting as well as the content.
// The items must not be null.
std::vector<std::string> namesOf(const ShopScene::Items& items) {
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item->getName());
    return names;
}

// Asks for the profile instance on each call, so it also gives the right bag after the profile has
// been reset and loaded again.
std::vector<std::string> inventoryNames() {
    std::vector<std::string> names;
    for (const auto& item : Profile::getInstance()->getInventory()->getItems())
        names.push_back(item->getName());
    return names;
}

class ShopSceneTest : public screenstest::ScreenSceneTest {
protected:
    void SetUp() override {
        ScreenSceneTest::SetUp();
        ShopScene::resetCategoriesForTests();
    }
    void TearDown() override {
        ShopScene::resetCategoriesForTests();
        // A test may have changed the search paths; values cached under them must not reach the
        // next test.
        ValueCache::getInstance().clear();
        ScreenSceneTest::TearDown();
    }
    ShopScene* openShop() { return push<ShopScene>(ShopScene::createScene()); }
    // A dialog that is in the scene but hidden does not count, so null means that no question is
    // being asked.
    SellBuyConfirmationDialog* shownDialog() {
        for (engine::Node* child : director().getRunningScene()->getChildren())
            if (auto* dialog = dynamic_cast<SellBuyConfirmationDialog*>(child))
                if (dialog->isShown()) return dialog;
        return nullptr;
    }
    // Searches the cells of the chosen category only, so select the category first. A missing name
    // is recorded as a failure without stopping the test, and null is returned.
    ShopItem* cellNamed(ShopScene* shop, const std::string& name) {
        for (ShopItem* cell : shop->getShownCells())
            if (cell->getItem()->getName() == name) return cell;
        ADD_FAILURE() << "no cell shows " << name;
        return nullptr;
    }
    // A touch through the engine's input queue: down, one move by `dx`, up.
    void drag(engine::Vec2 from, float dx) {
        // Queued touches are handed on at the start of a frame, so each step gets its own frame
        // and the shop sees down, move and up one after another. With a `dx` of 0 the move stays
        // on the spot and the touch is a plain tap.
        engine::InputQueue& queue = engine::InputQueue::getInstance();
        queue.touchBegan(from.x, from.y);
        frames(1);
        queue.touchMoved(from.x + dx, from.y);
        frames(1);
        queue.touchEnded(from.x + dx, from.y);
        frames(1);
    }
};

// The large potions by price (900 coins before 1 gem), then the three keys packs in their order,
// though the fixture's packs are the cheapest of all.
TEST_F(ShopSceneTest, MiscListsPotionsByPriceThenTheKeysPacksInOrder) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The fixture folder is put ahead of the shipped one to supply the cheap packs, and the cache
    // is cleared so that values read earlier do not hide them.
    files.setSearchPaths({std::string(WW_SOURCE_DIR) + "/tests/fixtures/shop/",
                          std::string(WW_SOURCE_DIR) + "/GameResources/"});
    ValueCache::getInstance().clear();
    EXPECT_EQ(namesOf(ShopScene::initCategory(ShopScene::CATEGORY_MISC)),
              (std::vector<std::string>{"SpellRechargingPotionLarge", "BarrierArmorPotionLarge",
                                        "HealthPotionLarge", "AttackSpeedPotionLarge", "DamagePotionLarge",
                                        "KeysPack_1", "KeysPack_2", "KeysPack_3"}));
    // An unknown category gives an empty list, not an error.
    EXPECT_TRUE(ShopScene::initCategory("Boots").empty());
}

TEST_F(ShopSceneTest, SortsByPriceInCoins) {
    struct Case {
        const char* name;
        float amount;
        const char* currency;
    };
    // In coins these cost 1000, 900, 0, 2000 and 1000, which sorts to 0, 900, 1000, 1000, 2000.
    // OneGem comes before Thousand in the input, so the tie also shows that the sort is stable.
    const Case cases[] = {{"OneGem", 1, "Gems"},
                          {"NineHundred", 900, "Coins"},
                          {"Free", 0, "Coins"},
                          {"TwoGems", 2, "Gems"},
                          {"Thousand", 1000, "Coins"}};
    ShopScene::Items items;
    for (const Case& c : cases)
        items.emplace_back(InventoryLoader::getInstance().createInventoryItem(engine::VariantMap{
            {"Class", "Equip"},
            {"Name", c.name},
            {"Slot", "Ring"},
            {"Cost", engine::VariantMap{{"Amount", c.amount}, {"Currency", c.currency}}}}));
    ShopScene::sortItemsByCost(items);
    // A gem is worth a thousand coins; equal prices keep their order.
    EXPECT_EQ(namesOf(items),
              (std::vector<std::string>{"Free", "NineHundred", "OneGem", "Thousand", "TwoGems"}));
}

// Every shipped category: five or more priced items, at least one in gems for equipment, each
// loading with its icon and texts, shown in price order.
TEST_F(ShopSceneTest, ShippedStockLoadsAndIsPriced) {
    ShopScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    for (const char* category : {"Misc", "Armor", "Rings", "Amulets", "Crossbows", "Axes", "Staves"}) {
        SCOPED_TRACE(category);
        ASSERT_NE(shop->getTab(category), nullptr);
        shop->selectCategory(category);
        // Returns the same list the shop has just filled its cells from, which is why the items
        // can be compared by pointer below.
        const ShopScene::Items& items = ShopScene::initCategory(category);
        EXPECT_GE(items.size(), 5u);
        bool inGems = false;
        for (const auto& item : items) {
            SCOPED_TRACE(item->getName());
            ASSERT_NE(item->getCost(), nullptr);
            EXPECT_GT(item->getCost()->getAmount(), 0);
            inGems = inGems || item->getCost()->getCurrencyName() == "Gems";
            EXPECT_TRUE(Localization::getInstance()->hasLocalization(item->getName() + "/Name"));
            EXPECT_TRUE(Localization::getInstance()->hasLocalization(item->getName() + "/Description"));
            // The icon is looked up by frame name, so its sheet must already be in the cache while
            // the shop is open.
            EXPECT_TRUE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(item->getIcon()));
        }
        if (std::string(category) != ShopScene::CATEGORY_MISC) {
            EXPECT_TRUE(inGems);
        }
        const std::vector<ShopItem*> cells = shop->getShownCells();
        // Shown cells cover the whole category, including those scrolled out of view. The count is
        // asserted first because the loop uses the cell index on the items.
        ASSERT_EQ(cells.size(), items.size());
        for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->getItem(), items[i].get());
    }
}

TEST_F(ShopSceneTest, OpensOnMiscWithOnlyItsTabInColour) {
    ShopScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    seconds(0.3f);
    EXPECT_EQ(shop->getCategory(), ShopScene::CATEGORY_MISC);
    EXPECT_EQ(shop->getSelectedItem(), nullptr);
    EXPECT_FALSE(shop->getDescriptionPad()->getActionButton()->isEnabled());
    for (const char* category : {"Misc", "Armor", "Staves"}) {
        SCOPED_TRACE(category);
        engine::Node* tab = shop->getTab(category);
        const bool chosen = std::string(category) == ShopScene::CATEGORY_MISC;
        // A tab shows its state through the shader of its background: the plain texture shader in
        // colour for the chosen one, grayscale for the others. The caption is not inside the
        // button but beside it, so it is found by tag through the parent.
        auto* face = dynamic_cast<engine::Sprite*>(dynamic_cast<MenuButton*>(tab)->getContentBackground());
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->getShaderName(), chosen ? engine::ShaderRegistry::POSITION_TEXTURE_COLOR
                                                : engine::ShaderRegistry::GRAYSCALE);
        engine::Node* caption = tab->getParent()->getChildByTag(ShopScene::TAB_CAPTION_TAG);
        EXPECT_EQ(caption->getColor(), chosen ? engine::Color3B(86, 3, 25) : engine::Color3B::BLACK);
    }
}

// Cells are pooled and reused across categories, and a second visit shows the very items of the
// first: the category lists are built once.
TEST_F(ShopSceneTest, CellsAreReusedAndCategoriesBuiltOnce) {
    ShopScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    std::set<ShopItem*> made;
    for (ShopItem* cell : shop->getShownCells()) made.insert(cell);
    // Cells in use plus cells in the pool are all the cells made so far, and this sum must not
    // grow when the category changes. For instance, eight shown with none pooled and six shown
    // with two pooled both make eight.
    const std::size_t madeCount = made.size() + shop->getPoolSize();
    std::vector<InventoryItem*> armour;
    shop->selectCategory("Armor");
    for (ShopItem* cell : shop->getShownCells()) {
        EXPECT_TRUE(made.count(cell)) << "a new cell for " << cell->getItem()->getName();
        // These pointers are still compared after the first shop has closed. That works because
        // the category lists hold the items, not the scene; a rebuilt list would have equal names
        // but other pointers.
        armour.push_back(cell->getItem());
    }
    EXPECT_EQ(shop->getShownCells().size() + shop->getPoolSize(), madeCount);
    shop->back();
    frames(1);

    ShopScene* again = openShop();
    ASSERT_NE(again, nullptr);
    again->selectCategory("Armor");
    std::vector<InventoryItem*> shownAgain;
    for (ShopItem* cell : again->getShownCells()) shownAgain.push_back(cell->getItem());
    EXPECT_EQ(shownAgain, armour);
}

// A tap that wanders 10 points still selects; a 30-point drag scrolls the row instead; a tap where
// a cell lies outside the view (beside the row) selects nothing.
TEST_F(ShopSceneTest, TapsSelectAndDragsScroll) {
    struct Case {
        const char* name;
        float dx;
        bool selects;
    };
    // Each case opens a fresh shop, so neither a selection nor a scroll offset carries over.
    // Selecting and scrolling exclude each other: the offset must change exactly when nothing was
    // selected.
    for (const Case& c : {Case{"ten points", 10, true}, Case{"thirty points", -30, false}}) {
        SCOPED_TRACE(c.name);
        ShopScene* shop = openShop();
        ASSERT_NE(shop, nullptr);
        ShopItem* cell = shop->getShownCells().front();
        const float offsetBefore = shop->getScrollView()->getContentOffset().x;
        drag(centreOf(cell), c.dx);
        EXPECT_EQ(shop->getSelectedItem(), c.selects ? cell : nullptr);
        EXPECT_EQ(cell->isSelected(), c.selects);
        EXPECT_EQ(shop->getDescriptionPad()->getActionButton()->isEnabled(), c.selects);
        EXPECT_EQ(shop->getScrollView()->getContentOffset().x != offsetBefore, !c.selects);
        shop->back();
        frames(1);
    }
    ShopScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ShopItem* hidden = shop->getShownCells().back();
    // Without this the last check would prove nothing, as a tap on a visible cell is expected to
    // select it.
    ASSERT_FALSE(shop->getScrollView()->isInsideView(centreOf(hidden)));
    drag(centreOf(hidden), 0);
    EXPECT_EQ(shop->getSelectedItem(), nullptr);
}

TEST_F(ShopSceneTest, SelectedItemFillsThePad) {
    ShopScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    shop->selectCategory("Rings");
    ShopItem* cell = cellNamed(shop, "EmberRing");
    ASSERT_NE(cell, nullptr);
    // Selects directly instead of by touch, so it works wherever the cell lies in the row.
    shop->onItemSelected(cell);
    DescriptionPad* pad = shop->getDescriptionPad();
    // No frame runs between the selection and the checks, so the texts are laid out by hand.
    pad->layoutTexts();
    EXPECT_EQ(pad->getTitleLabel()->getString(), Localization::getInstance()->getString("EmberRing/Name"));
    EXPECT_EQ(pad->getSubMessageLabel()->getString(),
              Localization::getInstance()->getString("EmberRing/Effects"));
    EXPECT_EQ(pad->getTitleLabel()->getColor(), engine::Color3B(200, 80, 20));
    EXPECT_TRUE(pad->getActionButton()->isEnabled());
    shop->selectCategory("Axes");  // a category change drops the selection
    EXPECT_EQ(shop->getSelectedItem(), nullptr);
    // The cell may still be read after the change of category, because cells go back to the pool
    // and are not destroyed.
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(pad->getActionButton()->isEnabled());
}

// What one "Buy" does to the purse, the bag and the screen, as a relaunch finds it.
TEST_F(ShopSceneTest, BuyingPaysOnceThroughOneGroupedSave) {
    struct Case {
        const char* name;
        const char* category;
        const char* item;
        float coins, gems;  // held before
        bool confirms;      // the question is asked (else the currency screen opens)
        bool crash;         // the pending-saves file is half written
        float coinsAfter, gemsAfter, keysAfter;
        std::vector<std::string> inventoryAfter;
    };
    // The jacket costs 280 coins, so 500 leaves 220 and 100 is too little, which opens the
    // currency screen. The keys pack costs 7 gems, so 10 leaves 3 and one key is added. In the
    // crash case the relaunch must find the full 500 coins and an empty bag: payment and item are
    // saved together or not at all.
    const Case cases[] = {
        {"coins item", "Armor", "PaddedJacket", 500, 0, true, false, 220, 0, 0, {"PaddedJacket"}},
        {"keys pack", "Misc", "KeysPack_1", 0, 10, true, false, 0, 3, 1, {}},
        {"too little money", "Armor", "PaddedJacket", 100, 0, false, false, 100, 0, 0, {}},
        {"crash while saving", "Armor", "PaddedJacket", 500, 0, true, true, 500, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        profile().increaseCurrencyAmount("Coins", c.coins);
        profile().increaseCurrencyAmount("Gems", c.gems);
        // Keys are compared by difference, so it does not matter how many a new player starts
        // with. Coins and gems are compared outright and have to start at zero.
        const float keysBefore = profile().getCurrencyAmount("Keys");
        RecordingCurrencyScreen currencyScreen;
        ww::testing::RecordingAnalytics analytics;
        int bought = 0;
        EventSubscription boughtSub = listenEvent(GameEvents::BOUGHT_ITEM, [&](InventoryItem*) { ++bought; });
        // The audio backend keeps its calls for the whole test, so sounds of earlier cases have to
        // be subtracted.
        const int soundsBefore = soundsPlayed(ShopScene::BUY_SOUND);

        ShopScene* shop = openShop();
        ASSERT_NE(shop, nullptr);
        shop->selectCategory(c.category);
        shop->onItemSelected(cellNamed(shop, c.item));
        shop->getDescriptionPad()->getActionButton()->getCallback()();
        SellBuyConfirmationDialog* dialog = shownDialog();
        ASSERT_EQ(dialog != nullptr, c.confirms);
        EXPECT_EQ(currencyScreen.getOpenedCount(), c.confirms ? 0 : 1);
        if (dialog) {
            EXPECT_EQ(dialog->getNameLabel()->getString(),
                      Localization::getInstance()->getString(c.item, "Name"));
            engine::ScopedLogCapture log;
            // Armed only once the question is on screen and disarmed right after the accepts, so
            // that no other save in this test meets the crash.
            if (c.crash)
                engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::DuringTemporaryWrite);
            // Two accepts while it hides: one purchase.
            dialog->getAcceptButton()->getCallback()();
            dialog->getAcceptButton()->getCallback()();
            engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::None);
            EXPECT_EQ(log.contains("could not write the pending saves"), c.crash);
        }
        // A crash is seen only by the next launch: this run went on as if it had saved.
        const bool paid = c.confirms;
        EXPECT_EQ(bought, paid ? 1 : 0);
        EXPECT_EQ(analytics.events.size(), paid ? 1u : 0u);
        EXPECT_EQ(soundsPlayed(ShopScene::BUY_SOUND) - soundsBefore, paid ? 1 : 0);
        // After a crash the running profile and the saved one differ, so that case is judged only
        // by the values read back below.
        if (!c.crash) {
            EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), c.coinsAfter);
            EXPECT_EQ(inventoryNames(), c.inventoryAfter);
        }
        seconds(0.5f);
        shop->back();
        frames(1);

        // Acts as a relaunch: the live profile is dropped, objects waiting in the pool are
        // released, and the settings are read from disk again. Without it the checks below would
        // see the balances in memory and not what was saved.
        Profile::resetForTests();
        engine::AutoreleasePool::getInstance().drain();
        engine::UserDefault::getInstance().reload();
        EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), c.coinsAfter);
        EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Gems"), c.gemsAfter);
        EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Keys") - keysBefore, c.keysAfter);
        EXPECT_EQ(inventoryNames(), c.inventoryAfter);
    }
}

// An item whose file has gone costs nothing.
TEST_F(ShopSceneTest, AnItemThatCannotBeLoadedIsNotPaidFor) {
    ShopScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Far more than the shop's jacket costs, so that a refusal comes from the failed load and not
    // from the purse.
    profile().increaseCurrencyAmount("Coins", 5000);
    engine::RefPtr<InventoryItem> item(
        InventoryLoader::getInstance().createInventoryItem(std::string("Equip/Armor/ChainMail")));
    ASSERT_TRUE(item);
    // The item itself is loaded properly and only its path is changed, so the purchase fails when
    // it loads the item again by that path.
    item->setFilePath("Equip/Armor/NoSuchArmour.plist");
    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(shop->completePurchase(item.get()));
        EXPECT_GE(log.assertionCount(), 1u);
    }
    // An unchanged balance shows that a failed load leaves no payment behind.
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), 5000);
    EXPECT_TRUE(inventoryNames().empty());
}

TEST_F(ShopSceneTest, BackAndEscapeLeaveTheShop) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "back button");
        // The depth is taken anew for each way out, and each must bring the stack back to it.
        const std::size_t below = director().getSceneStackSize();
        ShopScene* shop = openShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(director().getSceneStackSize(), below + 1);
        if (escape) {
            pressBack();
        } else {
            MenuButton* back = nullptr;
            // Only direct children of the shop are searched and the last button found is kept; the
            // title check below confirms that it is the right one.
            for (engine::Node* child : shop->getChildren())
                if (auto* button = dynamic_cast<MenuButton*>(child)) back = button;
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->getTitle(), Localization::getInstance()->getString("Back"));
            back->getCallback()();
        }
        frames(1);
        EXPECT_EQ(director().getSceneStackSize(), below);
    }
}

}  // namespace
