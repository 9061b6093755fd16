/*
 * Checks how a reward tile shows its reward: the currency icon, the chance as a whole percentage,
 * and both centred as a row. The fixture builds the tile by hand and binds its icon and label by
 * member name; setReward() then fills them and layoutRow() places them.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "app/RewardNode.h"
#include "media/Sprite.h"
#include "media/SpriteFrameCache.h"
#include "progression/Money.h"
#include "progression/Reward.h"

using namespace ww;

namespace {

class RewardNodeTest : public widgettest::WidgetSceneTest {
protected:
    void SetUp() override {
        WidgetSceneTest::SetUp();
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("LayoutImages/MoneyPack.plist");
        tile = RewardNode::create();
        tile->setContentSize({100, 30});
        icon = engine::Sprite::create();
        chance = label();
        tile->addChild(icon);
        tile->addChild(chance);
        tile->onAssignLayoutMember(RewardNode::ICON_MEMBER, icon);
        tile->onAssignLayoutMember(RewardNode::CHANCE_MEMBER, chance);
        // Anchored at the left edge, so a node's x position is where it starts; the expected
        // positions below rely on this.
        for (engine::Node* n : {static_cast<engine::Node*>(icon), static_cast<engine::Node*>(chance)})
            n->setAnchorPoint({0, 0.5f});
        scene->addChild(tile);
    }
    static engine::RefPtr<Reward> money(const char* currency, float chance) {
        engine::RefPtr<Reward> reward = Reward::create(Money::create(currency, 5));
        reward->setChance(chance);
        return reward;
    }
    // Plain pointers: the scene holds the tile, and the tile holds its icon and label.
    RewardNode* tile = nullptr;
    engine::Sprite* icon = nullptr;
    engine::Label* chance = nullptr;
};

TEST_F(RewardNodeTest, ShowsTheCurrencyIconAndTheWholeChance) {
    struct Case {
        const char* currency;
        float chance;
        const char* text;
    };
    // The chance is cut, not rounded: 33.9 shows as 33% and 0.5 as 0%.
    for (const Case& c : {Case{"Keys", 33.9f, "33%"}, Case{"Coins", 100, "100%"}, Case{"Gems", 0.5f, "0%"}}) {
        SCOPED_TRACE(c.currency);
        tile->setReward(money(c.currency, c.chance).get());
        EXPECT_TRUE(icon->isVisible());
        EXPECT_EQ(chance->getString(), c.text);
        // Icons are 48 high: cut to the tile's 30.
        EXPECT_NEAR(icon->getBoundingBox().size.height, 30, 1e-3f);
    }
    tile->setReward(nullptr);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(chance->getString(), "");
}

// The icon and the label, 3 points apart, centred across the tile.
TEST_F(RewardNodeTest, RowIsCentredWithAThreePointGap) {
    tile->setReward(money("Coins", 50).get());
    // Undoes the scaling done by setReward(), so the icon is exactly 40 wide. The label is scaled
    // to 30 whatever its font. The row is 40 + 3 + 30 = 73 wide, which leaves (100 - 73) / 2 =
    // 13.5 on each side, and the label starts at 13.5 + 40 + 3 = 56.5.
    icon->setScale(1);
    icon->setContentSize({40, 20});
    chance->setScale(30 / chance->getContentSize().width);
    tile->layoutRow();
    EXPECT_NEAR(icon->getPositionX(), 13.5f, 1e-3f);
    EXPECT_NEAR(chance->getPositionX(), 56.5f, 1e-3f);
}

}  // namespace
