#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../progression/ProfileTestFixture.h"
#include "app/GameApplication.h"
#include "app/Random.h"
#include "battle/ItemSpawnTarget.h"
#include "battle/SpawnItemInfo.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "units/DeathComponent.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Stands in for the battle scene: collects the potions dropped onto the field.
class DropCollector : public engine::Node, public ItemSpawnTarget {
public:
    static DropCollector* create() { return engine::makeAutoreleased<DropCollector>(); }
    // Stores the raw pointer in a RefPtr, so the item is still there when the test looks at it
    // after the death is over.
    void spawnItem(SpawnItemInfo* info) override { dropped.emplace_back(info); }
    std::vector<RefPtr<SpawnItemInfo>> dropped;
};

// A running battle stand-in and the reward handlers the launch installs.
class DeathRewardsTest : public ww::testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        engine::Director::getInstance().reset();
        GameApplication::installDeathRewards();
        engine::Scene* scene = engine::Scene::create();
        battle = DropCollector::create();
        scene->addChild(battle);
        engine::Director::getInstance().runWithScene(scene);
        // A fixed seed gives the same draws on every run, which keeps the counting test below from
        // failing by chance.
        seedRandom(3);
    }
    void TearDown() override {
        // The handlers would otherwise stay installed for every later test in the process that
        // kills a unit.
        DeathComponent::setRewardHandler(nullptr);
        DeathComponent::setPotionHandler(nullptr);
        engine::Director::getInstance().reset();
        ProfileTest::TearDown();
    }
    void killUnitAt(const engine::Vec2& position, const VariantMap& death) {
        engine::Node* unit = engine::Node::create();
        unit->setPosition(position);
        DeathComponent* component = DeathComponent::create();
        unit->addComponent(component);
        component->setupWithDictionary(death);
        // The unit joins the battle before it dies, so at that moment it has a parent, a running
        // scene and a position on the field.
        battle->addChild(unit);
        component->die();
    }

    RefPtr<DropCollector> battle;
};

}  // namespace

TEST_F(DeathRewardsTest, RewardsArePaidEachByItsChance) {
    // The profile may start with some currency, so the tests compare differences instead of
    // totals.
    const float coins = profile().getCurrencyAmount("Coins");
    const float gems = profile().getCurrencyAmount("Gems");
    // Coins has no Chance and is paid in full, so the profile gains 10. Gems has a chance of -1,
    // which no draw can meet, so the 5 are never added.
    killUnitAt({10, 10},
               {{"DropModifier", 0},
                {"Rewards", VariantList{VariantMap{{"Currency", "Coins"}, {"Amount", 10}},
                                        VariantMap{{"Currency", "Gems"}, {"Amount", 5}, {"Chance", -1}}}}});
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins") - coins, 10);
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Gems"), gems);
    EXPECT_TRUE(battle->dropped.empty());  // a drop modifier of 0 drops nothing
}

TEST_F(DeathRewardsTest, DrawnPotionDropsWhereTheUnitDied) {
    std::set<std::string> droppable;
    // The weights decide how often each potion is drawn; for this check the paths are enough.
    for (const auto& [path, weight] : DeathComponent::getDroppablePotions()) droppable.insert(path);
    killUnitAt({300, 120}, {{"DropModifier", 10}});  // 140 %: always dropped
    ASSERT_EQ(battle->dropped.size(), 1u);
    EXPECT_TRUE(droppable.count(battle->dropped[0]->getItemPath())) << battle->dropped[0]->getItemPath();
    EXPECT_FLOAT_EQ(battle->dropped[0]->getLocation().x, 300);
    EXPECT_FLOAT_EQ(battle->dropped[0]->getLocation().y, 120);
}

TEST_F(DeathRewardsTest, PotionDropsAboutOnceInSevenAtTheDefaultModifier) {
    // An empty dictionary leaves the default drop modifier. At about 14 % a kill, 700 kills should
    // give some 98 potions with a standard deviation near 9, so the limits of 70 and 130 lie about
    // three deviations away.
    for (int i = 0; i < 700; ++i) killUnitAt({0, 0}, {});
    EXPECT_GT(battle->dropped.size(), 70u);
    EXPECT_LT(battle->dropped.size(), 130u);
}
