/*
 * Poses a small two-bone skeleton and compares the results with values worked out by hand,
 * covering key interpolation, mixing, time scales, track layering, skins, bounds and drawing. Each
 * test creates its own SkeletonAnimation from twoBoneData(), changes it, usually steps it with
 * update(), and reads back bones, slots, the bounding box or the drawn vertices. Checks on
 * getWorldX(), getWorldY() and getWorldRotation() cover the parent chain as well, while checks on
 * a bone's rotation field look at its local angle alone.
 */
#include <gtest/gtest.h>

#include "Engine/skeleton/SkeletonTestData.h"
#include "base/Log.h"
#include "render/Renderer.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/TestNames.h"

using namespace engine;
using skeleton_test::twoBoneData;

namespace {

// One sample of an animation played once on track 0. armWorld is where the arm's origin should be
// at that time, and rootRotation is in degrees.
struct KeyframeCase {
    const char* animation;
    float time;
    Vec2 armWorld;
    float rootRotation;
};

class SkeletonKeyframeTest : public ::testing::TestWithParam<KeyframeCase> {};

TEST_P(SkeletonKeyframeTest, ArmWorldPositionFollowsRotateAndTranslateKeys) {
    const KeyframeCase& c = GetParam();
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    ASSERT_NE(node, nullptr);
    node->setAnimation(0, c.animation, false);
    // A single step from zero, so the track time equals the case's time.
    node->update(c.time);
    Bone* arm = node->findBone("arm");
    ASSERT_NE(arm, nullptr);
    // The arm's translate key adds to its setup x of 10 before the root turns it. At 0.5 s that is
    // 10 + 5 = 15 along 45°, so both coordinates are 15 × 0.7071 = 10.6066; at 1 s it is 20 along
    // 90°, which gives (0, 20).
    EXPECT_NEAR(arm->getWorldX(), c.armWorld.x, 1e-3);
    EXPECT_NEAR(arm->getWorldY(), c.armWorld.y, 1e-3);
    EXPECT_NEAR(node->findBone("root")->getWorldRotation(), c.rootRotation, 1e-3);
}

// Linear at 0.5 s: root turned 45°, arm moved to x 15 along it. Stepped holds the first key.
INSTANTIATE_TEST_SUITE_P(LinearAndStepped, SkeletonKeyframeTest,
                         ::testing::Values(KeyframeCase{"SwingLinear", 0, {10, 0}, 0},
                                           KeyframeCase{"SwingLinear", 0.5f, {10.6066f, 10.6066f}, 45},
                                           KeyframeCase{"SwingLinear", 1, {0, 20}, 90},
                                           KeyframeCase{"SwingStepped", 0.5f, {10, 0}, 0},
                                           KeyframeCase{"SwingStepped", 0.99f, {10, 0}, 0}),
                         [](const auto& info) {
                             // gtest needs unique names made of letters, digits and underscores.
                             // The same animation is sampled at several times, so the time has to
                             // be part of the name.
                             return std::string(info.param.animation) + "At" +
                                    testsupport::testNameOf(info.param.time);
                         });

TEST(SkeletonMixTest, MixingBlendsOverItsDuration) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    node->setMix("Zero", "Ninety", 0.3f);
    node->setAnimation(0, "Zero", true);
    // Lets Zero play before it is replaced, so the mix starts from a running animation.
    node->update(0.1f);
    node->setAnimation(0, "Ninety", true);
    // 0.15 s into a 0.3 s mix is a weight of one half: 0 + (90 - 0) × 0.5 = 45. Both animations
    // hold a constant angle, so only the weight can change the result.
    node->update(0.15f);
    EXPECT_NEAR(node->findBone("root")->rotation, 45, 1e-3);
    node->update(0.15f);
    EXPECT_NEAR(node->findBone("root")->rotation, 90, 1e-3);
    // Once the full 0.3 s have passed, the entry must let go of the one it was mixing from.
    EXPECT_EQ(node->getCurrent(0)->getMixingFrom(), nullptr);
}

