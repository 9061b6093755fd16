#include <gtest/gtest.h>

#include "BattleTestSupport.h"
#include "base/Log.h"
#include "battle/HeroStatusBar.h"

using namespace ww;

namespace {

// A status bar whose effect container is 240 x 40 at (100, 50).
class HeroStatusBarTest : public battletest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        bar = HeroStatusBar::create();
        effects = engine::Node::create();
        effects->setContentSize({240, 40});
        effects->setPosition({100, 50});
        bar->addChild(effects);
        bar->onAssignLayoutMember(HeroStatusBar::EFFECTS_MEMBER, effects);
        scene->addChild(bar);
    }
    static engine::Node* icon() {
        engine::Node* node = engine::Node::create();
        node->setContentSize({20, 20});
        return node;
    }
    HeroStatusBar* bar = nullptr;
    engine::Node* effects = nullptr;
};

// Icons are as tall as the container and line up 7 points apart; a timed one fades, goes, and
// the rest close up.
TEST_F(HeroStatusBarTest, EffectIconsLineUpAndCloseUp) {
    EXPECT_EQ(bar->getNextEffectPosition(), (engine::Vec2{100, 70}));
    engine::RefPtr<engine::Node> timed = icon();  // kept to look at after it has gone
    engine::Node* lasting = icon();
    bar->addDurationEffect(timed, 1);
    bar->addDurationEffect(lasting, -1);
    EXPECT_FLOAT_EQ(timed->getScale(), 2);
    EXPECT_EQ(timed->getPosition(), (engine::Vec2{0, 20}));
    EXPECT_EQ(lasting->getPosition(), (engine::Vec2{47, 20}));
    EXPECT_EQ(bar->getNextEffectPosition(), (engine::Vec2{100 + 94, 70}));
    seconds(1.3f);
    EXPECT_EQ(timed->getParent(), nullptr);
    EXPECT_EQ(lasting->getPosition(), (engine::Vec2{0, 20}));
    bar->clearEffects();
    EXPECT_EQ(effects->getChildrenCount(), 0u);
}

TEST_F(HeroStatusBarTest, MissingMembersAreReported) {
    engine::ScopedLogCapture capture;
    engine::RefPtr<HeroStatusBar> empty = HeroStatusBar::create();
    empty->onLayoutNodeLoaded(empty);
    EXPECT_EQ(capture.assertionCount(), 1u);
    empty->setHealth(0.5f);  // without its bars nothing happens
    empty->setPortret("Witcher");
}

}  // namespace
