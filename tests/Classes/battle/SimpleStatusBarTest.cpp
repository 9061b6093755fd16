#include <gtest/gtest.h>

#include "BattleTestSupport.h"
#include "battle/SimpleStatusBar.h"
#include "entity/NodeLinkComponent.h"
#include "units/HealthComponent.h"

using namespace ww;

namespace {

// A 100-health unit in the scene with its bar beside it.
class SimpleStatusBarTest : public battletest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        unit = engine::Node::create();
        unit->setContentSize({40, 80});
        unit->setPosition({500, 300});
        unit->addComponent(NodeLinkComponent::create());
        health = HealthComponent::create(100);
        unit->addComponent(health);
        scene->addChild(unit, 3);
        bar = SimpleStatusBar::createAndLinkWithTarget(unit);
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar, bar->getLocalZOrder());
        frames(1);
    }
    engine::Node* unit = nullptr;
    HealthComponent* health = nullptr;
    engine::RefPtr<SimpleStatusBar> bar;
};

TEST_F(SimpleStatusBarTest, ScaleFollowsTheClampedShareAboveTheUnit) {
    EXPECT_EQ(bar->getLocalZOrder(), 4);
    unit->setPosition({520, 310});
    frames(1);
    EXPECT_EQ(bar->getPosition(), (engine::Vec2{520, 390}));
    struct Case {
        float health, share;
    };
    for (const Case& c : {Case{50, 0.5f}, {100, 1}, {25, 0.25f}}) {
        health->setHealth(c.health);
        EXPECT_FLOAT_EQ(bar->getHealthNode()->getScaleX(), bar->getFullScale() * c.share) << c.health;
    }
    bar->onHealthChanged(health, 25, 250);  // a notice above the maximum
    EXPECT_FLOAT_EQ(bar->getHealthNode()->getScaleX(), bar->getFullScale());
}

// The bar used to free itself inside the health notice; now it goes once the notice is over.
TEST_F(SimpleStatusBarTest, GoesAfterTheDeathNotice) {
    health->setHealth(-3);
    EXPECT_EQ(bar->getParent(), scene);  // still there while the notice runs
    EXPECT_FALSE(health->contains(bar.get()));
    frames(2);
    EXPECT_EQ(bar->getParent(), nullptr);
}

// A unit that leaves the field alive used to keep its bar for ever.
TEST_F(SimpleStatusBarTest, GoesWithAUnitThatLeavesAlive) {
    engine::RefPtr<engine::Node> kept(unit);
    unit->removeFromParent();
    frames(2);
    EXPECT_EQ(bar->getParent(), nullptr);
    EXPECT_FALSE(health->contains(bar.get()));
}

}  // namespace
