/*
 * Checks a display that writes a changing number into a label. The display is built as in the
 * game: the layout reader creates it from a dictionary, hands it the child label as a member and
 * passes on the formatter's name. Values then reach the label either directly through updateValue
 * or over time through startTween, which needs the director to step frames. Formatting for timers
 * is also tested by itself with a table of values.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/TweenDisplayNode.h"
#include "base/Log.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Displays with a label in the game's bitmap font, stepped by the director.
class TweenDisplayNodeTest : public ::testing::Test {
protected:
    // The paths are saved before they are replaced, and the director starts clean so that no scene
    // from another test is stepped along.
    void SetUp() override {
        savedSearchPaths_ = files().getSearchPaths();
        files().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
        engine::Director::getInstance().reset();
    }
    void TearDown() override {
        engine::Director::getInstance().reset();
        files().setSearchPaths(savedSearchPaths_);
    }
    static engine::FileUtils& files() { return engine::FileUtils::getInstance(); }
    // The cast is unchecked: call this when the display's label is known to be a Label.
    static std::string textOf(const TweenDisplayNode& display) {
        return static_cast<engine::Label*>(display.getLabel())->getString();
    }
    // A display read from a layout, in a running scene.
    TweenDisplayNode* readDisplay(const VariantMap& properties) {
        engine::NodeClassLibrary library;
        library.registerClass<TweenDisplayNode>(TweenDisplayNode::LAYOUT_CLASS_NAME);
        // "Member" is what connects this child to the display: the reader offers the node to its
        // owner under that name.
        VariantMap label{
            {"Kind", "Label"}, {"Font", "Fonts/MinionBM.fnt"}, {"Text", "-"}, {"Member", "Label"}};
        VariantMap root{{"Class", "TweenDisplay"}, {"Children", VariantList{label}}};
        // The key is left out when there are no properties, so the default formatter is tested as
        // a layout without custom properties would get it.
        if (!properties.empty()) root["CustomProperties"] = properties;
        engine::LayoutReader reader(library);
        auto* display =
            dynamic_cast<TweenDisplayNode*>(reader.readFromDictionary({{"Root", root}}, "TweenDisplay"));
        // Null when the reader fails or builds another class; the tests assert on it before using
        // the display.
        if (!display) return nullptr;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(display);
        // The display must be in the running scene, or mainLoop would not advance its tween.
        engine::Director::getInstance().runWithScene(scene);
        return display;
    }
    std::vector<std::string> savedSearchPaths_;
};

// The name becomes part of the test's name, where a dot or a minus sign is not allowed, hence
// "9_5" for 9.5.
struct FormatCase {
    const char* name;
    float value;
    const char* text;
};

class TimerFormatTest : public ::testing::TestWithParam<FormatCase> {};

}  // namespace

TEST_P(TimerFormatTest, MinutesAndSecondsOrTenthsUnderAMinute) {
    EXPECT_EQ(TweenDisplayNode::formatTimer(GetParam().value), GetParam().text);
}

// The choice between the two forms comes before rounding: 59.96 is under a minute and so gives
// "60.0", while 119.6 is rounded to 120 and gives "02:00". Negative values count as zero, also
// beyond a minute.
INSTANTIATE_TEST_SUITE_P(Values, TimerFormatTest,
                         ::testing::Values(FormatCase{"75", 75, "01:15"}, FormatCase{"9_5", 9.5f, "9.5"},
                                           // Seconds are rounded before minutes are split off: never "01:60".
                                           FormatCase{"119_6", 119.6f, "02:00"},
                                           FormatCase{"0_04", 0.04f, "0.0"},
                                           FormatCase{"59_96", 59.96f, "60.0"}, FormatCase{"61", 61, "01:01"},
                                           FormatCase{"600", 600, "10:00"}, FormatCase{"Negative", -3, "0.0"},
                                           FormatCase{"NegativeMinutes", -75, "0.0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenDisplayNodeTest, LayoutPicksTheFormatterAndTheLabel) {
    TweenDisplayNode* timer = readDisplay({{"Formatter", "Timer"}});
    ASSERT_TRUE(timer);
    ASSERT_TRUE(dynamic_cast<engine::Label*>(timer->getLabel()));
    timer->updateValue(75);
    EXPECT_EQ(textOf(*timer), "01:15");

    TweenDisplayNode* plain = readDisplay({});  // "Float" is the default
    ASSERT_TRUE(plain);
    plain->updateValue(2.5f);
    EXPECT_EQ(textOf(*plain), engine::Variant(2.5f).asString());
}

TEST_F(TweenDisplayNodeTest, TweenCountsDownOverItsDuration) {
    TweenDisplayNode* display = readDisplay({{"Formatter", "Timer"}});
    ASSERT_TRUE(display);
    // From 90 to 0 in 90 seconds, so the value falls by one for each second stepped.
    display->startTween(90, 0, 90);
    auto& director = engine::Director::getInstance();
    // A frame of no length gets the tween started, so that the 30 seconds after it count in full:
    // 90 - 30 = 60, shown as "01:00".
    director.mainLoop(0);
    for (int i = 0; i < 30; ++i) director.mainLoop(1);
    EXPECT_EQ(textOf(*display), "01:00");
    // 85 seconds in all, 5 left, now in the form with tenths.
    for (int i = 0; i < 55; ++i) director.mainLoop(1);
    EXPECT_EQ(textOf(*display), "5.0");
    // Steps to 95 seconds, past the end: the value stops at 0 and the action is gone.
    for (int i = 0; i < 10; ++i) director.mainLoop(1);
    EXPECT_EQ(textOf(*display), "0.0");
    EXPECT_EQ(display->getNumberOfRunningActions(), 0u);

    // A new tween replaces the running one instead of fighting it.
    display->startTween(10, 0, 10);
    // Started before any frame has run. One action may remain, and after a second it shows 50 - 1
    // = 49; the replaced tween would have shown 9.
    display->startTween(50, 0, 50);
    director.mainLoop(0);
    director.mainLoop(1);
    EXPECT_EQ(display->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(textOf(*display), "49.0");
}

TEST_F(TweenDisplayNodeTest, UnknownFormatterOrMemberOfWrongKindIsReported) {
    engine::ScopedLogCapture log;
    TweenDisplayNode* display = readDisplay({{"Formatter", "Clock"}});
    ASSERT_TRUE(display);
    EXPECT_TRUE(log.contains("unknown tween display formatter \"Clock\""));
    RefPtr<engine::Node> notALabel = engine::Node::create();
    // True although the node is of the wrong kind: the name is known, so the member counts as
    // handled and the mistake goes to the log.
    EXPECT_TRUE(display->onAssignLayoutMember("Label", notALabel));
    display->updateValue(3);  // nothing to write into, nothing breaks
    // The capture was opened before the layout was read, so the count covers both mistakes, the
    // formatter and the member.
    EXPECT_EQ(log.assertionCount(), 2u);
}
