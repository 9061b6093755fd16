#include <gtest/gtest.h>

#include <string>

#include "BattleRoadTestSupport.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "media/Label.h"
#include "progression/ConsumableItem.h"
#include "screens/ItemButtonBuy.h"
#include "screens/PotionSelectionNode.h"

using namespace ww;

namespace {

constexpr const char* HEALTH = "Potions/Health/small";
constexpr const char* DAMAGE = "Potions/Damage/small";

class PotionSelectionNodeTest : public preparetest::BattleRoadFixture {
protected:
    PotionSelectionNode* readRow() {
        row = dynamic_cast<PotionSelectionNode*>(readIntoScene("PotionSelector"));
        return row;
    }
    ItemButtonBuy* button(const char* path) const { return row->getPotionButton(path); }

    PotionSelectionNode* row = nullptr;
};

// A member per potion kind, named by its item file; counts from the inventory.
TEST_F(PotionSelectionNodeTest, ButtonsAreNamedByItemFileAndCountWhatIsOwned) {
    give(DAMAGE, 2);
    ASSERT_TRUE(readRow());
    ASSERT_TRUE(button(HEALTH));
    ASSERT_TRUE(button(DAMAGE));
    EXPECT_EQ(button(HEALTH)->getItem()->getFilePath(), HEALTH + std::string(".plist"));
    EXPECT_EQ(button(DAMAGE)->getCount(), 2);
    EXPECT_FALSE(button(HEALTH)->getCountLabel()->isVisible());
    EXPECT_TRUE(button(DAMAGE)->getCountLabel()->isVisible());
    EXPECT_FALSE(row->getDescription()->isVisible());

    // Bought or used elsewhere: the counts follow on the next entry.
    row->retain();
    row->removeFromParent();
    give(HEALTH, 1);
    scene->addChild(row);
    row->release();
    EXPECT_EQ(button(HEALTH)->getCount(), 1);
}

struct Selection {
    const char* name;
    int owned;
};

class PotionSelectionTest : public PotionSelectionNodeTest,
                            public ::testing::WithParamInterface<Selection> {};

// A selected potion gives the owned item, or none with the buy badge when none is owned; the
// description shows exactly while a potion is selected; nothing leaves the inventory.
TEST_P(PotionSelectionTest, SelectedPotionIsTheOwnedItemOrNoneWithTheBuyBadge) {
    give(HEALTH, GetParam().owned);
    ASSERT_TRUE(readRow());
    row->setPotionSelected(button(HEALTH), true);
    InventoryItem* selected = row->getSelectedPotion();
    EXPECT_EQ(selected != nullptr, GetParam().owned > 0);
    if (selected) {
        EXPECT_TRUE(dynamic_cast<ConsumableItem*>(selected));
        EXPECT_TRUE(profile().getInventory()->containsItem(selected));
    }
    EXPECT_EQ(button(HEALTH)->isBuyButtonVisible(), GetParam().owned == 0);
    EXPECT_TRUE(row->getDescription()->isVisible());
    EXPECT_EQ(row->getDescription()->getString(),
              Localization::getInstance()->getString(button(HEALTH)->getItem()->getName() + "/Description"));
    EXPECT_EQ(owned(HEALTH), GetParam().owned);

    // One at a time: another selection deselects the first and hides its badge.
    row->setPotionSelected(button(DAMAGE), true);
    EXPECT_FALSE(button(HEALTH)->isSelected());
    EXPECT_FALSE(button(HEALTH)->isBuyButtonVisible());
    row->deselectAllPotions();
    EXPECT_EQ(row->getSelectedPotion(), nullptr);
    EXPECT_FALSE(row->getDescription()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Owned, PotionSelectionTest,
                         ::testing::Values(Selection{"None", 0}, Selection{"Two", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A buy from the badge: one potion, the badge gone, the coins charged once.
TEST_F(PotionSelectionNodeTest, BuyFromTheBadgeAddsOnePotionChargedOnce) {
    profile().increaseCurrencyAmount("Coins", 1000);
    ASSERT_TRUE(readRow());
    row->setPotionSelected(button(HEALTH), true);
    ASSERT_TRUE(button(HEALTH)->isBuyButtonVisible());
    button(HEALTH)->getBuyButton()->getCallback()();
    EXPECT_EQ(owned(HEALTH), 1);
    EXPECT_EQ(button(HEALTH)->getCount(), 1);
    EXPECT_FALSE(button(HEALTH)->isBuyButtonVisible());
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), 1000 - 70);
    EXPECT_TRUE(row->getSelectedPotion());
}

// Taps toggle the selection; the button is highlighted only while pressed.
TEST_F(PotionSelectionNodeTest, TapTogglesTheSelection) {
    ASSERT_TRUE(readRow());
    row->setPosition({512, 300});
    const engine::Vec2 at = centreOf(button(DAMAGE));
    frames(1);
    ASSERT_TRUE(input().dispatchTouchBegan(at));
    EXPECT_TRUE(button(DAMAGE)->isHighlighted());
    input().dispatchTouchEnded(at);
    EXPECT_FALSE(button(DAMAGE)->isHighlighted());
    EXPECT_TRUE(button(DAMAGE)->isSelected());
    tap(at);
    EXPECT_FALSE(button(DAMAGE)->isSelected());
}

}  // namespace