TEST(SkeletonMixTest, PairsWithoutAMixUseTheDefault) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    node->setAnimation(0, "Zero", true);
    node->setAnimation(0, "Ninety", true);
    node->update(0.1f);
    EXPECT_NEAR(node->findBone("root")->rotation, 90, 1e-3) << "no default mix: cut";
    // Applies to the animation set after it: 0.1 s of a 0.2 s mix brings the root half way from 90
    // back to 0.
    node->setDefaultMix(0.2f);
    node->setAnimation(0, "Zero", true);
    node->update(0.1f);
    EXPECT_NEAR(node->findBone("root")->rotation, 45, 1e-3);
}

TEST(SkeletonTimeScaleTest, NegativeEntryTimeScalePlaysBackwards) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    TrackEntry* entry = node->setAnimation(0, "Walk", true);
    entry->setTimeScale(-1);
    // Walk turns the root 100° in one second and loops. Played backwards, -0.25 s wraps to 0.75 s
    // and gives 75°; the next step reaches -0.75 s, which wraps to 0.25 s and gives 25°.
    node->update(0.25f);
    EXPECT_NEAR(node->findBone("root")->rotation, 75, 1e-3);
    node->update(0.5f);
    EXPECT_NEAR(node->findBone("root")->rotation, 25, 1e-3);
}

TEST(SkeletonTimeScaleTest, StateTimeScaleMultipliesEveryTrack) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    node->setTimeScale(2);
    // The two scales multiply: 0.3 s × 2 × 0.5 is 0.3 s of Walk, or 30°.
    node->setAnimation(0, "Walk", true)->setTimeScale(0.5f);
    node->update(0.3f);
    EXPECT_NEAR(node->findBone("root")->rotation, 30, 1e-3);
}

TEST(SkeletonLayerTest, HigherTrackOverridesLowerForTheBonesItKeys) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    node->setAnimation(0, "SwingLinear", false);
    // Track 1 stays empty, so a gap between tracks must be harmless. Reload keys only the arm's
    // rotation, which leaves the root to track 0.
    node->setAnimation(2, "Reload", true);
    node->update(0.5f);
    EXPECT_NEAR(node->findBone("root")->rotation, 45, 1e-3);
    EXPECT_NEAR(node->findBone("arm")->rotation, -30, 1e-3);
}

TEST(SkeletonHookTest, HookRotationAppliesBeforeWorldTransformsAndDoesNotAccumulate) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    int calls = 0;
    // The hook adds to the rotation instead of setting it, so any angle left over from the
    // previous frame would show.
    node->setPostAnimationApplyHook([&](Skeleton& skeleton) {
        ++calls;
        skeleton.findBone("root")->rotation += 90;
    });
    for (int frame = 0; frame < 3; ++frame) {
        node->update(0.016f);
        // With the root at 90° the arm's x of 10 points straight up. If the turn accumulated, the
        // second frame would have the root at 180° and the arm at (-10, 0).
        EXPECT_NEAR(node->findBone("arm")->getWorldX(), 0, 1e-3);
        EXPECT_NEAR(node->findBone("arm")->getWorldY(), 10, 1e-3);
    }
    EXPECT_EQ(calls, 3);
}

TEST(SkeletonSkinTest, SetAttachmentFindsNamesInTheSkinsAndRejectsUnknownOnes) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    EXPECT_TRUE(node->setAttachment("weapon", "weapon/Axe"));
    EXPECT_EQ(node->findSlot("weapon")->getAttachment()->getName(), "weapon/Axe");
    EXPECT_FALSE(node->setAttachment("weapon", "weapon/Bow"));
    EXPECT_EQ(node->findSlot("weapon")->getAttachment()->getName(), "weapon/Axe") << "failure keeps it";
    // The attachment exists but the slot does not, and that must fail too.
    EXPECT_FALSE(node->setAttachment("shield", "weapon/Axe"));
    EXPECT_TRUE(node->setAttachment("weapon", ""));
    EXPECT_EQ(node->findSlot("weapon")->getAttachment(), nullptr);
}

