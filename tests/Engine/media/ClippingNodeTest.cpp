/*
 * Checks the order of renderer calls a clipping node makes during a visit: the stencil is opened
 * and drawn, the content is opened and the children drawn, then the clip is closed. The visiting
 * tests build small trees from `square` nodes, visit them into a recording renderer and compare
 * the recorded strings or vertices. The last test visits nothing and follows whether the stencil
 * is running as the scene enters and exits.
 */
#include <gtest/gtest.h>

#include "DrawNodeRecordingRenderer.h"
#include "media/ClippingNode.h"
#include "media/DrawNode.h"

namespace engine {
namespace {

using widgetstest::RecordingRenderer;

// The size can be read back from a recording as an area: 10 gives 100, 20 gives 400.
DrawNode* square(float size) {
    DrawNode* node = DrawNode::create();
    node->drawSolidRect(Vec2(0, 0), Vec2(size, size), Color4F(1, 1, 1, 1));
    return node;
}

TEST(ClippingNodeTest, StencilThenContentThenEnd) {
    ClippingNode* clip = ClippingNode::create(square(10));
    clip->setAlphaThreshold(0.05f);
    clip->addChild(square(20));
    RecordingRenderer renderer;
    clip->visit(renderer, AffineTransform::identity(), 255);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"stencil(0.05)", "draw", "content", "draw", "end"}));
    EXPECT_FLOAT_EQ(widgetstest::triangleArea(renderer.draws[0]), 100);  // the stencil comes first
}

TEST(ClippingNodeTest, InvertedFlagAndNestingReachTheRenderer) {
    ClippingNode* outer = ClippingNode::create(square(10));
    outer->setAlphaThreshold(0.99f);
    outer->setInverted(true);
    ClippingNode* inner = ClippingNode::create(square(5));
    inner->addChild(square(1));
    outer->addChild(inner);
    RecordingRenderer renderer;
    outer->visit(renderer, AffineTransform::identity(), 255);
    // The inner clip opens and closes inside the outer content, hence the two closing "end"
    // entries. Its threshold was never set, so "1.00" is the default.
    EXPECT_EQ(renderer.calls,
              (std::vector<std::string>{"stencil(0.99,inverted)", "draw", "content", "stencil(1.00)", "draw",
                                        "content", "draw", "end", "end"}));
}

TEST(ClippingNodeTest, StencilMovesWithTheClippingNode) {
    ClippingNode* clip = ClippingNode::create(square(10));
    clip->setPosition(30, 40);
    RecordingRenderer renderer;
    clip->visit(renderer, AffineTransform::identity(), 255);
    ASSERT_FALSE(renderer.draws.empty());
    // The square starts at (0, 0), so its first vertex shows the node's offset alone.
    EXPECT_EQ(renderer.draws[0].vertices[0].position, Vec2(30, 40));
}

TEST(ClippingNodeTest, WithoutStencilOrWhenHiddenNoClipIsOpened) {
    ClippingNode* clip = ClippingNode::create();
    clip->addChild(square(20));
    RecordingRenderer renderer;
    clip->visit(renderer, AffineTransform::identity(), 255);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"draw"}));

    renderer.calls.clear();
    clip->setStencil(square(5));
    clip->setVisible(false);
    clip->visit(renderer, AffineTransform::identity(), 255);
    EXPECT_TRUE(renderer.calls.empty());
}

TEST(ClippingNodeTest, StencilEntersAndExitsWithTheNode) {
    // Held here so that the stencil can still be asked after the clipping node has let go of it.
    RefPtr<Node> stencil = Node::create();
    RefPtr<Scene> scene = Scene::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    scene->addChild(clip);
    scene->onEnter();
    EXPECT_TRUE(stencil->isRunning());
    clip->setStencil(nullptr);
    EXPECT_FALSE(stencil->isRunning());
    clip->setStencil(stencil);
    EXPECT_TRUE(stencil->isRunning());
    scene->onExit();
    EXPECT_FALSE(stencil->isRunning());
}

}  // namespace
}  // namespace engine
