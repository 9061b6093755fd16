/*
 * Checks how layout values given as text or lists turn into pairs, numbers and colours. Each
 * parser returns an optional that is empty when the shape is wrong, so a bad value never passes as
 * zero. Percentages stay marked in a pair until a parent size is supplied.
 */
#include <gtest/gtest.h>

#include "layout/LayoutValues.h"

namespace engine {
namespace {

using namespace layoutvalue;

TEST(LayoutValuesTest, PairsReadFromTextOrLists) {
    // Long enough that the text lives on the heap: the parts must not outlive their string.
    auto spaced = pair(Variant("  {   12.5   ,     50%      }   "));
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->x.value, 12.5f);
    EXPECT_FALSE(spaced->x.percent);
    // The number is kept as written, 50 and not 0.5, with the flag telling how to read it.
    EXPECT_EQ(spaced->y.value, 50.f);
    EXPECT_TRUE(spaced->y.percent);

    auto bare = pair(Variant("3,4"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->toPoint(Size(10, 10)), Vec2(3, 4));

    auto listed = pair(Variant(VariantList{7, "25%"}));
    ASSERT_TRUE(listed);
    // The plain 7 ignores the parent, while 25% of its height of 200 gives 50.
    EXPECT_EQ(listed->toSize(Size(100, 200)), Size(7, 50));
}

TEST(LayoutValuesTest, NumbersTakeEveryFormStrtofReads) {
    EXPECT_EQ(number(Variant(" -2.5e1 ")), -25.f);
    EXPECT_EQ(number(Variant("+5")), 5.f);
    EXPECT_EQ(number(Variant("0x10")), 16.f);
    EXPECT_EQ(number(Variant(".5")), 0.5f);
    EXPECT_FALSE(number(Variant("5px")));
    EXPECT_FALSE(number(Variant("")));
    EXPECT_FALSE(number(Variant(VariantList{1})));
}

TEST(LayoutValuesTest, WrongShapesGiveNothing) {
    EXPECT_FALSE(pair(Variant("{1, 2, 3}")));
    EXPECT_FALSE(pair(Variant("{1}")));
    EXPECT_FALSE(pair(Variant("{1, 2")));
    EXPECT_FALSE(pair(Variant("{1, two}")));
    EXPECT_FALSE(pair(Variant("{}")));
    EXPECT_FALSE(pair(Variant(VariantList{1, 2, 3})));
    // A pair may hold percentages, but a vector has no parent size to resolve them against and
    // refuses them.
    EXPECT_FALSE(vector(Variant("{1, 50%}")));
    EXPECT_FALSE(color(Variant("{1, 2}")));
    EXPECT_FALSE(color(Variant("{1, 2, 256}")));
    EXPECT_FALSE(color(Variant("#12345")));
}

TEST(LayoutValuesTest, ColoursReadFromTripletsHexAndLists) {
    // Spaces around the braces are accepted, as the next case shows, but other text after them is
    // not.
    EXPECT_EQ(color(Variant("{ 200 , 100 , 50 }   with padding  ")), std::nullopt);
    auto triplet = color(Variant("   {  200 ,   100 ,   50  }   "));
    ASSERT_TRUE(triplet);
    EXPECT_EQ(*triplet, (Color3B{200, 100, 50}));
    EXPECT_EQ(color(Variant("#FF8000")), (Color3B{255, 128, 0}));
    EXPECT_EQ(color(Variant(VariantList{1, 2, 3})), (Color3B{1, 2, 3}));
}

}  // namespace
}  // namespace engine
