/*
 * Draws sprites into a recording renderer and compares the recorded vertices, indices, texture,
 * shader and blend mode with values worked out by hand. Most tests share one small opaque texture
 * made in memory, so no image file is needed unless loading from a path is the point. Single
 * sprites and batches go through the same helper, which insists on exactly one draw command. Error
 * tests count reported assertions and check that nothing was created or added.
 */
#include <gtest/gtest.h>

#include "Engine/media/MediaTestSupport.h"
#include "base/Log.h"
#include "media/Sprite.h"
#include "media/SpriteBatchNode.h"
#include "render/RecordingRenderer.h"
#include "render/ShaderRegistry.h"

namespace engine {
namespace {

// A 20 x 10 texture made in memory.
class SpriteTest : public testing::MediaTest {
protected:
    void SetUp() override {
        // An override replaces the base version, so the base set-up must be called explicitly.
        MediaTest::SetUp();
        texture = Texture2D::createWithRGBA(testing::solidPixels(20, 10, {255, 255, 255, 255}), 20, 10);
    }
    // Clears earlier draws, visits the node at full opacity and returns the only draw. A non-void
    // function cannot use ASSERT, so a wrong count is recorded with EXPECT and an empty call is
    // returned rather than reading past the end of the list.
    RecordingRenderer::DrawCall drawOnce(Node* node,
                                         const AffineTransform& parent = AffineTransform::identity()) {
        renderer.clear();
        node->visit(renderer, parent, 255);
        EXPECT_EQ(renderer.draws.size(), 1u);
        return renderer.draws.empty() ? RecordingRenderer::DrawCall{} : renderer.draws[0];
    }
    RefPtr<Texture2D> texture;
    RecordingRenderer renderer;
};

TEST_F(SpriteTest, DrawsOneQuadInWorldSpace) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(100, 50);  // anchor in the middle
    sprite->setScale(2);
    auto call = drawOnce(sprite, AffineTransform::translation(1000, 0));
    EXPECT_EQ(call.texture, texture.get());
    EXPECT_EQ(call.shader, "PositionTextureColor");
    ASSERT_EQ(call.vertices.size(), 4u);
    // Two triangles, 0-1-2 and 3-2-1, share the diagonal between corners 1 and 2.
    EXPECT_EQ(call.indices, (std::vector<uint16_t>{0, 1, 2, 3, 2, 1}));
    // The image is 20 x 10 and doubled to 40 x 20. Its centre is at (100 + 1000, 50), so the
    // corners lie 20 and 10 away: (1080, 40) and (1120, 60).
    EXPECT_EQ(call.vertices[0].position, Vec2(1080, 40));
    EXPECT_EQ(call.vertices[3].position, Vec2(1120, 60));
    // The bottom edge of the sprite has v = 1 because texture rows run downwards while positions
    // run upwards.
    EXPECT_EQ(call.vertices[0].texCoord, Vec2(0, 1));
    EXPECT_EQ(call.vertices[3].texCoord, Vec2(1, 0));
}

TEST_F(SpriteTest, VertexColourIsDisplayedColourAndOpacity) {
    RefPtr<Node> parent = Node::create();
    // With cascading on, the parent's opacity is multiplied into the child's.
    parent->setCascadeOpacityEnabled(true);
    Sprite* sprite = Sprite::createWithTexture(texture);
    parent->addChild(sprite);
    sprite->setColor({10, 20, 30});
    sprite->setOpacity(128);
    parent->setOpacity(128);
    auto call = drawOnce(parent.get());
    const Color4B expected(10, 20, 30, sprite->getDisplayedOpacity());
    // Two opacities of 128 combine to about 128 * 128 / 255 = 64. The test only asks for less than
    // 128, so it does not depend on how the product is rounded.
    EXPECT_LT(sprite->getDisplayedOpacity(), 128);
    for (const Vertex& v : call.vertices) EXPECT_EQ(v.color, expected);
}

TEST_F(SpriteTest, SubRectAndFlipsPickTextureCoordinates) {
    struct Case {
        bool flipX, flipY;
        Vec2 bottomLeft, topRight;
    };
    // Rect x 5..15, y 2..6 of the 20 x 10 image.
    const Vec2 l{0.25f, 0}, r{0.75f, 0};
    // The coordinates are pixels over image size: x gives 5 / 20 = 0.25 and 15 / 20 = 0.75, y
    // gives 2 / 10 = 0.2 and 6 / 10 = 0.6. A flip swaps the two values on its axis and leaves the
    // sprite's size alone.
    const float top = 0.2f, bottom = 0.6f;
    const Case cases[] = {
        {false, false, {l.x, bottom}, {r.x, top}},
        {true, false, {r.x, bottom}, {l.x, top}},
        {false, true, {l.x, top}, {r.x, bottom}},
        {true, true, {r.x, top}, {l.x, bottom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        Sprite* sprite = Sprite::createWithTexture(texture, Rect(5, 2, 10, 4));
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        auto quad = sprite->makeQuad(AffineTransform::identity());
        // Values such as 0.2 and 0.6 have no exact float form, so the comparison allows a small
        // error.
        EXPECT_TRUE(quad[0].texCoord.fuzzyEquals(c.bottomLeft, 1e-6f));
        EXPECT_TRUE(quad[3].texCoord.fuzzyEquals(c.topRight, 1e-6f));
        EXPECT_EQ(sprite->getContentSize(), Size(10, 4));
    }
}

TEST_F(SpriteTest, ShaderNameAndBlendGoIntoTheCommand) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setShaderName(ShaderRegistry::GRAYSCALE);
    sprite->setBlendMode(BlendMode::Additive);
    auto call = drawOnce(sprite);
    EXPECT_EQ(call.shader, "GrayscaleShader");
    EXPECT_EQ(call.blend, BlendMode::Additive);
    sprite->setShaderName("");
    EXPECT_EQ(sprite->getShaderName(), "PositionTextureColor");
}

TEST_F(SpriteTest, BoundingBoxAndHitTestCoverTheImage) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(100, 100);
    // The anchor is the centre, so the box starts at 100 - 10 = 90 and 100 - 5 = 95. The points
    // tested next lie one unit inside the lower left corner and one unit outside the left edge.
    EXPECT_EQ(sprite->getBoundingBox(), Rect(90, 95, 20, 10));
    EXPECT_TRUE(sprite->hitTest(Vec2(91, 96)));
    EXPECT_FALSE(sprite->hitTest(Vec2(89, 100)));
}

TEST_F(SpriteTest, SetTextureFromFileShowsTheWholeImage) {
    writePng("portrait.png", 6, 8);
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 2, 2));
    // The old 2 x 2 rectangle must be dropped with the old texture; otherwise only a corner of the
    // new image would show.
    sprite->setTexture("portrait.png");
    EXPECT_EQ(sprite->getContentSize(), Size(6, 8));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 6, 8));
    ScopedLogCapture log;
    sprite->setTexture("missing.png");  // reported; the sprite keeps its image
    EXPECT_EQ(log.assertionCount(), 1u);
    EXPECT_EQ(sprite->getContentSize(), Size(6, 8));
}

