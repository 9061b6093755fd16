/*
 * Checks a potion button that can sell its own item, from the layout it is read from to the saved
 * profile. The fixture registers the widget classes, then readButton() reads the layout and gives
 * the button its item, and buy() acts on the shared profile. The tests compare the coins and the
 * potion count before and after, so a charge without a potion, or the reverse, shows up. The last
 * test stops the save part way and starts the profile again to see what was kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "PrepareTestSupport.h"
#include "app/MenuButton.h"
#include "base/Log.h"
#include "bridges/RecordingCurrencyScreen.h"
#include "media/Label.h"
#include "progression/Inventory.h"
#include "progression/InventoryLoader.h"
#include "progression/ProfileStorage.h"
#include "screens/ItemButton.h"
#include "screens/ItemButtonBuy.h"

using namespace ww;

namespace {

constexpr const char* POTION = "Potions/Health/small";
constexpr float CHARGED = 70;  // 100 in the data, less the discount

class ItemButtonBuyTest : public preparetest::PrepareFixture {
protected:
    void SetUp() override {
        PrepareFixture::SetUp();
        // Registration comes before any read: readButton() casts the node built from the layout to
        // ItemButtonBuy and gives null if it is of another class.
        engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
        library.registerClass<ItemButtonBuy>(ItemButtonBuy::LAYOUT_CLASS_NAME);
        library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    }
    ItemButtonBuy* readButton() {
        auto* button = dynamic_cast<ItemButtonBuy*>(readIntoScene("ItemButtonBuy"));
        if (button) button->setItem(InventoryLoader::getInstance().createInventoryItem(POTION));
        return button;
    }
    // Counts by kind, not by object: a new item made from the same path is what the inventory
    // compares its own items with.
    int owned() {
        InventoryItem* item = InventoryLoader::getInstance().createInventoryItem(POTION);
        return profile().getInventory()->getSameItemsCount(item);
    }
    float coins() { return profile().getCurrencyAmount("Coins"); }
};

// The count shows from one up; the badge is hidden until asked for and carries the price.
TEST_F(ItemButtonBuyTest, CountShowsFromOneAndTheBadgeCarriesThePrice) {
    ItemButtonBuy* button = readButton();
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->getCountLabel());
    ASSERT_TRUE(button->getBuyButton());
    EXPECT_FALSE(button->isBuyButtonVisible());
    EXPECT_EQ(button->getBuyButton()->getTitle(), "70");
    // The order matters: 0 must hide the label, and ending on 3 leaves the text that is checked
    // after the loop.
    for (int count : {0, 1, 3}) {
        button->setCount(count);
        EXPECT_EQ(button->getCountLabel()->isVisible(), count >= 1) << count;
    }
    EXPECT_EQ(button->getCountLabel()->getString(), "3");
}

TEST_F(ItemButtonBuyTest, BuyingChargesOnceAndAddsOnePotion) {
    profile().increaseCurrencyAmount("Coins", 100);
    ItemButtonBuy* button = readButton();
    ASSERT_TRUE(button);
    int told = 0;
    button->setBoughtCallback([&](ItemButtonBuy* bought) {
        EXPECT_EQ(bought, button);
        ++told;
    });
    EXPECT_TRUE(button->buy());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(owned(), 1);
    EXPECT_FLOAT_EQ(coins(), 100 - CHARGED);
}

TEST_F(ItemButtonBuyTest, WithoutTheMoneyTheCurrencyScreenOpensAndNothingChanges) {
    RecordingCurrencyScreen currencyScreen;
    // 69 coins against a price of 70, the closest miss.
    profile().increaseCurrencyAmount("Coins", CHARGED - 1);
    ItemButtonBuy* button = readButton();
    ASSERT_TRUE(button);
    int told = 0;
    button->setBoughtCallback([&](ItemButtonBuy*) { ++told; });
    EXPECT_FALSE(button->buy());
    EXPECT_EQ(currencyScreen.getOpenedCount(), 1);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(owned(), 0);
    EXPECT_FLOAT_EQ(coins(), CHARGED - 1);
}

// However far the grouped save got before a crash, the next launch finds the potion and the
// charge together.
TEST_F(ItemButtonBuyTest, CrashAfterAnyWriteOfABuyLeavesOneConsistentState) {
    for (int writes = 0; writes < 4; ++writes) {
        SCOPED_TRACE(writes);
        std::filesystem::remove_all(dir_ / "Profiles");
        const std::string store = engine::UserDefault::getInstance().getFilePath();
        // The store and its backup both go, so no pass can start from the potion and the 30 coins
        // left by the one before.
        std::filesystem::remove(store);
        std::filesystem::remove(engine::backupPathFor(store));
        relaunch().increaseCurrencyAmount("Coins", 100);
        // The reference keeps the button alive through the buy and its removal from the scene.
        engine::RefPtr<ItemButtonBuy> button = readButton();
        ASSERT_TRUE(button);
        ProfileStorage::setCrashAfterGroupWritesForTests(writes);
        button->buy();
        // Back to -1 before the relaunches, so that the limit applies to the buy alone.
        ProfileStorage::setCrashAfterGroupWritesForTests(-1);
        button->removeFromParent();
        // The second launch shows that what the first one found or repaired stays put: a charge
        // applied twice would leave fewer than 30 coins, a potion added twice would count 2.
        for (int launch = 0; launch < 2; ++launch) {
            relaunch();
            EXPECT_EQ(owned(), 1);
            EXPECT_FLOAT_EQ(coins(), 100 - CHARGED);
        }
    }
}

}  // namespace
