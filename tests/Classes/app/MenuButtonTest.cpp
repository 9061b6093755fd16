#include <gtest/gtest.h>

#include "Classes/battle/BattleTestSupport.h"
#include "app/MenuButton.h"
#include "base/Log.h"
#include "media/Label.h"

using namespace ww;
using engine::Vec2;

namespace {

// A 100 x 40 button at (200, 200) (anchor at its centre) with a counting callback.
class MenuButtonTest : public battletest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        parent = engine::Node::create();
        scene->addChild(parent);
        button = MenuButton::create();
        button->setContentSize({100, 40});
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition({200, 200});
        button->setCallback([this] { ++clicks; });
        parent->addChild(button);
        seconds(1);  // past the first click interval
    }
    engine::Node* parent = nullptr;
    MenuButton* button = nullptr;
    int clicks = 0;
};

TEST_F(MenuButtonTest, ClicksCloserThanTheIntervalGiveOneCall) {
    EXPECT_TRUE(tap({200, 200}));
    seconds(0.1f);
    tap({200, 200});
    EXPECT_EQ(clicks, 1);
    seconds(0.4f);
    tap({200, 200});
    EXPECT_EQ(clicks, 2);
}

// At 3 steps a frame the button's time still moves once a frame.
TEST_F(MenuButtonTest, FastForwardDoesNotShortenTheClickInterval) {
    director().setTicksPerFrame(3);
    tap({200, 200});
    seconds(0.2f);
    tap({200, 200});
    EXPECT_EQ(clicks, 1);
    director().setTicksPerFrame(1);
}

// The hit area is the bounding box (150..250 x 180..220) grown by 8 points.
TEST_F(MenuButtonTest, TouchAreaIsTheBoxGrownByEightPoints) {
    struct Case {
        Vec2 begin, end;
        bool claimed;
        int clicks;
    };
    const Case cases[] = {
        {{143, 200}, {143, 200}, true, 1},   // 7 points left of the box
        {{141, 200}, {141, 200}, false, 0},  // 9 points left
        {{200, 200}, {200, 229}, true, 0},   // ends 9 points above
        {{200, 200}, {257, 227}, true, 1},   // ends inside the margin corner
    };
    for (const Case& c : cases) {
        clicks = 0;
        seconds(0.5f);
        frames(1);
        EXPECT_EQ(input().dispatchTouchBegan(c.begin), c.claimed) << c.begin.x;
        input().dispatchTouchEnded(c.end);
        EXPECT_EQ(clicks, c.clicks) << c.begin.x << " -> " << c.end.x << "," << c.end.y;
    }
}

TEST_F(MenuButtonTest, DisabledOrHiddenByAParentIgnoresTouches) {
    button->setEnabled(false);
    EXPECT_FALSE(tap({200, 200}));
    button->setEnabled(true);
    parent->setVisible(false);
    EXPECT_FALSE(input().dispatchTouchBegan({200, 200}));
    parent->setVisible(true);
    EXPECT_TRUE(tap({200, 200}));
    EXPECT_EQ(clicks, 1);
}

// The callback may remove the button: the button stays alive until the callback returns.
TEST_F(MenuButtonTest, CallbackMayRemoveTheButton) {
    button->setCallback([this] {
        button->removeFromParent();
        ++clicks;
    });
    tap({200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(MenuButtonTest, LongTitleShrinksToItsParent) {
    engine::Label* title = engine::Label::create("Fonts/MinionBM_White.fnt", "x");
    ASSERT_NE(title, nullptr);
    engine::Node* holder = engine::Node::create();
    holder->addChild(title);
    button->onAssignLayoutMember(MenuButton::TITLE_MEMBER, title);
    button->setTitle("A long title for a button");
    const float width = title->getContentSize().width;
    holder->setContentSize({width / 2 + 10, 20});
    button->setTitle("A long title for a button");
    EXPECT_NEAR(title->getScale(), 0.5f, 1e-4f);
    holder->setContentSize({width * 3, 20});
    button->setTitle("A long title for a button");
    EXPECT_FLOAT_EQ(title->getScale(), 1.0f);

    engine::ScopedLogCapture capture;
    button->onAssignLayoutMember(MenuButton::TITLE_MEMBER, engine::Node::create());
    EXPECT_EQ(capture.assertionCount(), 1u);  // the title is shown at once
    button->setTitle("no label");
    EXPECT_EQ(capture.assertionCount(), 2u);
}

}  // namespace
