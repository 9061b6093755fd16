/*
 * Checks when a layout button fires its selector and how it takes touches from listeners behind
 * it. The fixture reads a screen from an inline layout, finds the button through the screen's
 * member table and shows the screen. Tests then send whole touches through the singleton
 * dispatcher and look at the calls the screen recorded.
 */
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "layout/LayoutButton.h"
#include "media/Label.h"

namespace layouttest {
namespace {

using engine::LayoutButton;
using engine::Vec2;

// A screen with one 100 x 40 button centred at (200, 100) whose selector "heal" the root resolves.
class LayoutButtonTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        const char* xml = R"(<plist version="1.0"><dict><key>Root</key><dict>
            <key>Class</key><string>Screen</string>
            <key>Children</key><array>
              <dict><key>Kind</key><string>Button</string><key>Member</key><string>Title</string>
                    <key>Selector</key><string>heal</string>
                    <key>ContentSize</key><string>{100, 40}</string><key>Position</key><string>{200, 100}</string>
                    <key>Title</key><string>Go</string><key>TitleFont</key><string>Fonts/MinionBM.fnt</string></dict>
            </array></dict></dict></plist>)";
        root = dynamic_cast<Screen*>(reader.readFromString(xml, "inline"));
        // A fatal failure here ends the setup, and the test body is then not run with null
        // pointers.
        ASSERT_NE(root, nullptr);
        // Looks up the Member entry, which happens to be "Title" as well; the caption under the
        // key Title is "Go".
        button = dynamic_cast<LayoutButton*>(root->member("Title"));
        ASSERT_NE(button, nullptr);
        show(root);
    }
    // Sends a complete touch, so no active touch is left over for the next case.
    void tap(Vec2 from, Vec2 to) {
        auto& dispatcher = engine::EventDispatcher::getInstance();
        dispatcher.dispatchTouchBegan(from);
        dispatcher.dispatchTouchMoved(to);
        dispatcher.dispatchTouchEnded(to);
    }
    Screen* root = nullptr;
    LayoutButton* button = nullptr;
};

TEST_F(LayoutButtonTest, AReleaseInsideCallsTheSelectorWithTheButton) {
    ASSERT_NE(button->getTitleLabel(), nullptr);
    EXPECT_EQ(button->getTitleLabel()->getString(), "Go");
    // The button covers x 150 to 250 and y 80 to 120, so the release at (210, 105) has moved but
    // is still inside.
    tap(Vec2(200, 100), Vec2(210, 105));
    ASSERT_EQ(root->calls.size(), 1u);
    EXPECT_EQ(root->calls[0].first, "heal");
    EXPECT_EQ(root->calls[0].second, button);
}

TEST_F(LayoutButtonTest, TouchesThatDoNotBothStartAndEndOnAnEnabledShownButtonDoNothing) {
    struct Case {
        const char* what;
        Vec2 from, to;
        bool enabled, visible;
    };
    // In the first case x 400 is past the right edge at 250; in the second (10, 10) is outside, so
    // the button never claims the touch.
    for (const Case& c : {Case{"released outside", {200, 100}, {400, 100}, true, true},
                          Case{"began outside", {10, 10}, {200, 100}, true, true},
                          Case{"disabled", {200, 100}, {200, 100}, false, true},
                          Case{"hidden parent", {200, 100}, {200, 100}, true, false}}) {
        // Both flags are set for each case, so none inherits a state from the one before.
        button->setEnabled(c.enabled);
        // Hides the parent and not the button, whose own flag stays as it was.
        root->setVisible(c.visible);
        tap(c.from, c.to);
        EXPECT_TRUE(root->calls.empty()) << c.what;
        EXPECT_FALSE(button->isHighlighted()) << c.what;
    }
}

TEST_F(LayoutButtonTest, AClaimedTouchIsSwallowed) {
    auto* behind = engine::EventListenerTouchOneByOne::create();
    int reached = 0;
    behind->onTouchBegan = [&](engine::Touch*, engine::Event&) { return ++reached, true; };
    // A positive fixed priority comes after the scene graph, so this listener is asked once the
    // button has had its chance.
    engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(behind, 10);
    tap(Vec2(200, 100), Vec2(200, 100));
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(root->calls.size(), 1u);
    // This touch misses the button and must get through, which shows that the zero above came from
    // swallowing and not from a listener that cannot be reached.
    tap(Vec2(5, 5), Vec2(5, 5));
    EXPECT_EQ(reached, 1);
}

}  // namespace
}  // namespace layouttest
