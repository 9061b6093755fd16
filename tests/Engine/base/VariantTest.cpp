/*
 * Checks how a Variant converts between kinds, shares its containers and reports misuse.
 * Conversions from text give a fallback value rather than an error, while a container read from
 * the wrong kind or an integer too large for int is also logged as an assertion. The tests count
 * those reports as well as checking the values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Log.h"
#include "base/Variant.h"

using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

TEST(Variant, StringsReadAsNumbersAreDecimal) {
    EXPECT_EQ(Variant("42").asInt(), 42);
    EXPECT_FLOAT_EQ(Variant(" 2.5").asFloat(), 2.5f);
    // Text that holds no number, including empty text, reads as 0.
    EXPECT_EQ(Variant("abc").asInt(), 0);
    EXPECT_EQ(Variant("").asDouble(), 0);
    EXPECT_EQ(Variant("-7").asInt(), -7);
}

TEST(Variant, BoolsReadAsNumbersAreOneOrZero) {
    EXPECT_EQ(Variant(true).asInt(), 1);
    EXPECT_EQ(Variant(false).asFloat(), 0.f);
}

TEST(Variant, NumbersReadAsStringsGiveDecimalText) {
    EXPECT_EQ(Variant(12).asString(), "12");
    EXPECT_EQ(Variant(2.5f).asString(), "2.5");
    EXPECT_EQ(Variant(0.1).asString(), "0.1");
    EXPECT_EQ(Variant(3.0).asString(), "3");
    EXPECT_EQ(Variant(true).asString(), "true");
}

TEST(Variant, CopiesShareUntilWritten) {
    VariantMap inner{{"Health", 10}};
    Variant a(VariantMap{{"Unit", Variant(inner)}});
    Variant b = a;
    // The write has to separate both levels, the outer map and the nested one; if the inner map
    // stayed shared, `a` would read 20 too.
    b.asValueMap()["Unit"].asValueMap()["Health"] = 20;
    EXPECT_EQ(a.asValueMap().at("Unit").asValueMap().at("Health").asInt(), 10);
    EXPECT_EQ(b.asValueMap().at("Unit").asValueMap().at("Health").asInt(), 20);
}

TEST(Variant, WrongKindGivesEmptyContainer) {
    Variant s("text");
    engine::ScopedLogCapture capture;
    EXPECT_TRUE(s.asValueMap().empty());
    EXPECT_TRUE(s.asValueList().empty());
    EXPECT_EQ(capture.assertionCount(), 2u);
    EXPECT_TRUE(capture.contains("string used as a dictionary"));
    EXPECT_EQ(Variant(VariantList{1, 2}), Variant(VariantList{1, 2}));
    // Equality takes the kind into account: an integer and a real differ even with the same
    // numeric value.
    EXPECT_NE(Variant(1), Variant(1.0f));
}

// Pointers convert to bool implicitly in C++, so without a guard an `int*` would be accepted as a
// bool.
static_assert(!std::is_constructible_v<Variant, const int*>, "a pointer must not turn into a bool Variant");
static_assert(std::is_constructible_v<Variant, const char*>);

// A 64-bit integer read where an int is wanted is clamped to the int range and reported: the
// value was meant exactly and cannot be had.
TEST(Variant, SixtyFourBitIntegerReadAsIntClampsAndReports) {
    struct Case {
        long long value;
        int asInt;
    };
    const Case cases[] = {
        {-2216573021258512484LL, std::numeric_limits<int>::min()},
        {2147483648LL, std::numeric_limits<int>::max()},
        {std::numeric_limits<long long>::max(), std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        const Variant wide(c.value);
        engine::ScopedLogCapture log;
        EXPECT_EQ(wide.asInt(), c.asInt) << c.value;
        // One report for the one narrowing read; the reads below are wide enough for the value.
        EXPECT_EQ(log.assertionCount(), 1u) << c.value;
        EXPECT_EQ(wide.asInt64(), c.value);
        EXPECT_EQ(wide.asDouble(), static_cast<double>(c.value));
        EXPECT_TRUE(wide.isNumber());
        EXPECT_TRUE(wide.asBool());
    }
    // Ints stay ints, so equal numbers compare equal whatever they were made from.
    EXPECT_EQ(Variant(5LL), Variant(5));
    // The kind follows the value and not the C++ type: 5 fits an int, so a `long long` 5 is stored
    // as an Integer.
    EXPECT_EQ(Variant(5LL).getType(), Variant::Type::Integer);
    // Text and reals read as 64-bit integers: exact for whole numbers, clamped otherwise.
    EXPECT_EQ(Variant("-2216573021258512484").asInt64(), -2216573021258512484LL);
    // The fraction is cut off, not rounded: 12.9 gives 12.
    EXPECT_EQ(Variant(" 12.9").asInt64(), 12);
    EXPECT_EQ(Variant(1e30).asInt64(), std::numeric_limits<long long>::max());
    // NaN has no nearest limit to clamp to and reads as 0.
    EXPECT_EQ(Variant(std::nan("")).asInt64(), 0);
}
