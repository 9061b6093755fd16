#include <gtest/gtest.h>

#include <functional>

#include "Classes/battle/BattleTestSupport.h"
#include "actions/Actions.h"
#include "app/BMLabel.h"

using namespace ww;

namespace {

constexpr float CONTENT_SCALE = 1.5f;

// A label in the running scene at the xlarge content scale.
class BMLabelTest : public battletest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        savedScale_ = director().getContentScaleFactor();
        director().setContentScaleFactor(CONTENT_SCALE);
        label = BMLabel::create("Fonts/MinionBM_White.fnt", "Wall");
        ASSERT_NE(label, nullptr);
        scene->addChild(label);
    }
    void TearDown() override {
        director().setContentScaleFactor(savedScale_);
        SceneFixture::TearDown();
    }
    // The scales the label is drawn with.
    float drawnX() const { return label->Label::getNodeToParentTransform().a; }
    float drawnY() const { return label->Label::getNodeToParentTransform().d; }
    BMLabel* label = nullptr;
    float savedScale_ = 1;
};

// Every setter takes design units: drawn at 1.5 x the value, read back as the value.
TEST_F(BMLabelTest, EverySetterDrawsTimesTheContentScaleAndReadsWhatWasSet) {
    struct Case {
        const char* name;
        std::function<void(BMLabel*)> set;
        float x, y;  // design scales read back
    };
    const Case cases[] = {
        {"uniform", [](BMLabel* l) { l->setScale(2); }, 2, 2},
        {"x", [](BMLabel* l) { l->setScaleX(2); }, 2, 1},
        {"y", [](BMLabel* l) { l->setScaleY(2); }, 1, 2},
        {"x and y", [](BMLabel* l) { l->setScale(2, 0.5f); }, 2, 0.5f},
        {"through a plain node", [](BMLabel* l) { static_cast<engine::Node*>(l)->setScale(2); }, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label->setScale(1);
        c.set(label);
        EXPECT_FLOAT_EQ(label->getScaleX(), c.x);
        EXPECT_FLOAT_EQ(static_cast<engine::Node*>(label)->getScaleY(), c.y);
        EXPECT_NEAR(drawnX(), c.x * CONTENT_SCALE, 1e-5f);
        EXPECT_NEAR(drawnY(), c.y * CONTENT_SCALE, 1e-5f);
    }
    label->setScaleZ(2);
    EXPECT_FLOAT_EQ(label->getScaleZ(), 2);
}

// Actions read the scale and set it again: a pulse that ends where it began leaves it there.
TEST_F(BMLabelTest, ScaleActionsKeepTheFactorOnce) {
    label->setScale(1);
    label->runAction(
        engine::Sequence::create(engine::ScaleBy::create(0.1f, 2), engine::ScaleTo::create(0.1f, 1)));
    seconds(0.3f);
    EXPECT_FLOAT_EQ(label->getScale(), 1);
    EXPECT_NEAR(drawnX(), CONTENT_SCALE, 1e-5f);
    label->runAction(engine::ScaleBy::create(0.1f, 2));
    seconds(0.2f);
    EXPECT_NEAR(drawnX(), 2 * CONTENT_SCALE, 1e-5f);
}

TEST_F(BMLabelTest, LayoutPropertiesWrapAndCentre) {
    EXPECT_TRUE(label->onAssignLayoutCustomProperty(label, BMLabel::LINE_WIDTH_PROPERTY, 120));
    EXPECT_TRUE(label->onAssignLayoutCustomProperty(label, BMLabel::ALIGNMENT_PROPERTY, "Center"));
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 120);
    EXPECT_EQ(label->getAlignment(), engine::TextHAlignment::Center);
    EXPECT_TRUE(label->onAssignLayoutCustomProperty(label, BMLabel::ALIGNMENT_PROPERTY, "Right"));
    EXPECT_EQ(label->getAlignment(), engine::TextHAlignment::Center);  // other values change nothing
    EXPECT_FALSE(label->onAssignLayoutCustomProperty(label, "Colour", 1));
}

}  // namespace
