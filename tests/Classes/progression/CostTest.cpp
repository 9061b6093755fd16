/*
 * Checks the rules for money: conversion between currencies, costs that are paid whole or not at
 * all, and rewards whose amount and chance can be modified. Costs and rewards work on the
 * fixture's profile, so the tests watch its currency amounts. Reward modifiers are registered
 * through static functions and outlast a single reward, so a test that adds one also removes it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ProfileTestFixture.h"
#include "base/Log.h"
#include "entity/MultiplierModifier.h"
#include "entity/SummandModifier.h"
#include "progression/Cost.h"
#include "progression/Money.h"
#include "progression/MoneyConverter.h"
#include "progression/Reward.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

using CostTest = ww::testing::ProfileTest;

TEST(MoneyConverterTest, DefaultRatesBothWaysAndUnknownCurrencyAtZero) {
    struct Case {
        const char* from;
        float amount;
        const char* to;
        float converted;
        bool reported;
    };
    // The rows follow from 1 key = 10 gems and 1 gem = 1000 coins: 3 keys give 3 x 10 x 1000 =
    // 30000 coins. An unknown currency on either side gives 0 and a log line.
    const Case cases[] = {
        {"Keys", 3, "Coins", 30000, false}, {"Coins", 500, "Gems", 0.5f, false},
        {"Gems", 2, "Coins", 2000, false},  {"Keys", 1, "Gems", 10, false},
        {"Gems", 5, "Keys", 0.5f, false},   {"Coins", 7, "Coins", 7, false},
        {"Stars", 10, "Coins", 0, true},    {"Coins", 10, "Stars", 0, true},
    };
    const MoneyConverter& converter = MoneyConverter::getDefault();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        engine::ScopedLogCapture log;
        RefPtr<Money> money = Money::create(c.from, c.amount);
        RefPtr<Money> converted = converter.convertMoney(*money, c.to);
        EXPECT_EQ(converted->getCurrencyName(), c.to);
        // The tolerance scales with the expected amount, 0.03 for 30000 coins. Where 0 is expected
        // it is 0 too, so the result must be exactly zero.
        EXPECT_NEAR(converted->getAmount(), c.converted, c.converted * 1e-6f);
        EXPECT_EQ(log.contains("unknown currency"), c.reported);
    }
}

TEST_F(CostTest, PaysWholeOrNothing) {
    profile().increaseCurrencyAmount("Gems", 1.5f);
    // A price of 2 against 1.5 gems: the refused payment must leave the 1.5 untouched.
    RefPtr<Cost> two = Cost::create(VariantMap{{"Currency", "Gems"}, {"Amount", 2}});
    EXPECT_FALSE(two->hasEnoughMoney());
    EXPECT_FALSE(two->spend());
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Gems"), 1.5f);

    RefPtr<Cost> oneAndHalf = Cost::create("Gems", 1.5f);
    // A balance equal to the price is enough. The second payment then meets an empty balance and
    // must not take it below zero.
    EXPECT_TRUE(oneAndHalf->spend());
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Gems"), 0);
    EXPECT_FALSE(oneAndHalf->spend());
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Gems"), 0);
}

TEST_F(CostTest, DictionariesAndLists) {
    // Without a "Currency" key the cost is in coins.
    RefPtr<Cost> coins = Cost::create(VariantMap{{"Amount", 40}});
    EXPECT_EQ(coins->getCurrencyName(), "Coins");
    EXPECT_FLOAT_EQ(coins->getAmount(), 40);

    engine::ScopedLogCapture log;
    // The bad entries are dropped and reported one by one while the good one is kept, so a faulty
    // entry does not cost the whole list.
    const auto costs = Cost::create(VariantList{VariantMap{{"Currency", "Keys"}, {"Amount", 1}}, "Keys",
                                                VariantMap{{"Currency", "Gems"}}});
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(costs[0]->getCurrencyName(), "Keys");
    EXPECT_EQ(log.assertionCount(), 2u);  // not a dictionary; no amount
}

TEST_F(CostTest, NegativeOrNonFiniteAmountsReadZeroSoNothingPaysTheWrongWay) {
    // A negative price would add money when paid, and a negative reward would take it away.
    // Infinity and NaN would spoil the balance for good.
    const float amounts[] = {-5, std::numeric_limits<float>::infinity(), std::nanf("")};
    for (float amount : amounts) {
        SCOPED_TRACE(amount);
        engine::ScopedLogCapture log;
        const float before = profile().getCurrencyAmount("Coins");
        RefPtr<Cost> cost = Cost::create(VariantMap{{"Amount", amount}});
        EXPECT_TRUE(cost->spend());  // a price of 0
        Reward::create(VariantMap{{"Currency", "Coins"}, {"Amount", amount}})->makeReward();
        EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), before);
        // One report from the cost and one from the reward.
        EXPECT_EQ(log.assertionCount(), 2u);
    }
}

TEST_F(CostTest, NegativeCoinsMultiplierReadsZero) {
    // The summand takes the coins multiplier below zero. Read as 0, it turns the reward of 10
    // coins into nothing instead of a loss.
    RefPtr<Modifier> modifier = SummandModifier::create(-3);
    Reward::addRewardCoinsCountModifier(modifier);
    engine::ScopedLogCapture log;
    Reward::create(Money::create("Coins", 10))->makeReward();
    Reward::removeRewardCoinsCountModifier(modifier);
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), 0);
    EXPECT_TRUE(log.contains("multiplier"));
}

TEST_F(CostTest, ChanceBoundsAtAControlledDraw) {
    struct Case {
        const char* name;
        float chance;
        float multiplier;
        float draw;
        bool pays;
    };
    // The draw is compared with chance times multiplier, and equality pays: 30 x 2 = 60 pays at 60
    // but not at 60.1. So a chance of 0 still pays at a draw of exactly 0.
    const Case cases[] = {
        {"0 pays at exactly 0", 0, 1, 0, true},
        {"0 does not pay above 0", 0, 1, 1e-6f, false},
        {"30 doubled pays at 59.9", 30, 2, 59.9f, true},
        {"30 doubled pays at 60", 30, 2, 60, true},
        {"30 doubled does not pay at 60.1", 30, 2, 60.1f, false},
        {"100 pays at the top draw", 100, 1, 99.99999f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The modifier takes the change, not the factor: 2 - 1 = 1 doubles the chance, and 1 - 1 =
        // 0 leaves it as it is.
        RefPtr<Modifier> modifier = MultiplierModifier::create(c.multiplier - 1);
        Reward::addRewardChanceModifier(modifier);
        RefPtr<Reward> reward =
            Reward::create(VariantMap{{"Currency", "Gems"}, {"Amount", 1}, {"Chance", c.chance}});
        EXPECT_EQ(reward->paysAtDraw(c.draw), c.pays);
        // Reached even after a failed EXPECT, which does not leave the loop. An ASSERT above would
        // leave the modifier registered for later cases.
        Reward::removeRewardChanceModifier(modifier);
    }
}

}  // namespace