TEST(SkeletonSkinTest, SetSkinResetsSlotsToSetupPoseWithTheSkinsAttachments) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    EXPECT_EQ(node->getSkinNames(), (std::vector<std::string>{"default", "Red"}));
    node->setAttachment("weapon", "weapon/Axe");
    // The axe was put on first so that the reset is visible: Red has no weapon of its own, so the
    // slot goes back to its setup sword, found in the default skin.
    ASSERT_TRUE(node->setSkin("Red"));
    const auto* body = static_cast<const RegionAttachment*>(node->findSlot("body")->getAttachment());
    EXPECT_FLOAT_EQ(body->width, 24);
    EXPECT_EQ(node->findSlot("weapon")->getAttachment()->getName(), "weapon/Sword");
    // Opened after the successful setSkin(), so the count covers the unknown skin alone.
    ScopedLogCapture log;
    EXPECT_FALSE(node->setSkin("Blue"));
    EXPECT_EQ(log.assertionCount(), 1u);
}

TEST(SkeletonBoundsTest, BoundingBoxCoversVisibleAttachmentsInParentSpace) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    // body: 20 × 40 centred on the root; sword: 10 × 2 centred at x 15.
    EXPECT_EQ(node->getBoundingBox(), Rect(-10, -20, 30, 40));
    node->setPosition(100, 50);
    node->setScale(2);
    // Scale comes first, then position: x is 100 - 10 × 2 = 80, y is 50 - 20 × 2 = 10, and the
    // size doubles to 60 × 80.
    EXPECT_EQ(node->getBoundingBox(), Rect(80, 10, 60, 80));
    node->setAttachment("body", "");
    // Only the sword is left. It spans x 10 to 20 and y -1 to 1, which becomes 120 to 140 and 48
    // to 52.
    EXPECT_EQ(node->getBoundingBox(), Rect(120, 48, 20, 4));
}

TEST(SkeletonBoundsTest, AttachmentKeysHideSlots) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    node->setAnimation(1, "Hide", false);
    // The key sits at time 0, so the smallest step is enough to apply it. Without the sword the
    // box shrinks to the body.
    node->update(0.01f);
    EXPECT_EQ(node->findSlot("weapon")->getAttachment(), nullptr);
    EXPECT_EQ(node->getBoundingBox(), Rect(-10, -20, 20, 40));
}

TEST(SkeletonLoadScaleTest, ScaleMultipliesLengthsButNotAngles) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData(0.25f));
    EXPECT_NEAR(node->findBone("arm")->getWorldX(), 2.5f, 1e-4);
    // The unscaled box is 30 × 40, and a quarter of that is 7.5 × 10.
    EXPECT_EQ(node->getBoundingBox().size, Size(7.5f, 10));
    node->setAnimation(0, "SwingLinear", false);
    node->update(1);
    // The setup x of 10 and the key's 10 make 20, scaled to 5. The root still turns the full 90°,
    // so the length ends up on y.
    EXPECT_NEAR(node->findBone("arm")->getWorldY(), 5, 1e-4) << "translate keys are scaled too";
}

// Keeps a copy of the vertices of the latest command. A further command replaces them, so the test
// first makes sure that there was just one.
class RecordingRenderer : public NullRenderer {
public:
    void drawTriangles(const TrianglesCommand& command) override {
        // The base class keeps the command and triangle counts that the test reads.
        NullRenderer::drawTriangles(command);
        vertices.assign(command.vertices, command.vertices + command.vertexCount);
    }
    std::vector<Vertex> vertices;
};

TEST(SkeletonDrawTest, DrawsOneQuadPerVisibleRegionTintedByNodeColourAndOpacity) {
    SkeletonAnimation* node = SkeletonAnimation::create(twoBoneData());
    node->setColor(Color3B{255, 0, 0});
    node->setOpacity(128);
    RecordingRenderer renderer;
    // Body and sword are two quads, so 4 triangles and 8 vertices. The body's slot comes first,
    // and its corner (-10, -20) moves by the parent transform's 100 to (90, -20).
    node->draw(renderer, AffineTransform::translation(100, 0));
    EXPECT_EQ(renderer.commands, 1u) << "same texture and blend: one batch";
    EXPECT_EQ(renderer.triangles, 4u);
    ASSERT_EQ(renderer.vertices.size(), 8u);
    EXPECT_EQ(renderer.vertices[0].position, Vec2(90, -20));
    // Opacity goes into alpha alone; red stays at 255 and is not multiplied by it.
    EXPECT_EQ(renderer.vertices[0].color, Color4B(255, 0, 0, 128));
}

}  // namespace
