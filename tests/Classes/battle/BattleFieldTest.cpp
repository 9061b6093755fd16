/*
 * Checks the arithmetic that turns heights on a battlefield into its horizontal lines, and the
 * layers that clip the marks on the ground. The geometry tests build a bare field in code through
 * one helper, while the loading tests use the scene fixture because they read shipped layouts and
 * sprites. The helper sets the ground before a line is asked for, since lines are measured on the
 * ground's box. Wrong input is expected to be recorded in the log capture, which must exist before
 * the call under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BattleTestSupport.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "battle/BattleField.h"
#include "media/ClippingNode.h"
#include "media/DrawNode.h"

using namespace ww;
using engine::Vec2;

namespace {

// A battlefield over a 1024 x 600 ground whose bottom is at `groundY`.
engine::RefPtr<BattleField> fieldWithGround(float groundY = 0) {
    engine::RefPtr<BattleField> field = BattleField::create();
    engine::Node* ground = engine::Node::create();
    ground->setContentSize({1024, 600});
    ground->setPosition({0, groundY});
    field->addChild(ground);
    field->setGround(ground);
    return field;
}

TEST(BattleFieldGeometry, LinesOnAGroundSixHundredHigh) {
    engine::RefPtr<BattleField> field = fieldWithGround();
    EXPECT_FLOAT_EQ(field->getLineHeight(), 100);
    EXPECT_FLOAT_EQ(field->getLineYPosition(3), 300);
    struct Case {
        float y;
        int line;
    };
    // Each line is 600 / 6 = 100 high and a boundary belongs to the line above it: 299.9 gives 2,
    // 300 gives 3. The result is rounded down and not towards zero, so -250 gives floor(-2.5) =
    // -3. Heights off the ground are not clamped: 600 gives 6, one past the last line.
    for (const Case& c : {Case{299.9f, 2}, {300, 3}, {0, 0}, {-1, -1}, {599.9f, 5}, {600, 6}, {-250, -3}})
        EXPECT_EQ(field->getLineNumber(c.y), c.line) << c.y;
}

TEST(BattleFieldGeometry, MeasuredOnTheGroundBoxWhereverItStands) {
    engine::RefPtr<BattleField> field = fieldWithGround(40);
    EXPECT_FLOAT_EQ(field->getLineYPosition(0), 40);
    EXPECT_EQ(field->getLineNumber(139.9f), 0);
    EXPECT_EQ(field->getLineNumber(39), -1);
    // A point 63.137507 above the ground's bottom moves right by 10, from 220 to 230. The slant is
    // measured from the bottom at 40 and not from zero, and y passes through unchanged.
    EXPECT_NEAR(field->getConvertedPosition({220, 40 + 63.137507f}).x, 230, 1e-3);
    EXPECT_FLOAT_EQ(field->getConvertedPosition({220, 77}).y, 77);
    // The angle and its tangent are two separate constants, so a change to one needs the other
    // changed with it.
    EXPECT_NEAR(std::tan(BattleField::VIEW_ANGLE_IN_RADIANS), BattleField::VIEW_ANGLE_TANGENT, 1e-4);
}

TEST(BattleFieldGeometry, LinePastTheLastIsReportedAndComputed) {
    engine::RefPtr<BattleField> field = fieldWithGround();
    engine::ScopedLogCapture capture;
    EXPECT_FLOAT_EQ(field->getLineYPosition(6), 600);
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_TRUE(capture.contains("getLineYPosition"));
}

TEST(BattleFieldGeometry, LayoutPropertiesDoNotChangeTheLines) {
    engine::RefPtr<BattleField> field = fieldWithGround();
    EXPECT_FALSE(field->onAssignLayoutCustomProperty(field, "LinesCount", engine::Variant(4)));
    EXPECT_EQ(field->getLinesCount(), BattleField::LINES_COUNT);
}

using BattleFieldLoading = battletest::SceneFixture;

// Every shipped battlefield: its ground is 600 high (so every field has the same lines), and
// marks are clipped by its own stencil.
TEST_F(BattleFieldLoading, ShippedFieldsHaveTheirGroundAndClippedMarkLayers) {
    for (const char* name : {"Cave", "Forest", "Cemetery"}) {
        SCOPED_TRACE(name);
        engine::RefPtr<BattleField> field = BattleField::loadField(name);
        ASSERT_NE(field, nullptr);
        EXPECT_FLOAT_EQ(field->getGroundBox().size.height, 600);
        auto* clipper = dynamic_cast<engine::ClippingNode*>(field->getGroundEffectsBatched()->getParent());
        ASSERT_NE(clipper, nullptr);
        EXPECT_EQ(clipper->getParent(), field->getGround());
        EXPECT_EQ(clipper->getStencil(), field->getStencil());
        EXPECT_TRUE(field->getStencil()->isVisible());
        EXPECT_FLOAT_EQ(clipper->getAlphaThreshold(), 0.05f);
        EXPECT_EQ(field->getGroundEffectsCommon()->getParent(), clipper);
        EXPECT_EQ(field->getGroundEffectsCommon()->getLocalZOrder(), 1);

        // The fields of earlier rounds stay in the scene, so these lookups also show that the
        // latest `setupTags` call takes the tags over.
        scene->addChild(field);
        field->setupTags();
        EXPECT_EQ(TagManager::getInstance().getObject(BattleField::GROUND_EFFECTS_TAG),
                  field->getGroundEffectsBatched());
        EXPECT_EQ(TagManager::getInstance().getObject(BattleField::COMMON_GROUND_EFFECTS_TAG),
                  field->getGroundEffectsCommon());
    }
}

// Without a stencil in the layout the marks are clipped to the ground's rectangle.
TEST_F(BattleFieldLoading, WithoutStencilAWhiteRectangleClips) {
    engine::RefPtr<BattleField> field = fieldWithGround();
    field->setupGroundEffectsNode();
    auto* clipper = dynamic_cast<engine::ClippingNode*>(field->getGroundEffectsCommon()->getParent());
    ASSERT_NE(clipper, nullptr);
    EXPECT_NE(dynamic_cast<engine::DrawNode*>(clipper->getStencil()), nullptr);
    EXPECT_EQ(clipper->getContentSize(), (engine::Size{1024, 600}));
}

TEST_F(BattleFieldLoading, BadLayoutsGiveNoBattlefield) {
    engine::ScopedLogCapture capture;
    EXPECT_EQ(BattleField::loadField("NoSuchField"), nullptr);
    EXPECT_TRUE(capture.contains("loadField"));
    // Cleared so that the count below covers only the two member calls.
    capture.clear();
    engine::RefPtr<BattleField> field = BattleField::create();
    EXPECT_TRUE(field->onAssignLayoutMember(BattleField::GROUND_MEMBER, nullptr));
    EXPECT_FALSE(field->onAssignLayoutMember("Sky", engine::Node::create()));
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_EQ(field->getGround(), nullptr);
}

}  // namespace
