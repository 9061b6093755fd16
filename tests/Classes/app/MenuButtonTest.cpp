#include <gtest/gtest.h>

#include <functional>

#include "Classes/battle/BattleTestSupport.h"
#include "app/MenuButton.h"
#include "base/Log.h"
#include "media/Label.h"
#include "media/ScrollView.h"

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

// Two taps a given time apart: closer than 0.3 s of running time give one call.
TEST_F(MenuButtonTest, TapsApartByTheIntervalTable) {
    struct Case {
        float apart;
        int clicks;
    };
    for (const Case c : {Case{0.25f, 1}, Case{0.35f, 2}}) {
        clicks = 0;
        seconds(1);
        tap({200, 200});
        seconds(c.apart);
        tap({200, 200});
        EXPECT_EQ(clicks, c.clicks) << c.apart << " s apart";
    }
}

// Pressed in the middle, released beside the right edge (x 250) plus the 8-point margin.
TEST_F(MenuButtonTest, ReleaseJustInsideOrOutsideTheMargin) {
    struct Case {
        float x;
        int clicks;
    };
    for (const Case c : {Case{257.9f, 1}, Case{258.1f, 0}}) {
        clicks = 0;
        seconds(0.5f);
        frames(1);
        ASSERT_TRUE(input().dispatchTouchBegan({200, 200}));
        input().dispatchTouchEnded({c.x, 200});
        EXPECT_EQ(clicks, c.clicks) << "released at x " << c.x;
    }
}

// None of these touches reaches the callback, and each leaves the content at full size.
TEST_F(MenuButtonTest, CancelDisabledHiddenOrDraggedGiveNoCall) {
    engine::Node* content = engine::Node::create();
    content->setContentSize({100, 40});
    button->addChild(content);
    button->onAssignLayoutMember(MenuButton::CONTENT_MEMBER, content);

    // A scroll view over the whole scene holding the button's parent.
    engine::ScrollView* view = engine::ScrollView::create({1024, 768});
    view->setContainerSize({1024, 768});
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    view->addChild(parent);
    parent->release();
    scene->addChild(view);

    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> finish;  // ends the touch
        std::function<void()> after;
    };
    engine::Touch drag(7, {200, 200});
    const Case cases[] = {
        {"cancelled", [] {},
         [this] {
             input().dispatchTouchCancelled({200, 200});
         },
         [] {}},
        {"disabled", [this] { button->setEnabled(false); },
         [this] {
             input().dispatchTouchEnded({200, 200});
         },
         [this] { button->setEnabled(true); }},
        {"hidden parent", [this] { parent->setVisible(false); },
         [this] {
             input().dispatchTouchEnded({200, 200});
         },
         [this] { parent->setVisible(true); }},
        {"dragged by the scroll view", [] {},
         [&] {
             view->onTouchBegan(&drag, nullptr);
             drag.moveTo({200, 230});
             view->onTouchMoved(&drag, nullptr);
             ASSERT_TRUE(view->isDragging());
             input().dispatchTouchEnded({200, 200});
             view->onTouchEnded(&drag, nullptr);
         },
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seconds(0.5f);
        c.before();
        frames(1);
        input().dispatchTouchBegan({200, 200});
        c.finish();
        c.after();
        seconds(0.3f);
        EXPECT_EQ(clicks, 0);
        EXPECT_FLOAT_EQ(content->getScale(), 1.0f);
        // An ordinary tap afterwards still clicks.
        seconds(0.5f);
        EXPECT_TRUE(tap({200, 200}));
        EXPECT_EQ(clicks, 1);
        clicks = 0;
    }
}

// A callback that pops the scene the button is on frees the scene, the button and its listener
// while the touch is being handled; the button holds itself until the callback returns.
TEST_F(MenuButtonTest, CallbackPoppingItsSceneIsSafe) {
    engine::Scene* top = engine::Scene::create();
    MenuButton* popper = MenuButton::create();
    popper->setContentSize({100, 40});
    popper->setPosition({500, 500});
    popper->setCallback([this] {
        director().popScene();
        ++clicks;
    });
    top->addChild(popper);
    director().pushScene(top);
    seconds(1);
    EXPECT_TRUE(tap({550, 520}));
    frames(2);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(director().getRunningScene(), scene);
    EXPECT_FALSE(tap({550, 520}));
}

}  // namespace
