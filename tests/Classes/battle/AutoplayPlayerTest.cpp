#include <gtest/gtest.h>

#include "app/GameRegistry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "BattleWorldFixture.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "app/ValueCache.h"
#include "base/Clock.h"
#include "battle/AutoplayPlayer.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "battle/RunesDialog.h"
#include "battle/Wall.h"
#include "battle/WallHealth.h"
#include "battle/WallPart.h"
#include "input/InputQueue.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "progression/EnergyHandler.h"
#include "progression/Profile.h"
#include "support/TestNames.h"
#include "units/HealthComponent.h"
#include "units/TeamComponent.h"

using engine::VariantList;
using engine::VariantMap;
using ww::AutoplayPlayer;

namespace {

using Monster = AutoplayPlayer::Monster;
constexpr float WALL_X = 280;

Monster at(float x, float y, float health = 60) {
    return {engine::Vec2(x, y), health, health};
}

struct TargetCase {
    const char* name;
    std::vector<Monster> monsters;
    int expected;
};

class AutoplayTargetTest : public ::testing::TestWithParam<TargetCase> {};

// The finger goes to the monster nearest to the wall; a much tougher one a little farther away
// comes first, a slightly tougher one far away does not.
TEST_P(AutoplayTargetTest, PicksTheNearestMonsterWeightedByThreat) {
    EXPECT_EQ(AutoplayPlayer::pickTarget(GetParam().monsters, WALL_X), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayTargetTest,
    ::testing::Values(TargetCase{"nothing to shoot", {}, -1},
                      TargetCase{"nearest of equals", {at(700, 100), at(400, 300), at(900, 200)}, 1},
                      TargetCase{"tough one a little farther", {at(420, 100, 20), at(450, 300, 2000)}, 1},
                      TargetCase{"tough one far away", {at(420, 100, 20), at(900, 300, 2000)}, 0}),
    [](const ::testing::TestParamInfo<TargetCase>& info) {
        return testsupport::testNameOf(info.param.name);
    });

TEST(AutoplayAreaTest, AreaSpellsGoWhereMostMonstersStand) {
    const std::vector<Monster> monsters{at(400, 100), at(800, 300), at(820, 320), at(790, 280), at(420, 110)};
    const engine::Vec2 point = AutoplayPlayer::densestPoint(monsters, AutoplayPlayer::CLUSTER_RADIUS);
    EXPECT_GT(point.x, 700);
    EXPECT_GT(point.y, 250);
    // A tie goes to the group nearer the wall.
    const std::vector<Monster> pairs{at(800, 300), at(810, 300), at(400, 100), at(410, 100)};
    EXPECT_FLOAT_EQ(AutoplayPlayer::densestPoint(pairs, 50).x, 400);
}

// The hero's shots leave in a narrow cone: a monster close to the wall but lines above or below the
// hero is out of reach until the hero walks level with it; far away or nearly level it is not.
TEST(AutoplayAimTest, SteepTargetsSendTheHeroAlongTheWall) {
    const engine::Vec2 hero(70, 185);
    struct Case {
        engine::Vec2 aim;
        bool outOfAim;
    } cases[] = {
        {{356, 530}, true}, {{356, 20}, true}, {{1000, 300}, false}, {{400, 200}, false}, {{75, 230}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aim.x << "," << c.aim.y);
        EXPECT_EQ(AutoplayPlayer::isOutOfAim(hero, c.aim), c.outOfAim);
    }
}

// The finger lands on the monster's body, not its feet, and higher up it where a button is drawn
// over the body (a tap there would press the button instead).
TEST(AutoplayAimTest, TheFingerGoesOnTheBodyClearOfButtons) {
    const Monster monster{engine::Vec2(870, 20), 40, 40, 100};
    EXPECT_FLOAT_EQ(AutoplayPlayer::touchPoint(monster, {}).y, 60);
    const std::vector<engine::Rect> buttons{engine::Rect(820, 0, 100, 80)};
    const engine::Vec2 clear = AutoplayPlayer::touchPoint(monster, buttons);
    EXPECT_FALSE(buttons.front().containsPoint(clear));
    EXPECT_FLOAT_EQ(clear.x, 870);
    EXPECT_LE(clear.y, 120);
    // A small monster wholly under a button (a heal button over the wall's front): beside the
    // button at the body's height, past a second button standing next to the first.
    const Monster small{engine::Vec2(320, 270), 40, 40, 20};
    const std::vector<engine::Rect> row{engine::Rect(266, 268, 64, 64), engine::Rect(330, 250, 20, 40)};
    const engine::Vec2 beside = AutoplayPlayer::touchPoint(small, row);
    EXPECT_GT(beside.x, 350);
    EXPECT_FLOAT_EQ(beside.y, 278);
}

// A battle over the shipped content and the fixture monsters, played by the autoplay player
// through the input queue, as the shell delivers it at the start of each frame.
class AutoplayBattleTest : public battletest::BattleWorldFixture {
protected:
    engine::ManualClock clock;
    engine::ScopedClock clockInUse{clock};

    void SetUp() override {
        SceneFixture::SetUp();
        setUpBattleWorld(fixtureThenShipped());
        engine::InputQueue::getInstance().clear();
        director().setFrameInputHandler([] { engine::InputQueue::getInstance().dispatchQueued(); });
        repairs = ww::listenEvent(ww::GameEvents::FIX_BARRIER, [this] { ++repairCount; });
    }
    void TearDown() override {
        repairs = {};
        battle = nullptr;
        SceneFixture::TearDown();
        engine::InputQueue::getInstance().clear();
        tearDownBattleWorld();
    }
    // A level on the cave whose waves bring these monsters (type, line) a second in.
    ww::GameScene* enter(const std::vector<std::pair<const char*, int>>& monsters) {
        VariantList enemies;
        for (const auto& [type, line] : monsters)
            enemies.push_back(VariantMap{{"Type", type}, {"Line", line}});
        engine::RefPtr<ww::Level> level = ww::Level::create(
            "T-1", VariantMap{{"BattleField", "Cave"},
                              {"Mode", "KILL_ALL"},
                              {"Rewards", VariantList{VariantMap{{"Currency", "Coins"}, {"Amount", 10}}}},
                              {"Waves", VariantList{VariantMap{{"ArrayEnemy", enemies}, {"Delay", 1.0f}}}}});
        battle = ww::GameScene::create(level.get());
        if (!battle) return nullptr;
        director().pushScene(battle->wrapToScene());
        frames(1);
        ww::EnergyHandler* energy = ww::Profile::getInstance()->getEnergyHandler();
        energy->increaseEnergy(battle->getHeroName(), energy->getMaxEnergyAmount());
        energy->stopRestoring();
        return battle.get();
    }
    void startPlaying() { battle->addChild(AutoplayPlayer::create(3)); }
    ww::WallHealth* part(int index) const {
        ww::WallPart* wallPart = battle->getWall()->getWallParts().at(static_cast<std::size_t>(index)).get();
        return dynamic_cast<ww::WallHealth*>(wallPart->getComponent(ww::WallHealth::COMPONENT_NAME));
    }
    ww::RunesDialog* dialog() const { return battle->getWall()->getHealDialog(); }

    engine::RefPtr<ww::GameScene> battle;
    ww::EventSubscription repairs;
    int repairCount = 0;
};

// Rams that shrug off the hero's shots beat the lowest wall part down; the player taps its heal
// button, which opens the repair dialog, swipes the glowing runes, and the part stands whole again.
TEST_F(AutoplayBattleTest, TheHealButtonAndTheRunesRepairTheBatteredWall) {
    ASSERT_NE(enter({{"TestRam", 0}, {"TestRam", 1}, {"TestRam", 0}}), nullptr);
    startPlaying();
    ww::WallHealth* lowest = part(0);
    float weakest = lowest->getMaxHealth();
    bool offered = false;
    for (int frame = 0; frame < 60 * 40 && repairCount == 0; ++frame) {
        frames(1);
        weakest = std::min(weakest, lowest->getHealth());
        offered = offered || (dialog()->getParent() && dialog()->isShown());
    }
    ASSERT_EQ(repairCount, 1) << "no repair in 40 s; the part fell to " << weakest;
    EXPECT_TRUE(offered);
    EXPECT_LT(weakest, AutoplayPlayer::HEAL_SHARE * lowest->getMaxHealth())
        << "repaired only when badly hurt";
    EXPECT_FLOAT_EQ(lowest->getHealth(), lowest->getMaxHealth());
    EXPECT_TRUE(dialog()->getPendingRunes().empty()) << "every glowing rune swiped";
    seconds(1);
    EXPECT_EQ(dialog()->getParent(), nullptr) << "the dialog went away";
    EXPECT_FALSE(battle->hasEnded());
    // The rams keep battering: the player keeps repairing.
    seconds(30);
    EXPECT_GE(repairCount, 2);
    EXPECT_GT(lowest->getHealth(), 1);
}

// A small monster at the wall right under a shown heal button: the finger goes beside the button,
// not on it, so the hero hits the monster and the repair dialog never opens by mistake.
TEST_F(AutoplayBattleTest, AMonsterUnderAHealButtonIsShotWithoutPressingIt) {
    ASSERT_NE(enter({{"TestMonster", 5}}), nullptr);  // far behind, coming slowly
    ww::WallHealth* middle = part(1);
    middle->setHealth(0.8f * middle->getMaxHealth());  // the button shows, no repair wanted yet
    seconds(1);
    engine::Node* button = middle->getHealButton();
    ASSERT_TRUE(button->isVisible());
    const engine::Rect box = button->getBoundingBox();
    const engine::Rect world(button->getParent()->convertToWorldSpace(box.origin), box.size);
    // A still monster with a body that nothing pushes (the wall's front would push a walking one
    // off the button's edge, where a finger lands beside the button only half the time).
    engine::Node* post =
        battle->addEnemyToScene("TestPost/default", {world.getMidX(), world.getMidY() - 25}, true);
    ASSERT_NE(post, nullptr);
    frames(1);
    const engine::Vec2 feet = post->getParent()->convertToWorldSpace(post->getPosition());
    ASSERT_TRUE(world.containsPoint(feet + engine::Vec2(0, 8))) << "the monster's body is under the button";
    auto* health =
        dynamic_cast<ww::HealthComponent*>(post->getComponent(ww::HealthComponent::COMPONENT_NAME));
    startPlaying();
    bool opened = false;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        frames(1);
        opened = opened || dialog()->getParent();
    }
    EXPECT_FALSE(opened);
    EXPECT_LT(health->getHealth(), health->getMaxHealth()) << "the monster was never hit";
    EXPECT_EQ(repairCount, 0);
}

}  // namespace
