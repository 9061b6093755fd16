#include <gtest/gtest.h>

#include "base/Log.h"
#include "base/Variant.h"

using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

TEST(Variant, StringsReadAsNumbersAreDecimal) {
    EXPECT_EQ(Variant("42").asInt(), 42);
    EXPECT_FLOAT_EQ(Variant(" 2.5").asFloat(), 2.5f);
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
    EXPECT_NE(Variant(1), Variant(1.0f));
}

static_assert(!std::is_constructible_v<Variant, const int*>, "a pointer must not turn into a bool Variant");
static_assert(std::is_constructible_v<Variant, const char*>);
