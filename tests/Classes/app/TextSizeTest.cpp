/*
 * Checks the player's text size setting from its stored value to the labels drawn with it. The
 * setting is kept in the profile and turned into a factor of 1, 1.15 or 1.3. Labels with a wrap
 * width are enlarged by that factor and wrap at a width divided by it, so the block of text keeps
 * its width on screen. The size has to be set before a label is created or given its wrap width.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/app/WidgetTestSupport.h"
#include "app/BMLabel.h"
#include "app/NodeExtension.h"
#include "app/TextSize.h"
#include "media/Label.h"
#include "platform/UserDefault.h"
#include "scene/Director.h"

using namespace ww;

namespace {

class TextSizeTest : public widgettest::WidgetSceneTest {};

TEST_F(TextSizeTest, StoredValueGivesTheFactorAndAnythingElseIsNormal) {
    struct Case {
        engine::Variant stored;
        float factor;
    };
    // The last three cases are an unknown name, an empty string and a number. Each must fall back
    // to the normal factor.
    const Case cases[] = {
        {engine::Variant(std::string("Normal")), 1.0f},  {engine::Variant(std::string("Large")), 1.15f},
        {engine::Variant(std::string("Largest")), 1.3f}, {engine::Variant(std::string("Huge")), 1.0f},
        {engine::Variant(std::string("")), 1.0f},        {engine::Variant(2), 1.0f}};
    // Has to come before the loop, which stores values and never removes the setting.
    EXPECT_FLOAT_EQ(TextSize::getFactor(), 1.0f) << "nothing stored";
    for (const Case& c : cases) {
        profile().setUserSetting(TextSize::SETTING_KEY, c.stored);
        EXPECT_FLOAT_EQ(TextSize::getFactor(), c.factor) << c.stored.asString();
    }
}

TEST_F(TextSizeTest, CyclesThroughTheThreeSizesAndSurvivesARelaunch) {
    // With nothing stored the cycle starts at Normal, so the fourth step shows that it wraps round
    // after Largest.
    TextSize::Size size = TextSize::get();
    const TextSize::Size expected[] = {TextSize::Size::Large, TextSize::Size::Largest, TextSize::Size::Normal,
                                       TextSize::Size::Large};
    for (TextSize::Size next : expected) {
        size = TextSize::next(size);
        TextSize::set(size);
        // Drops the profile in memory and reads the stored settings again, so the size compared
        // below has to come from storage.
        Profile::resetForTests();
        engine::UserDefault::getInstance().reload();
        EXPECT_EQ(TextSize::get(), next) << TextSize::nameOf(next);
    }
}

// Body labels grow by the factor and wrap into the same width; a label without a wrap width
// (a title or a number) keeps its size.
TEST_F(TextSizeTest, BodyLabelsScaleAndNarrowTheirWrapWidth) {
    engine::Label* normal = NodeExtension::createDefaultLabel("Text", 300);
    TextSize::set(TextSize::Size::Largest);
    engine::Label* largest = NodeExtension::createDefaultLabel("Text", 300);
    ASSERT_TRUE(normal && largest);
    EXPECT_FLOAT_EQ(largest->getScale(), normal->getScale() * 1.3f);
    // 300 / 1.3 is about 230.8; the tolerance of 1 allows for a width cut to whole units.
    EXPECT_NEAR(largest->getMaxLineWidth(), 300 / 1.3f, 1.0f);

    BMLabel* wrapping = BMLabel::create(widgettest::FONT, "Text");
    BMLabel* title = BMLabel::create(widgettest::FONT, "Title");
    ASSERT_TRUE(wrapping && title);
    wrapping->setScale(0.5f);
    title->setScale(0.5f);
    // Giving the wrap width is what marks this label as body text. The title never gets one and so
    // stays without the factor, though Largest is still set.
    wrapping->onAssignLayoutCustomProperty(wrapping, BMLabel::LINE_WIDTH_PROPERTY, engine::Variant(650));
    const float content = engine::Director::getInstance().getContentScaleFactor();
    EXPECT_FLOAT_EQ(wrapping->getScale(), 0.5f) << "the design scale reads back unchanged";
    // The qualified call goes past BMLabel to the scale really applied, while getScale above
    // answers with the design value.
    EXPECT_FLOAT_EQ(wrapping->engine::Label::getScaleX(), 0.5f * content * 1.3f);
    // 650 / 1.3 = 500.
    EXPECT_NEAR(wrapping->getMaxLineWidth(), 500, 0.5f);
    EXPECT_FLOAT_EQ(title->engine::Label::getScaleX(), 0.5f * content);
}

}  // namespace
