/*
 * Checks rewards from their dictionaries to their payment: which kind a dictionary makes, what
 * payload it carries, what is reported for bad data, and what reaches the profile, the inventory
 * or the running scene. The fixture supplies a profile and one item file. It also registers
 * multiplier modifiers, which Reward keeps in static state shared between tests, so they are
 * remembered and taken off again in TearDown. A node that collects dropped items takes the place
 * of the battle for rewards that spawn something.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProfileTestFixture.h"
#include "app/Random.h"
#include "base/Log.h"
#include "battle/ItemSpawnTarget.h"
#include "battle/SpawnItemInfo.h"
#include "entity/MultiplierModifier.h"
#include "progression/Inventory.h"
#include "progression/Money.h"
#include "progression/Reward.h"
#include "scene/Director.h"
#include "scene/Node.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Rewards pay into a fresh profile; item files live in the test's data folder.
class RewardTest : public ww::testing::ProfileTest {
protected:
    // The base fixture is set up first because the item file is written into the data folder it
    // provides. Tests that name Potions/Health/large depend on this file.
    void SetUp() override {
        ProfileTest::SetUp();
        writeData("Potions/Health/large.plist", {{"Class", "Consumable"}, {"Name", "HealthLarge"}});
    }
    // The modifiers are registered through static functions of Reward and would go on scaling
    // rewards in later tests. The Director is reset as well, since a test may have left its scene
    // running, and the base fixture is torn down last.
    void TearDown() override {
        for (auto& [modifier, coins] : modifiers_) {
            if (coins)
                Reward::removeRewardCoinsCountModifier(modifier);
            else
                Reward::removeRewardChanceModifier(modifier);
        }
        engine::Director::getInstance().reset();
        ProfileTest::TearDown();
    }
    // Multiplies the coins (or chance) multiplier by `factor` until the test ends.
    void multiply(bool coins, float factor) {
        // The modifier takes the amount added to a multiplier of 1, not the factor itself: a
        // factor of 2 becomes 1 and a factor of 0.5 becomes -0.5.
        RefPtr<Modifier> modifier = MultiplierModifier::create(factor - 1);
        if (coins)
            Reward::addRewardCoinsCountModifier(modifier);
        else
            Reward::addRewardChanceModifier(modifier);
        // The flag is stored beside the modifier because coins and chance modifiers have separate
        // remove functions.
        modifiers_.emplace_back(modifier, coins);
    }

    // The flag is true for a coins modifier and false for a chance modifier. The RefPtr keeps the
    // modifier alive until it has been removed.
    std::vector<std::pair<RefPtr<Modifier>, bool>> modifiers_;
};

// Stands in for the battle scene: collects the items dropped onto the field.
class DropCollector : public engine::Node, public ItemSpawnTarget {
public:
    static DropCollector* create() { return engine::makeAutoreleased<DropCollector>(); }
    // Holding the info in a RefPtr keeps it alive, so a test can later compare its pointer with
    // the one it put into the reward.
    void spawnItem(SpawnItemInfo* info) override { dropped.emplace_back(info); }
    std::vector<RefPtr<SpawnItemInfo>> dropped;
};

// The chance is in percent. When made is false, the kind and chance of the row are placeholders
// that are not compared.
struct KindCase {
    const char* name;
    VariantMap dictionary;
    bool made;
    Reward::Kind kind;
    float chance;
};

}  // namespace

TEST_F(RewardTest, DictionaryPicksTheKindByTheFirstKeyPresent) {
    // The rows with two kind keys fix the order of precedence: Currency before Item, and Item
    // before SpawnItem. They also leave out Chance, which then has to come out as 100.
    const KindCase cases[] = {
        {"Money", {{"Currency", "Gems"}, {"Amount", 10}, {"Chance", 30}}, true, Reward::MONEY, 30},
        {"MoneyWinsOverItem",
         {{"Currency", "Coins"}, {"Amount", 1}, {"Item", "Potions/Health/large"}},
         true,
         Reward::MONEY,
         100},
        {"Item", {{"Item", "Potions/Health/large"}, {"Chance", 12.5}}, true, Reward::ITEM, 12.5},
        {"ItemWinsOverSpawn",
         {{"Item", "Potions/Health/large"}, {"SpawnItem", "Potions/Droppable/Heal"}},
         true,
         Reward::ITEM,
         100},
        {"SpawnItem",
         {{"SpawnItem", "Potions/Droppable/Heal"}, {"Chance", 14}},
         true,
         Reward::SPAWN_ITEM,
         14},
        {"NoKindKey", {{"Amount", 5}, {"Chance", 50}}, false, Reward::MONEY, 0},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Reward> reward = Reward::create(c.dictionary);
        ASSERT_EQ(static_cast<bool>(reward), c.made);
        if (!reward) continue;
        EXPECT_EQ(reward->getKind(), c.kind);
        EXPECT_FLOAT_EQ(reward->getChance(), c.chance);
        // Comparing each getter with the kind proves that the matching payload is present and that
        // the other two are null.
        EXPECT_EQ(reward->getMoney() != nullptr, c.kind == Reward::MONEY);
        EXPECT_EQ(reward->getItem() != nullptr, c.kind == Reward::ITEM);
        EXPECT_EQ(reward->getSpawnItemInfo() != nullptr, c.kind == Reward::SPAWN_ITEM);
    }
}

TEST_F(RewardTest, PayloadsAreReadFromTheSameDictionary) {
    RefPtr<Reward> money = Reward::create(VariantMap{{"Amount", 7.5}});
    EXPECT_FALSE(money);  // "Amount" alone names no kind
    money = Reward::create(VariantMap{{"Currency", "Keys"}, {"Amount", 7.5}});
    EXPECT_EQ(money->getMoney()->getCurrencyName(), "Keys");
    EXPECT_FLOAT_EQ(money->getMoney()->getAmount(), 7.5f);

    RefPtr<Money> coins = Money::create(VariantMap{{"Amount", 3}});
    EXPECT_EQ(coins->getCurrencyName(), "Coins");  // the default currency
    EXPECT_FLOAT_EQ(coins->getAmount(), 3);

    RefPtr<Reward> item = Reward::create(VariantMap{{"Item", "Potions/Health/large"}});
    EXPECT_EQ(item->getItem()->getFilePath(), "Potions/Health/large.plist");
    EXPECT_EQ(item->getItem()->getName(), "HealthLarge");

    // Position is one text holding both coordinates, so "120,48" has to be split into x 120 and y
    // 48.
    RefPtr<Reward> spawn = Reward::create(
        VariantMap{{"SpawnItem", "Potions/Droppable/Heal"}, {"Position", "120,48"}, {"StayDuration", 4}});
    EXPECT_EQ(spawn->getSpawnItemInfo()->getItemPath(), "Potions/Droppable/Heal");
    EXPECT_FLOAT_EQ(spawn->getSpawnItemInfo()->getLocation().x, 120);
    EXPECT_FLOAT_EQ(spawn->getSpawnItemInfo()->getLocation().y, 48);
    EXPECT_FLOAT_EQ(spawn->getSpawnItemInfo()->getStayDuration(), 4);
    RefPtr<Reward> plain = Reward::create(VariantMap{{"SpawnItem", "Potions/Droppable/Heal"}});
    EXPECT_FLOAT_EQ(plain->getSpawnItemInfo()->getStayDuration(), SpawnItemInfo::DEFAULT_STAY_DURATION);
}

TEST_F(RewardTest, BadPayloadsAndListElementsAreReportedAndSkipped) {
    engine::ScopedLogCapture log;
    const VariantList list{
        VariantMap{{"Currency", "Coins"}, {"Amount", 300}},
        VariantMap{{"Currency", "Coins"}},      // no amount
        VariantMap{{"Item", "Items/Missing"}},  // no such item file
        VariantMap{{"Chance", 20}},             // no kind
        "Coins",                                // not a dictionary
        VariantMap{{"Item", "Potions/Health/large"}},
    };
    // Two of the six elements are usable, and the result keeps them in list order without gaps:
    // the coins come first and the potion second.
    const RewardList rewards = Reward::create(list);
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0]->getKind(), Reward::MONEY);
    EXPECT_EQ(rewards[1]->getKind(), Reward::ITEM);
    EXPECT_TRUE(log.contains("makes no reward"));
    EXPECT_TRUE(log.contains("not a dictionary"));
    EXPECT_TRUE(log.contains("\"Amount\""));
    // Four elements are bad but at least five assertions are expected, so one bad element may be
    // reported more than once. The bound is a minimum, which leaves room for further reports.
    EXPECT_GE(log.assertionCount(), 5u);
}

TEST_F(RewardTest, CloneSharesThePayloadAndKeepsTheChance) {
    RefPtr<Reward> reward = Reward::create(VariantMap{{"Item", "Potions/Health/large"}, {"Chance", 40}});
    RefPtr<Reward> copy = reward->clone();
    // The clone is an object of its own but points at the same item. The chance is held per
    // reward, so setting the copy to 5 leaves the source at 40.
    EXPECT_NE(copy.get(), reward.get());
    EXPECT_EQ(copy->getKind(), Reward::ITEM);
    EXPECT_EQ(copy->getItem(), reward->getItem());
    EXPECT_FLOAT_EQ(copy->getChance(), 40);
    copy->setChance(5);
    EXPECT_FLOAT_EQ(reward->getChance(), 40);
}

TEST_F(RewardTest, CoinsMultiplierScalesCoinsOnly) {
    multiply(true, 2);
    ASSERT_FLOAT_EQ(Reward::getRewardCoinsMultiplier()->getValue(), 2);
    // Balances are read before paying and the differences compared, so the test doesn't depend on
    // what the profile starts with. With the multiplier at 2, 10 coins add 20 while 10 gems add
    // 10.
    const float coins = profile().getCurrencyAmount("Coins");
    const float gems = profile().getCurrencyAmount("Gems");
    Reward::create(Money::create("Coins", 10))->makeReward();
    Reward::create(Money::create("Gems", 10))->makeReward();
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins") - coins, 20);
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Gems") - gems, 10);
}

TEST_F(RewardTest, ItemRewardGivesACopyOfThePrototype) {
    RefPtr<Reward> reward = Reward::create(VariantMap{{"Item", "Potions/Health/large"}});
    // Paying twice from one reward must leave two separate items. If the prototype itself were
    // handed out, both inventory entries would be the same object, and a change to one would show
    // in the other and in the reward.
    reward->makeReward();
    reward->makeReward();
    const auto& items = profile().getInventory()->getItems();
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items) {
        EXPECT_NE(item.get(), reward->getItem());
        EXPECT_EQ(item->getFilePath(), "Potions/Health/large.plist");
    }
    EXPECT_NE(items[0].get(), items[1].get());
}

TEST_F(RewardTest, SpawnedItemGoesToTheRunningBattleOnly) {
    RefPtr<SpawnItemInfo> info = SpawnItemInfo::create();
    info->setItemPath("Potions/Droppable/Heal");
    RefPtr<Reward> reward = Reward::create(info.get());
    EXPECT_FALSE(reward->makeReward());  // nothing running: nothing placed, nothing reported

    engine::Scene* scene = engine::Scene::create();
    // The collector is the second child, behind a plain node, so a search for the spawn target
    // that looked at the first child alone would miss it.
    DropCollector* battle = DropCollector::create();
    scene->addChild(engine::Node::create());
    scene->addChild(battle);
    engine::Director::getInstance().runWithScene(scene);
    EXPECT_TRUE(reward->makeReward());
    ASSERT_EQ(battle->dropped.size(), 1u);
    // The reward hands over the info object it was created with, not a copy.
    EXPECT_EQ(battle->dropped[0].get(), info.get());
}

TEST_F(RewardTest, RewardWithoutPayloadIsReportedAndNotPaid) {
    const float coins = profile().getCurrencyAmount("Coins");
    engine::ScopedLogCapture log;
    // The casts choose the overload of create, since a bare nullptr would fit several pointer
    // types. The reward is still made without its payload; the report comes with makeReward, once
    // per call, which gives the count of 3.
    EXPECT_FALSE(Reward::create(static_cast<Money*>(nullptr))->makeReward());
    EXPECT_FALSE(Reward::create(static_cast<InventoryItem*>(nullptr))->makeReward());
    EXPECT_FALSE(Reward::create(static_cast<SpawnItemInfo*>(nullptr))->makeReward());
    EXPECT_EQ(log.assertionCount(), 3u);
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), coins);
    EXPECT_TRUE(profile().getInventory()->getItems().empty());
}

// Drawing pays with the chance times the chance multiplier, percent of draws in [0, 100).
TEST_F(RewardTest, DrawPaysWithTheMultipliedChance) {
    // Bounds are for 1000 draws. A chance of 30 doubled is 60 percent, about 600 hits, and 150
    // halved is 75 percent, about 750. At 100 every draw must hit, because a draw stays below 100;
    // at 0 up to two hits are tolerated.
    struct Case {
        float chance;
        float multiplier;
        int lowest;
        int highest;
    } cases[] = {
        {30, 1, 260, 340}, {30, 2, 550, 650}, {100, 1, 1000, 1000}, {150, 0.5f, 700, 800}, {0, 1, 0, 2}};
    // A spawned item with no battle running is paid as nothing, so only the draws are counted.
    RefPtr<Reward> reward = Reward::create(SpawnItemInfo::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.chance << " x " << c.multiplier);
        if (c.multiplier != 1) multiply(false, c.multiplier);
        // Seeding again for each row gives it the same sequence of draws on every run and makes it
        // independent of the rows before it.
        seedRandom(17);
        reward->setChance(c.chance);
        int paid = 0;
        // Rows expect up to 1000 hits although no battle is running, so the result has to tell
        // whether the draw succeeded, not whether an item was placed.
        for (int draw = 0; draw < 1000; ++draw) paid += reward->makeRewardWithChance() ? 1 : 0;
        EXPECT_GE(paid, c.lowest);
        EXPECT_LE(paid, c.highest);
        // Without this the multipliers of earlier rows would pile up on the next one. The list is
        // then emptied so that TearDown doesn't remove the same modifiers a second time.
        for (auto& [modifier, coins] : modifiers_) Reward::removeRewardChanceModifier(modifier);
        modifiers_.clear();
    }
}
