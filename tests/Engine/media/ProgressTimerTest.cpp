/*
 * Checks which part of a sprite a progress timer draws, both as a bar and as a radial sweep. The
 * fixture sets up a timer over a 100 x 50 sprite, `drawn` visits it and returns the recorded
 * triangles, and `bounds` and `triangleArea` reduce them to a box and an area. The parameterised
 * tests compare these with values worked out by hand. Percentage clamping and texture coordinates
 * have tests of their own.
 */
#include <gtest/gtest.h>

#include "DrawNodeRecordingRenderer.h"
#include "media/ProgressTimer.h"
#include "media/Sprite.h"
#include "media/Texture2D.h"
#include "support/TestNames.h"

namespace engine {
namespace {

using widgetstest::RecordingRenderer;

// A timer over a 100 x 50 sprite, drawn at the origin (anchor 0, 0).
class ProgressTimerTest : public testing::Test {
protected:
    void SetUp() override {
        // With a width of 100 and the anchor at the corner, a percentage of the width is also a
        // position in pixels.
        Texture2D* texture = Texture2D::createWithRGBA(std::vector<uint8_t>(100 * 50 * 4, 255), 100, 50);
        timer = ProgressTimer::create(Sprite::createWithTexture(texture));
        timer->setAnchorPoint(Vec2(0, 0));
    }
    // Uses a new renderer on each call, so draws from earlier calls do not mix in. A visit that
    // draws nothing gives empty triangles.
    RecordingRenderer::Triangles drawn() {
        RecordingRenderer renderer;
        timer->visit(renderer, AffineTransform::identity(), 255);
        return renderer.draws.empty() ? RecordingRenderer::Triangles{} : renderer.draws[0];
    }
    static Rect bounds(const RecordingRenderer::Triangles& t) {
        // Starts from reversed extremes so that the first vertex replaces them. Without vertices
        // they remain, and the size comes out negative. Vertices count even if no index uses them.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const Vertex& v : t.vertices) {
            minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
        }
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
    RefPtr<ProgressTimer> timer;
};

TEST_F(ProgressTimerTest, PercentageIsClampedToZeroToHundred) {
    // The first element names its type and the other braces take it from there. The values lie
    // below, inside and above the range.
    for (auto [requested, expected] : {std::pair(-5.f, 0.f), {42.5f, 42.5f}, {150.f, 100.f}}) {
        timer->setPercentage(requested);
        EXPECT_FLOAT_EQ(timer->getPercentage(), expected) << requested;
    }
    // The size stays that of the whole sprite, whatever the percentage.
    EXPECT_EQ(timer->getContentSize(), Size(100, 50));
}

TEST_F(ProgressTimerTest, ZeroPercentDrawsNothing) {
    timer->setType(ProgressTimer::Type::Bar);
    timer->setPercentage(0);
    EXPECT_TRUE(drawn().indices.empty());
}

struct BarCase {
    const char* description;
    // The point the bar grows from, as a fraction of the size: x = 0 is the left edge, 1 the right
    // edge.
    Vec2 midpoint;
    // An axis with 1 shrinks with the percentage; one with 0 keeps its full length.
    Vec2 changeRate;
    Rect visible;  // at 30 %
};

class ProgressBarTest : public ProgressTimerTest, public testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBarTest, ShowsThePartTheDirectionCalls) {
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint(GetParam().midpoint);
    timer->setBarChangeRate(GetParam().changeRate);
    timer->setPercentage(30);
    auto triangles = drawn();
    Rect box = bounds(triangles);
    const Rect& expected = GetParam().visible;
    EXPECT_NEAR(box.origin.x, expected.origin.x, 1e-3) << GetParam().description;
    EXPECT_NEAR(box.origin.y, expected.origin.y, 1e-3) << GetParam().description;
    EXPECT_NEAR(box.size.width, expected.size.width, 1e-3) << GetParam().description;
    EXPECT_NEAR(box.size.height, expected.size.height, 1e-3) << GetParam().description;
    // The box alone would not reveal gaps or overlapping triangles; the area does.
    EXPECT_NEAR(widgetstest::triangleArea(triangles), expected.size.width * expected.size.height, 1e-2);
}

// At 30 % the visible width is 30 and 70 stay hidden, shared out by the midpoint: 0 puts the left
// edge at 0, 1 puts it at 70, and 0.5 at 35. Along the height, 30 % of 50 is 15.
INSTANTIATE_TEST_SUITE_P(ProgressTimer, ProgressBarTest,
                         testing::Values(BarCase{"left to right", {0, 0.5f}, {1, 0}, {0, 0, 30, 50}},
                                         BarCase{"right to left", {1, 0.5f}, {1, 0}, {70, 0, 30, 50}},
                                         BarCase{"bottom to top", {0.5f, 0}, {0, 1}, {0, 0, 100, 15}},
                                         BarCase{
                                             "from the centre out", {0.5f, 0.5f}, {1, 0}, {35, 0, 30, 50}}),
                         [](const auto& info) { return testsupport::testNameOf(info.param.description); });

TEST_F(ProgressTimerTest, BarTextureCoordinatesFollowTheVisiblePart) {
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint(Vec2(0, 0.5f));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(50);
    float maxU = 0;
    // The loop refers to a member of the returned temporary, which keeps the whole temporary alive
    // until the loop ends.
    for (const Vertex& v : drawn().vertices) maxU = std::max(maxU, v.texCoord.x);
    // If the whole texture were squeezed into the visible half, the maximum would be 1.
    EXPECT_NEAR(maxU, 0.5f, 1e-4);
}

struct RadialCase {
    const char* description;
    float percentage;
    bool reverse;
    // Share of the 100 x 50 sprite that is covered: 0.25 stands for an area of 1250.
    float areaFraction;
    // The test compares the left, right and bottom edges of this box. Since y grows upwards, a box
    // from y = 25 to 50 is the upper half.
    Rect box;
};

class ProgressRadialTest : public ProgressTimerTest, public testing::WithParamInterface<RadialCase> {};

// No type is set here, so the sweep is tested on the type a new timer starts with.
TEST_P(ProgressRadialTest, SweepsFromTwelveOClock) {
    timer->setReverseDirection(GetParam().reverse);
    timer->setPercentage(GetParam().percentage);
    auto triangles = drawn();
    EXPECT_NEAR(widgetstest::triangleArea(triangles), 100 * 50 * GetParam().areaFraction, 0.5)
        << GetParam().description;
    Rect box = bounds(triangles);
    EXPECT_NEAR(box.origin.x, GetParam().box.origin.x, 1e-3) << GetParam().description;
    EXPECT_NEAR(box.getMaxX(), GetParam().box.getMaxX(), 1e-3) << GetParam().description;
    EXPECT_NEAR(box.origin.y, GetParam().box.origin.y, 1e-3) << GetParam().description;
}

// A quarter sweep ends at three o'clock and so fills exactly the upper right quarter, x from 50 to
// 100. Reversed, it goes the other way round and fills the upper left one.
INSTANTIATE_TEST_SUITE_P(ProgressTimer, ProgressRadialTest,
                         testing::Values(RadialCase{"quarter clockwise", 25, false, 0.25f, {50, 25, 50, 25}},
                                         RadialCase{"quarter reversed", 25, true, 0.25f, {0, 25, 50, 25}},
                                         RadialCase{"half", 50, false, 0.5f, {50, 0, 50, 50}},
                                         RadialCase{"full", 100, false, 1.0f, {0, 0, 100, 50}}),
                         [](const auto& info) { return testsupport::testNameOf(info.param.description); });

}  // namespace
}  // namespace engine
