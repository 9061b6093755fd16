/*
 * Checks the base types: reference counting with the autorelease pool, geometry read from text,
 * transforms and the assertion log. The tests are independent of each other, apart from the shared
 * autorelease pool and live-object counter that the first one uses.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "base/Ref.h"
#include "base/Types.h"

using namespace engine;

namespace {

struct Tracked : Ref {
    static int alive;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    bool init() { return true; }
};
int Tracked::alive = 0;

}  // namespace

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessHeld) {
    Tracked* loose = makeAutoreleased<Tracked>();
    RefPtr<Tracked> held = makeAutoreleased<Tracked>();
    EXPECT_EQ(Tracked::alive, 2);
    (void)loose;
    // Draining gives up the pool's references. `loose` had no other and dies, while `held` keeps
    // the one of its RefPtr.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(held->getReferenceCount(), 1u);
    held = nullptr;
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Types, PointsAndRectsFromText) {
    struct Case {
        const char* text;
        Vec2 expected;
    } cases[] = {
        {"{1,2}", {1, 2}}, {"{ -3.5 , 4 }", {-3.5f, 4}}, {"5,6", {5, 6}}, {"{1}", {0, 0}}, {"x,y", {0, 0}}};
    for (const auto& c : cases) EXPECT_EQ(Vec2::fromString(c.text), c.expected) << c.text;
    EXPECT_EQ(Rect::fromString("{{1,2},{30,40}}"), Rect(1, 2, 30, 40));
}

TEST(Types, TransformsComposeAndInvert) {
    // The transform added last acts first: (1,0) is scaled to (2,0), rotated to (0,2) and moved to
    // (10,2).
    AffineTransform t = AffineTransform::translation(10, 0)
                            .concat(AffineTransform::rotation(PI / 2))
                            .concat(AffineTransform::scale(2, 2));
    Vec2 p = t.apply(Vec2(1, 0));
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    Vec2 back = t.inverted().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
    EXPECT_TRUE(Rect(0, 0, 10, 10).intersectsRect(Rect(5, 5, 10, 10)));
    // The union spans both rectangles and the gap between them, up to 2 + 1 = 3 and 3 + 1 = 4.
    EXPECT_EQ(Rect(0, 0, 1, 1).unionWithRect(Rect(2, 3, 1, 1)), Rect(0, 0, 3, 4));
}

TEST(Log, AssertionLineHasFileFunctionAndLine) {
    ScopedLogCapture capture;
    WW_ASSERT_FAIL("missing key %s", "Name");
    ASSERT_EQ(capture.assertionCount(), 1u);
    const std::string& line = capture.records().front().message;
    // `TestBody` is the method that the TEST macro wraps around this code.
    EXPECT_NE(line.find("BaseTypesTest.cpp function:TestBody line:"), std::string::npos) << line;
    EXPECT_TRUE(capture.contains("missing key Name"));
    // A failed check gives false and also logs an assertion, which raises the count to 2.
    EXPECT_FALSE(WW_CHECK(1 == 2));
    EXPECT_EQ(capture.assertionCount(), 2u);
}