TEST_F(SpriteTest, BadSourcesAreReportedAndGiveNoSprite) {
    ScopedLogCapture log;
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing frame"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    // One report from each of the three factories.
    EXPECT_EQ(log.assertionCount(), 3u);
}

TEST_F(SpriteTest, EmptySpriteDrawsNothing) {
    Sprite* sprite = Sprite::create();
    renderer.clear();
    // Visited directly, since `drawOnce` would fail when no draw is recorded.
    sprite->visit(renderer, AffineTransform::identity(), 255);
    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(SpriteTest, BatchDrawsItsSpritesInOneCommand) {
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 4);
    Sprite* back = Sprite::createWithTexture(texture, Rect(0, 0, 4, 4));
    Sprite* front = Sprite::createWithTexture(texture, Rect(4, 0, 4, 4));
    front->setPosition(10, 0);
    // Added front first, so the order of drawing has to come from the z values and not from the
    // order of adding.
    batch->addChild(front, 1);
    batch->addChild(back, 0);
    auto call = drawOnce(batch);
    EXPECT_EQ(call.texture, texture.get());
    ASSERT_EQ(call.vertices.size(), 8u);
    EXPECT_EQ(call.indices.size(), 12u);
    // Each sprite adds 4 vertices and 6 indices. Index 6 opens the second sprite's quad and must
    // be shifted by 4, or it would draw the first sprite's corners again.
    EXPECT_EQ(call.indices[6], 4);
    EXPECT_EQ(call.vertices[0].position, Vec2(-2, -2));  // `back` first: lower z
    // A 4 x 4 sprite centred at (10, 0) starts at (8, -2).
    EXPECT_EQ(call.vertices[4].position, Vec2(8, -2));
}

TEST_F(SpriteTest, BatchRejectsForeignChildren) {
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
    RefPtr<Texture2D> other = Texture2D::createWithRGBA(testing::solidPixels(2, 2, {}), 2, 2);
    ScopedLogCapture log;
    // A batch draws with a single texture, so it turns away a sprite that uses another one, and
    // also a plain node that has no quad to add.
    batch->addChild(Sprite::createWithTexture(other));
    batch->addChild(Node::create());
    EXPECT_EQ(log.assertionCount(), 2u);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
}

TEST_F(SpriteTest, RawTexturesCheckTheirPixelCount) {
    ScopedLogCapture log;
    // A 2 x 2 RGBA image needs 2 * 2 * 4 = 16 bytes, and 7 are given.
    EXPECT_EQ(Texture2D::createWithRGBA(std::vector<uint8_t>(7), 2, 2), nullptr);
    // Zero bytes do match a 0 x 0 image, so an empty size has to be refused separately from the
    // byte count.
    EXPECT_EQ(Texture2D::createWithRGBA({}, 0, 0), nullptr);
    EXPECT_EQ(log.assertionCount(), 2u);
}

}  // namespace
}  // namespace engine
