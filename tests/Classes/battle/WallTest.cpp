/*
 * Checks that a wall part's health, lines, collision fixtures, looks and heal button stay in step,
 * and that the rune dialog repairs it. The fixture builds the shipped wall and a hero but leaves
 * them unconnected; a test calls connect() when it needs the team, the line filters or damage
 * passed to the hero. Most of the other tests set a part's health directly and read what follows
 * from it. The repair tests open the dialog for a damaged part, draw over its runes with simulated
 * touches and check the health, the dialog and the callbacks. Team and physics state is global, so
 * it is reset around each test.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "base/Log.h"
#include "battle/RunesDialog.h"
#include "battle/Wall.h"
#include "battle/WallHealth.h"
#include "battle/WallPart.h"
#include "combat/DamageType.h"
#include "entity/Attribute.h"
#include "physics/CollisionFilter.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsSystem.h"
#include "screens/Dialog.h"
#include "units/HealthComponent.h"
#include "units/TeamComponent.h"

using namespace ww;

namespace {

// The shipped wall in the running scene, connected with a 100-health hero of team 1.
class WallTest : public battletest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        TeamComponent::reset();
        // The shapes and the running simulation come before the wall, whose parts carry physics
        // components.
        GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");
        PhysicsSystem::getInstance().startSimulation();
        wall = Wall::createWallFromLayout();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the wall
        // without checking it.
        ASSERT_NE(wall, nullptr);
        wall->setPosition({220, 0});
        scene->addChild(wall);
        hero = engine::Node::create();
        heroHealth = HealthComponent::create(100);
        hero->addComponent(heroHealth);
        hero->addComponent(TeamComponent::create(1, true));
        // The scene keeps the hero alive; the fixture holds only plain pointers to it and its
        // health.
        scene->addChild(hero);
        frames(1);
    }
    void TearDown() override {
        // The wall reference is dropped before the scene goes, so that the parts are released
        // before the physics bodies are destroyed.
        wall = nullptr;
        SceneFixture::TearDown();
        PhysicsSystem::getInstance().stopSimulation();
        PhysicsSystem::getInstance().destroyBodies();
        TeamComponent::reset();
    }
    // Kept out of SetUp so that a test can look at the wall before it is connected, or connect it
    // with its own dictionary.
    void connect(engine::VariantMap dictionary = {}) { wall->connectWithHero(hero, dictionary); }
    WallHealth* healthOf(int part) const {
        return dynamic_cast<WallHealth*>(
            wall->getWallParts()[static_cast<std::size_t>(part)]->getComponent(WallHealth::COMPONENT_NAME));
    }

    engine::RefPtr<Wall> wall;
    engine::Node* hero = nullptr;
    HealthComponent* heroHealth = nullptr;
};

TEST_F(WallTest, PartsAndButtonsAreSortedLowestFirstAndFullyEquipped) {
    const auto parts = wall->getWallParts();
    ASSERT_EQ(parts.size(), 3u);
    ASSERT_EQ(wall->getHealButtons().size(), 3u);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The parts stand at 0, 200 and 400, and each button must lie below the top of its own
        // part: under 200, 400 and 600.
        EXPECT_FLOAT_EQ(parts[i]->getPositionY(), 200.0f * i);
        EXPECT_LT(wall->getHealButtons()[i]->getPositionY(), 200.0f * (i + 1));
        std::vector<std::string> names;
        for (engine::Component* component : parts[i]->getComponents()) names.push_back(component->getName());
        // The names are compared in order, so adding or reordering components changes the result.
        // There is no team component yet, since connecting is what brings it.
        EXPECT_EQ(names, (std::vector<std::string>{"Blood", "Health", "Physics", "NodeLink", "Effects"}));
        EXPECT_FLOAT_EQ(healthOf(static_cast<int>(i))->getHealth(), 1000);
        EXPECT_EQ(healthOf(static_cast<int>(i))->getHealButton(), wall->getHealButtons()[i].get());
    }
    EXPECT_NE(wall->getHealDialog(), nullptr);
}

TEST_F(WallTest, PartAtLine) {
    const auto parts = wall->getWallParts();
    const int expected[] = {0, 0, 0, 1, 1, 2, 2, 2, 2};  // lines -1 .. 7
    for (int line = -1; line <= 7; ++line)
        EXPECT_EQ(wall->getPartAtLine(line), parts[static_cast<std::size_t>(expected[line + 1])].get())
            << line;
}

TEST_F(WallTest, ConnectingSetsTeamLinesAndTheWallDictionary) {
    // The dictionary's maximum replaces the 1000 of the layout, and the health is filled to the
    // new maximum instead of staying above it.
    connect({{"Health", engine::VariantMap{{"MaxHealth", 300}}}});
    const auto parts = wall->getWallParts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        WallHealth* health = healthOf(static_cast<int>(i));
        EXPECT_FLOAT_EQ(health->getMaxHealth(), 300);
        EXPECT_FLOAT_EQ(health->getHealth(), 300);
        EXPECT_EQ(health->getHeroHealth(), heroHealth);
        auto* team = dynamic_cast<TeamComponent*>(parts[i]->getComponent(TeamComponent::COMPONENT_NAME));
        ASSERT_NE(team, nullptr);
        EXPECT_EQ(team->getTeamNumber(), 1);
        auto* physics =
            dynamic_cast<PhysicsComponent*>(parts[i]->getComponent(PhysicsComponent::COMPONENT_NAME));
        ASSERT_NE(physics, nullptr);
        ASSERT_NE(physics->getBody(), nullptr);
        int fixtures = 0;
        for (b2Fixture* fixture = physics->getBody()->GetFixtureList(); fixture;
             fixture = fixture->GetNext()) {
            // The body's user data holds the filter's address as an integer, hence the cast back.
            auto* filter = reinterpret_cast<const CollisionFilter*>(fixture->GetUserData().pointer);
            ASSERT_NE(filter, nullptr);
            const int line = static_cast<int>(2 * i) + (fixture->GetFilterData().groupIndex == 2 ? 1 : 0);
            EXPECT_EQ(filter->team, 1);
            EXPECT_EQ(filter->linesMask, 1u << line);
            ++fixtures;
        }
        EXPECT_EQ(fixtures, 2);
    }
}

// A monster stops where its body first touches the part's fixture of its line: a fixture short of
// its line's top lets one walking near the top of the line pass through the wall.
TEST_F(WallTest, EachPartFixtureSpansItsWholeLine) {
    connect();
    // Box2D works in its own units; this ratio turns them into the scene's points.
    const float ptm = PhysicsSystem::getInstance().getPtmRatio();
    for (const auto& part : wall->getWallParts()) {
        auto* physics = dynamic_cast<PhysicsComponent*>(part->getComponent(PhysicsComponent::COMPONENT_NAME));
        ASSERT_NE(physics, nullptr);
        ASSERT_NE(physics->getBody(), nullptr);
        const float base = part->getParent()->convertToWorldSpace(part->getPosition()).y;
        // A part covers two lines, so one line is half its height.
        const float lineHeight = part->getContentSize().height / 2;
        for (b2Fixture* fixture = physics->getBody()->GetFixtureList(); fixture;
             fixture = fixture->GetNext()) {
            const bool upper = fixture->GetFilterData().groupIndex == 2;
            const b2AABB box = fixture->GetAABB(0);
            // For a part 200 high with its base at 200, the lower fixture must cover 200 to 300
            // and the upper 300 to 400. Half a point of slack is allowed at each end, and a
            // fixture may reach further.
            const float low = base + (upper ? lineHeight : 0);
            SCOPED_TRACE(testing::Message() << "part at " << base << (upper ? " upper" : " lower"));
            EXPECT_LE(box.lowerBound.y * ptm, low + 0.5f);
            EXPECT_GE(box.upperBound.y * ptm, low + lineHeight - 0.5f);
        }
    }
}

TEST_F(WallTest, HeroWithoutHealthOrTeamIsReported) {
    engine::ScopedLogCapture capture;
    // The first hero has no components and the second is null. Each call reports once, and neither
    // leaves the wall connected.
    wall->connectWithHero(engine::Node::create(), {});
    wall->connectWithHero(nullptr, {});
    EXPECT_EQ(capture.assertionCount(), 2u);
    EXPECT_EQ(healthOf(0)->getHeroHealth(), nullptr);
}

// A part never falls: what it cannot take harms the hero (magical damage).
TEST_F(WallTest, ExcessDamagePassesToTheHero) {
    connect();
    struct Case {
        float health, hit, heroLoss;
    };
    // The part keeps at least 1 health and the rest goes to the hero. With 30 health and a hit of
    // 50, the part loses 29 and the hero 21; at 1 health the hero takes all 50; at 600 the part
    // absorbs everything.
    for (const Case& c : {Case{30, 50, 21}, {1, 50, 50}, {600, 50, 0}}) {
        // The hero is refilled for each case, so the losses do not add up.
        heroHealth->setHealth(100);
        healthOf(0)->setHealth(c.health);
        healthOf(0)->harm(DamageType::Physical, c.hit);
        EXPECT_FLOAT_EQ(healthOf(0)->getHealth(), std::max(c.health - c.hit, 1.0f)) << c.health;
        EXPECT_FLOAT_EQ(heroHealth->getHealth(), 100 - c.heroLoss) << c.health;
    }
}

TEST_F(WallTest, LooksFollowTheClampedShare) {
    struct Case {
        float maxHealth, health;
        uint8_t opacity;
        engine::Color3B crack;
    };
    // The opacity runs from 100 to 255 with the share of health left, cut to a whole number: half
    // health gives 100 + 155 * 0.5 = 177.5, so 177. A maximum of 0 counts as a share of 0 and must
    // not divide by it.
    const Case cases[] = {
        {1000, 1000, 255, {255, 255, 255}}, {1000, 500, 177, {255, 131, 0}}, {1000, 1, 100, {0, 0, 0}},
        {1000, 200, 131, {154, 0, 0}},      {0, 0, 100, {0, 0, 0}},
    };
    WallPart* part = wall->getWallParts()[0].get();
    for (const Case& c : cases) {
        // The maximum is set before the health, because the allowed health depends on it.
        healthOf(0)->getAttribute("MaxHealth")->setBaseValue(c.maxHealth);
        healthOf(0)->setHealth(c.health);
        EXPECT_EQ(part->getWallRenderer()->getOpacity(), c.opacity) << c.health << "/" << c.maxHealth;
        EXPECT_EQ(part->getCrack()->getColor(), c.crack) << c.health << "/" << c.maxHealth;
    }
    // Above the maximum (a health limit over 1) the looks stay at full health.
    {
        engine::ScopedLogCapture capture;  // a maximum raised from 0 cannot rescale the health
        healthOf(0)->getAttribute("MaxHealth")->setBaseValue(1000);
        EXPECT_EQ(capture.assertionCount(), 1u);
    }
    // A limit of 2 lets the health reach twice the maximum. At 1500 of 1000 the unclamped opacity
    // would be 332, which does not fit in a byte.
    healthOf(0)->getAttribute("HealthLimit")->setBaseValue(2);
    healthOf(0)->setHealth(1500);
    EXPECT_EQ(part->getWallRenderer()->getOpacity(), 255);
}

TEST_F(WallTest, HealButtonShowsBelowNinetyPercent) {
    engine::Node* button = wall->getHealButtons()[0].get();
    EXPECT_FALSE(button->isVisible());
    // 899 of 1000 is just below ninety percent and 900 is not, so the limit itself hides the
    // button. Showing is given a full second to reach scale 1; hiding is still going on after 0.1
    // s and done by 0.3 s.
    healthOf(0)->setHealth(899);
    seconds(1);
    EXPECT_TRUE(button->isVisible());
    EXPECT_FLOAT_EQ(button->getScale(), 1);
    healthOf(0)->setHealth(900);
    seconds(0.1f);
    EXPECT_TRUE(button->isVisible());  // still shrinking
    seconds(0.2f);
    EXPECT_FALSE(button->isVisible());
}

// A hit during the button's shrink used to leave the part without a button.
TEST_F(WallTest, HitDuringTheShrinkKeepsTheButton) {
    engine::Node* button = wall->getHealButtons()[0].get();
    healthOf(0)->setHealth(500);
    seconds(1);
    healthOf(0)->setHealth(1000);
    // Lands in the middle of the shrink. The second that follows is long enough for a leftover
    // shrink to hide the button, if it were still running.
    seconds(0.1f);
    healthOf(0)->setHealth(500);
    seconds(1);
    EXPECT_TRUE(healthOf(0)->isHealButtonWanted());
    EXPECT_TRUE(button->isVisible());
    EXPECT_FLOAT_EQ(button->getScale(), 1);
}

TEST_F(WallTest, ResistanceTintsTheWall) {
    // At a resistance of 40, red drops to 60% of 255 and green to 80%, while blue stays full. Back
    // at 0 the wall is white again.
    healthOf(1)->getAttribute("Resistance")->setBaseValue(40);
    EXPECT_EQ(wall->getWallParts()[1]->getWallRenderer()->getColor(), (engine::Color3B{153, 204, 255}));
    healthOf(1)->getAttribute("Resistance")->setBaseValue(0);
    EXPECT_EQ(wall->getWallParts()[1]->getWallRenderer()->getColor(), (engine::Color3B{255, 255, 255}));
}

class WallRepairTest : public WallTest {
protected:
    RunesDialog* dialog() const { return wall->getHealDialog(); }
    // One unbroken touch that passes over the centre of each given rune in turn. The finger lifts
    // only once, at the end, which is when the dialog decides on the repair.
    void swipe(const std::vector<engine::Node*>& runes) {
        // Begins and ends in the panel's top left corner, where no rune lies.
        const engine::Vec2 corner = dialog()->getContentNode()->convertToWorldSpace({5, 320});
        frames(1);
        input().dispatchTouchBegan(corner);
        for (engine::Node* rune : runes) input().dispatchTouchMoved(centreOf(rune));
        input().dispatchTouchEnded(corner);
    }
};

TEST_F(WallRepairTest, RunesToShowGrowWithTheDamage) {
    // A lower health asks for more runes: 4 at 700, 5 at 500 and 6 at 200.
    for (auto [health, runes] : {std::pair{700.0f, 4u}, {500.0f, 5u}, {200.0f, 6u}}) {
        healthOf(0)->setHealth(health);
        wall->healWallPart(wall->getWallParts()[0].get());
        EXPECT_EQ(dialog()->getPendingRunes().size(), runes) << health;
        // Hidden without the animation, because a dialog that is still hiding ignores the next
        // request.
        dialog()->hide(false);
    }
    dialog()->setRunesCountToShow(9);  // more than the layout holds
    EXPECT_EQ(dialog()->getPendingRunes().size(), dialog()->getRunes().size());
}

TEST_F(WallRepairTest, RepairsOnlyWhenTheFingerLiftsWithNoRunePending) {
    int fixes = 0;
    // The subscription is kept in a variable so that it lasts for the whole test.
    EventSubscription heard = listenEvent(GameEvents::FIX_BARRIER, [&] { ++fixes; });
    healthOf(0)->setHealth(700);
    wall->healWallPart(wall->getWallParts()[0].get());
    seconds(0.5f);
    // A copy, since the dialog's own list gets shorter as runes are touched.
    std::vector<engine::Node*> pending = dialog()->getPendingRunes();
    ASSERT_EQ(pending.size(), 4u);
    // Three of the four runes are touched before the finger lifts. Nothing is repaired, but those
    // runes stay done, so the second swipe needs only the last one.
    swipe({pending[0], pending[1], pending[2]});
    EXPECT_EQ(fixes, 0);
    EXPECT_EQ(dialog()->getPendingRunes().size(), 1u);
    swipe({pending[3]});
    EXPECT_EQ(fixes, 1);
    EXPECT_FLOAT_EQ(healthOf(0)->getHealth(), 1000);
    seconds(0.5f);
    EXPECT_EQ(dialog()->getParent(), nullptr);
}

// A heal button tapped while the dialog hides used to show it twice and leave the count high.
TEST_F(WallRepairTest, HealRequestWhileTheDialogHidesIsIgnored) {
    // Other dialogs may be counted already, so the end is compared with this number. A show
    // without its matching hide would leave the count higher.
    const int before = Dialog::getVisibleDialogsCount();
    healthOf(0)->setHealth(200);
    wall->healWallPart(wall->getWallParts()[0].get());
    seconds(0.5f);
    wall->hideHealDialog();
    // Arrives while the hide has only begun, so it must neither stop it nor show the dialog again.
    wall->healWallPartForButton(wall->getHealButtons()[0].get());
    EXPECT_TRUE(dialog()->isHiding());
    seconds(0.5f);
    EXPECT_EQ(dialog()->getParent(), nullptr);
    EXPECT_EQ(Dialog::getVisibleDialogsCount(), before);
    EXPECT_FALSE(dialog()->hasCallback());  // hidden without repairing
    EXPECT_FLOAT_EQ(healthOf(0)->getHealth(), 200);
}

TEST_F(WallRepairTest, ADialogClosedWithoutARepairIsToldOnceAndARepairIsNot) {
    int cancelled = 0;
    wall->setRepairCancelledCallback([&] { ++cancelled; });
    healthOf(0)->setHealth(700);
    wall->healWallPart(wall->getWallParts()[0].get());
    seconds(0.5f);
    // Closing with the back key is what counts as cancelling.
    pressBack();
    seconds(0.5f);
    EXPECT_EQ(dialog()->getParent(), nullptr);
    EXPECT_EQ(cancelled, 1);
    // The same dialog is opened again with the callback still set, so a repair that also reported
    // a cancel would raise the count to 2.
    wall->healWallPart(wall->getWallParts()[0].get());
    seconds(0.5f);
    const std::vector<engine::Node*> pending = dialog()->getPendingRunes();
    swipe(pending);
    seconds(0.5f);
    EXPECT_EQ(dialog()->getParent(), nullptr);
    EXPECT_FLOAT_EQ(healthOf(0)->getHealth(), 1000);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(WallRepairTest, SenderThatIsNoHealButtonIsReported) {
    engine::ScopedLogCapture capture;
    // A bare node matches none of the wall's buttons, so there is no part to repair: the call is
    // logged and the dialog stays closed.
    wall->healWallPartForButton(engine::Node::create());
    EXPECT_TRUE(capture.contains("healWallPart"));
    EXPECT_EQ(dialog()->getParent(), nullptr);
}

}  // namespace
