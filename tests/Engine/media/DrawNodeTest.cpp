/*
 * Checks the geometry that shape-drawing nodes hand to the renderer: position, area, colour and
 * opacity. The fixture's `drawOnce` visits a node under an offset parent and returns the recorded
 * triangles, which are then measured with `triangleArea`. Input that cannot form a shape has to be
 * logged and leave the node empty.
 */
#include <gtest/gtest.h>

#include "DrawNodeRecordingRenderer.h"
#include "base/Log.h"
#include "media/DrawNode.h"
#include "media/LayerColor.h"

namespace engine {
namespace {

using widgetstest::RecordingRenderer;
using widgetstest::triangleArea;

const Color4F kRed(1, 0, 0, 1);

class DrawNodeTest : public testing::Test {
protected:
    // Draws the node under a parent at (100, 50) and returns the one draw it made.
    RecordingRenderer::Triangles drawOnce(Node* node) {
        // Draws pile up in the shared `renderer`, so the count of 1 below holds for the first call
        // in a test. The check is an EXPECT because an ASSERT cannot be used in a function that
        // returns a value; hence the empty fallback.
        RefPtr<Node> parent = Node::create();
        parent->setPosition(100, 50);
        parent->addChild(node);
        parent->visit(renderer, AffineTransform::identity(), 255);
        EXPECT_EQ(renderer.draws.size(), 1u);
        return renderer.draws.empty() ? RecordingRenderer::Triangles{} : renderer.draws.back();
    }
    RecordingRenderer renderer;
};

TEST_F(DrawNodeTest, SolidRectCoversItsAreaInWorldSpace) {
    DrawNode* node = DrawNode::create();
    node->drawSolidRect(Vec2(0, 0), Vec2(40, 10), kRed);
    auto draw = drawOnce(node);
    EXPECT_FLOAT_EQ(triangleArea(draw), 400);
    EXPECT_EQ(draw.texture, nullptr);
    EXPECT_EQ(draw.vertices[0].position, Vec2(100, 50));  // the parent's offset applied
    EXPECT_EQ(draw.vertices[0].color, Color4B(255, 0, 0, 255));
}

TEST_F(DrawNodeTest, PolygonFillAndBorderAreSeparateColours) {
    DrawNode* node = DrawNode::create();
    node->drawPolygon({Vec2(0, 0), Vec2(100, 0), Vec2(100, 100), Vec2(0, 100)}, Color4F(1, 1, 1, 1), 2,
                      Color4F(0, 0, 1, 1));
    auto draw = drawOnce(node);
    float fillArea = 0, borderArea = 0;
    // Fill and border arrive in one draw, so each triangle is measured alone and sorted by its
    // first vertex. Blue 255 with red 0 is the border; the white fill has red 255.
    for (std::size_t i = 0; i < draw.indices.size(); i += 3) {
        RecordingRenderer::Triangles one;
        one.vertices = draw.vertices;
        one.indices = {draw.indices[i], draw.indices[i + 1], draw.indices[i + 2]};
        (draw.vertices[draw.indices[i]].color.b == 255 && draw.vertices[draw.indices[i]].color.r == 0
             ? borderArea
             : fillArea) += triangleArea(one);
    }
    EXPECT_FLOAT_EQ(fillArea, 100 * 100);
    // Comes to 816. The triangles are summed one by one, so an area shared by two bands counts in
    // both.
    EXPECT_FLOAT_EQ(borderArea, 4 * 102 * 2);  // four edges, each a corner-to-corner band 2 wide
}

TEST_F(DrawNodeTest, OpacityScalesAlphaAndClearEmptiesTheNode) {
    DrawNode* node = DrawNode::create();
    node->drawDot(Vec2(0, 0), 5, Color4F(0, 1, 0, 1));
    node->setOpacity(128);
    auto draw = drawOnce(node);
    EXPECT_EQ(draw.vertices[0].color.a, 128);
    // Triangles only approximate a disc, so the area may differ by 2 from about 78.5.
    EXPECT_NEAR(triangleArea(draw), PI * 25, 2.0);

    node->clear();
    EXPECT_EQ(node->getTriangleCount(), 0u);
    // Drops the draw made before `clear`, so that the check below sees the second visit alone. An
    // emptied node must make no draw call, not even one without triangles.
    renderer.draws.clear();
    node->visit(renderer, AffineTransform::identity(), 255);
    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(DrawNodeTest, DegeneratePolygonIsReportedAndDrawsNothing) {
    ScopedLogCapture log;
    DrawNode* node = DrawNode::create();
    // Two points enclose no area, and the next call passes a null array with a count of 4. One
    // assertion is expected from each.
    node->drawPolygon({Vec2(0, 0), Vec2(1, 1)}, kRed, 1, kRed);
    node->drawPolygon(nullptr, 4, kRed, 1, kRed);
    EXPECT_EQ(log.assertionCount(), 2u);
    EXPECT_EQ(node->getTriangleCount(), 0u);
}

TEST_F(DrawNodeTest, LayerColorFillsItsContentSizeWithItsColour) {
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 200), 64, 32);
    auto draw = drawOnce(layer);
    EXPECT_FLOAT_EQ(triangleArea(draw), 64 * 32);
    EXPECT_EQ(draw.vertices[2].color, Color4B(10, 20, 30, 200));
}

}  // namespace
}  // namespace engine
