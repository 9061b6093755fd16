/*
 * Checks how an attribute turns a base value and its ordered modifiers into one cached, clamped
 * number, and how it reports changes. Modifiers sit in groups keyed by order, and each group works
 * on the value left by the group before it. A new base value or a modifier change brings the
 * result up to date and reaches the callback, while a plain read returns what is cached. Several
 * tests compare a modifier's reference count before and after, to catch a reference the attribute
 * does not give back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "entity/Attribute.h"
#include "entity/MultiplierModifier.h"
#include "entity/SummandModifier.h"

using namespace ww;
using engine::RefPtr;

namespace {

struct ModifierSpec {
    char kind;  // 's' summand, 'm' multiplier
    float value;
    int order;
};

// Any kind other than 'm' yields a summand, so a mistyped kind in a table row raises no error.
Modifier* makeModifier(const ModifierSpec& spec) {
    if (spec.kind == 'm') return MultiplierModifier::create(spec.value);
    return SummandModifier::create(spec.value);
}

}  // namespace

// Within a group each modifier works on the value that entered it, and the contributions are
// added: 10 with +5 and 0.5 gives 10 + 5 + 5 = 20. In a later group the multiplier sees 15
// instead, giving 22.5. Multipliers 0.2 and 0.3 in one group add 2 and 3 and do not compound.
TEST(AttributeValue, GroupsAddInsideAndCompoundBetween) {
    struct Case {
        const char* name;
        float base;
        std::vector<ModifierSpec> modifiers;
        float expected;
    } cases[] = {
        {"no modifiers", 10, {}, 10},
        {"summand", 10, {{'s', 5, 1}}, 15},
        {"summand and multiplier in one group", 10, {{'s', 5, 1}, {'m', 0.5f, 1}}, 20},
        {"multiplier in a later group", 10, {{'s', 5, 1}, {'m', 0.5f, 2}}, 22.5f},
        {"multipliers of one group add up", 10, {{'m', 0.2f, 1}, {'m', 0.3f, 1}, {'s', 5, 1}}, 20},
        {"lower order applies first whatever the insertion order",
         10,
         {{'m', 1, 5}, {'s', 2, Attribute::PRE_ORDER}},
         24},
        {"negative orders are allowed", 10, {{'m', 1, 1}, {'s', 1, -3}}, 22},
        {"multiplier -1 cancels the entering value", 10, {{'m', -1, 1}}, 0},
        {"multiplier -1 at a later order", 10, {{'s', 5, 0}, {'m', -1, 7}}, 0},
    };
    for (const Case& c : cases) {
        RefPtr<Attribute> attribute = Attribute::create(c.base);
        for (const ModifierSpec& spec : c.modifiers) attribute->addModifier(makeModifier(spec), spec.order);
        // A multiplier adds its fraction of the entering value, so -1 cancels it and 1 doubles it:
        // the row with order -3 gives (10 + 1) * 2 = 22.
        EXPECT_FLOAT_EQ(attribute->getValue(), c.expected) << c.name;
    }
}

TEST(AttributeValue, ClampsEitherWayRound) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float min, max, base, expected;
    } cases[] = {
        {0, 1, 1.7f, 1}, {1, 0, 1.7f, 1},    {0, 1, -2, 0},
        {1, 0, -2, 0},   {0, 1, 0.4f, 0.4f}, {-inf, inf, 1e30f, 1e30f},
    };
    for (const Case& c : cases) {
        RefPtr<Attribute> attribute = Attribute::create(c.base);
        // Both bounds go in before the first read, because a value that is already cached would
        // not pick them up.
        attribute->setMinValue(c.min);
        attribute->setMaxValue(c.max);
        EXPECT_FLOAT_EQ(attribute->getValue(), c.expected) << c.min << ".." << c.max << " " << c.base;
    }
    // NaN fails every ordered comparison, so this pins which bound comes out: with 1 and 0 it is
    // 1, the larger.
    RefPtr<Attribute> notANumber = Attribute::create(std::nanf(""));
    notANumber->setMinValue(1);
    notANumber->setMaxValue(0);
    EXPECT_EQ(notANumber->getValue(), 1);
}

TEST(AttributeValue, IsCachedUntilAChange) {
    RefPtr<Attribute> attribute = Attribute::create(1);
    EXPECT_EQ(attribute->getValue(), 1);
    attribute->setMaxValue(0.5f);  // bounds alone do not recompute
    EXPECT_EQ(attribute->getValue(), 1);
    attribute->setBaseValue(2);
    EXPECT_EQ(attribute->getValue(), 0.5f);
}

TEST(AttributeModifiers, RemovingAModifierAddedTwiceRemovesTheFirstOnly) {
    RefPtr<Attribute> attribute = Attribute::create(10);
    RefPtr<Modifier> bonus = SummandModifier::create(5);
    // A baseline is taken instead of a fixed number, so the test does not depend on how many
    // references creation leaves behind.
    const unsigned references = bonus->getReferenceCount();
    attribute->addModifier(bonus, 1);
    attribute->addModifier(bonus, 2);
    EXPECT_EQ(attribute->getValue(), 20);
    attribute->removeModifier(bonus);
    EXPECT_EQ(attribute->getValue(), 15);
    EXPECT_EQ(attribute->getOrders(), std::vector<int>{2});  // the lower group held the first one
    attribute->removeModifier(bonus);
    EXPECT_EQ(attribute->getValue(), 10);
    EXPECT_EQ(bonus->getReferenceCount(), references);  // every reference the attribute took is back
}

TEST(AttributeModifiers, EmptiedOrderGoesAndComesBack) {
    RefPtr<Attribute> attribute = Attribute::create(10);
    RefPtr<Modifier> half = MultiplierModifier::create(0.5f);
    const unsigned references = half->getReferenceCount();
    attribute->addModifier(half, 3);
    EXPECT_TRUE(attribute->containsOrder(3));
    attribute->removeModifier(half);
    EXPECT_FALSE(attribute->containsOrder(3));
    EXPECT_TRUE(attribute->getOrders().empty());
    // The order vanished with its last modifier, so this has to build the group anew: 10 + 0.5 *
    // 10 = 15.
    attribute->addModifier(half, 3);
    EXPECT_TRUE(attribute->containsOrder(3));
    EXPECT_EQ(attribute->getValue(), 15);

    // Dropping a whole order must release its modifiers as well as update the value.
    attribute->removeOrder(3);
    EXPECT_EQ(attribute->getValue(), 10);
    EXPECT_EQ(half->getReferenceCount(), references);
}

TEST(AttributeModifiers, RemovingByIdentityNotByValue) {
    RefPtr<Attribute> attribute = Attribute::create(10);
    RefPtr<Modifier> first = SummandModifier::create(5);
    RefPtr<Modifier> lookalike = SummandModifier::create(5);
    attribute->addModifier(first, 1);
    // Both objects add 5, so a match by value would take out the wrong one and leave 10.
    attribute->removeModifier(lookalike);
    EXPECT_EQ(attribute->getValue(), 15);
}

TEST(AttributeCallback, CalledOnceWithOldAndNew) {
    RefPtr<Attribute> attribute = Attribute::create(10);
    std::vector<std::pair<float, float>> calls;
    attribute->setValueChangedCallback(
        [&](float oldValue, float newValue) { calls.emplace_back(oldValue, newValue); });

    attribute->setBaseValue(4);
    EXPECT_EQ(calls, (std::vector<std::pair<float, float>>{{10, 4}}));

    RefPtr<Modifier> doubling = MultiplierModifier::create(1);
    attribute->addModifier(doubling, 1);
    attribute->removeModifier(SummandModifier::create(1));  // absent: still reported, unchanged
    attribute->removeModifier(doubling);
    // Adding gives 4 + 4 = 8, the absent removal reports 8 to 8, and the last removal returns to
    // 4. A listener must therefore cope with equal old and new values.
    EXPECT_EQ(calls, (std::vector<std::pair<float, float>>{{10, 4}, {4, 8}, {8, 8}, {8, 4}}));
}

TEST(AttributeCallback, MayClearItselfWhileRunning) {
    RefPtr<Attribute> attribute = Attribute::create(1);
    int calls = 0;
    attribute->setValueChangedCallback([&](float, float) {
        ++calls;
        // The callback is replaced while it is still running, so the attribute has to tolerate
        // that during the call. The second change then finds no callback and the count stays at 1.
        attribute->setValueChangedCallback(nullptr);
    });
    attribute->setBaseValue(2);
    attribute->setBaseValue(3);
    EXPECT_EQ(calls, 1);
}
