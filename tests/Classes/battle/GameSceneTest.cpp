/*
 * Plays battles frame by frame and checks what they build, spawn, pay, report and leave behind. A
 * test describes a level as a dictionary and enters it through the fixture, which pushes the
 * battle over a base scene and fills the hero's energy; the test then steps the director and looks
 * at the battle's state or at the events heard. Derived fixtures add recorders for scores, adverts
 * and rating prompts, or run one fight at several speeds. The director, the teams and the profile
 * are shared by the whole process, so the order of setup and teardown matters.
 */
#include <gtest/gtest.h>

#include "app/GameRegistry.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "BattleWorldFixture.h"
#include "Classes/bridges/RecordingGameServices.h"
#include "Classes/progression/TaskTestSupport.h"
#include "actions/Actions.h"
#include "app/EventDispatcherHelper.h"
#include "app/FileUtilsExtension.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "app/NodeExtension.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "app/TweenDisplayNode.h"
#include "app/ValueCache.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "battle/BattleField.h"
#include "battle/BattleReport.h"
#include "battle/GameScene.h"
#include "battle/HeroStatusBar.h"
#include "battle/Level.h"
#include "battle/LevelManager.h"
#include "battle/PauseDialog.h"
#include "battle/SimpleStatusBar.h"
#include "battle/SpawnItemInfo.h"
#include "battle/SpeedButton.h"
#include "battle/Wall.h"
#include "battle/WallHealth.h"
#include "battle/WallPart.h"
#include "combat/ActiveUnitControl.h"
#include "combat/BarrelProjectile.h"
#include "combat/EffectsComponent.h"
#include "combat/Projectile.h"
#include "combat/SpellButton.h"
#include "combat/WeaponComponent.h"
#include "entity/ComponentsLoader.h"
#include "entity/InfoComponent.h"
#include "entity/Prefab.h"
#include "media/Label.h"
#include "media/ProgressTimer.h"
#include "media/SpriteFrameCache.h"
#include "media/TextureCache.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "progression/EnergyHandler.h"
#include "progression/InventoryItem.h"
#include "progression/Money.h"
#include "progression/Profile.h"
#include "progression/StatisticTracker.h"
#include "progression/WeaponItem.h"
#include "screens/Dialog.h"
#include "screens/GameOverScene.h"
#include "screens/PrepareDialog.h"
#include "screens/QuestScene.h"
#include "support/RecordingAdvertising.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingRatingPrompt.h"
#include "units/DeathComponent.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"
#include "units/TargetPosition.h"
#include "units/TeamComponent.h"
#include "units/UnitController.h"

using namespace ww;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

// The fixture holds the clock still, so energy never regenerates during a test: a charge is a drop
// of exactly one (a slow run under the sanitizers used to regenerate past a looser tolerance).
constexpr float ENERGY_TOLERANCE = 1e-4f;

VariantMap monster(int line, bool statusBar = false) {
    VariantMap entry{{"Type", "TestMonster"}, {"Line", line}};
    if (statusBar) entry["StatusBar"] = true;
    return entry;
}

// The delay is the time in seconds before the wave's monsters appear. With the usual 1, tests run
// 1.5 s and then find them; a delay of 30 or 100 keeps them out of a short test.
VariantMap wave(VariantList enemies, float delay = 1) {
    return VariantMap{{"ArrayEnemy", std::move(enemies)}, {"Delay", delay}};
}

// A level on the cave with coins (certain) and gems (50 %), waves of fixture monsters.
Level* makeLevel(VariantList waves, std::string mode = "KILL_ALL", float time = 0, const char* name = "T-1") {
    VariantMap level{
        {"BattleField", "Cave"},
        {"Mode", mode},
        {"Rewards", VariantList{VariantMap{{"Currency", "Coins"}, {"Amount", 400}},
                                VariantMap{{"Currency", "Gems"}, {"Amount", 2}, {"Chance", 50.0f}}}},
        {"DefeatReward", VariantMap{{"Currency", "Coins"}, {"Amount", 60}}},
        {"Waves", std::move(waves)}};
    // The key is written only for a positive time, so an untimed level has no `Time` at all
    // instead of a zero.
    if (time > 0) level["Time"] = time;
    // A survival level takes its reserved name and ignores `name`. For the others the name is the
    // key under which the profile records a win, so a test that needs two first wins on one
    // profile has to pass two names.
    return Level::create(mode == "SURVIVAL" ? Level::SURVIVAL_LEVEL_NAME : name, level);
}

// The battle over the shipped content and the fixture monsters, with a fresh profile.
class GameSceneTest : public battletest::BattleWorldFixture {
protected:
    // The clock is declared before the scope that installs it. Members are destroyed in reverse
    // order, so the scope ends while the clock still exists.
    engine::ManualClock clock;
    engine::ScopedClock clockInUse{clock};

    void SetUp() override {
        SceneFixture::SetUp();
        setUpBattleWorld(fixtureThenShipped());
        // The item sheets the launch loads: the victory screen shows the won potions' icons.
        for (const char* sheet : {"Images/Potions.plist", "Images/InventoryItems.plist",
                                  "Images/InventoryItems2.plist", "Images/InventoryItems3.plist"})
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        // The listeners write into one list, so a test can compare the order of different kinds of
        // event. "UnitDeath" is written without saying whose it was; a test that needs to know
        // adds a listener of its own.
        subscriptions.push_back(
            listenEvent(GameEvents::VICTORY, [this](const std::string&) { events.push_back("Victory"); }));
        subscriptions.push_back(listenEvent(GameEvents::GAME_OVER, [this] { events.push_back("GameOver"); }));
        subscriptions.push_back(
            listenEvent(GameEvents::UNIT_DEATH, [this](engine::Node*) { events.push_back("UnitDeath"); }));
        subscriptions.push_back(listenEvent(GameEvents::START_BATTLE, [this](const std::string& hero) {
            events.push_back("StartBattle " + hero);
        }));
    }
    void TearDown() override {
        // The callbacks capture this fixture, and some tests add ones that refer to their own
        // locals, so they are dropped before the teardown can post anything. The battle reference
        // follows, which lets the director's reset release the scene before bodies and teams are
        // destroyed.
        subscriptions.clear();
        battle = nullptr;
        SceneFixture::TearDown();
        tearDownBattleWorld();
    }
    // Pushes the battle over the test scene, as the loading screen does.
    GameScene* enter(Level* level) {
        battle = GameScene::create(level);
        // On failure nothing has been pushed and the energy is untouched, so callers assert on the
        // result before they use `battle`.
        if (!battle) return nullptr;
        director().pushScene(battle->wrapToScene());
        frames(1);
        // The store is filled after the battle's first frame, so whatever a test does next is
        // measured from a full one. Tests compare energy as a difference between two readings and
        // not as an absolute amount.
        EnergyHandler* energy = Profile::getInstance()->getEnergyHandler();
        energy->increaseEnergy(battle->getHeroName(), energy->getMaxEnergyAmount());
        energy->stopRestoring();  // only the battle changes it here
        return battle.get();
    }
    float energy() { return Profile::getInstance()->getEnergyHandler()->getEnergy(battle->getHeroName()); }
    std::vector<engine::Node*> monsters() {
        // The list is read afresh from the team register and returned as a copy. A loop over it
        // can therefore kill units, and so change the register, without disturbing the list it
        // walks.
        std::vector<engine::Node*> result;
        for (TeamComponent* member : TeamComponent::getMembersOfTeam(GameScene::ENEMIES_TEAM))
            result.push_back(member->getOwner());
        return result;
    }
    MenuButton* pauseButton(const std::string& title) {
        // Walks the dialog's tree with an explicit stack and gives the first button whose title
        // matches, or null. Titles are shown in the current language, so callers look the text up
        // by its key. The pause dialog must be open, because the walk starts by reading its
        // children.
        std::vector<engine::Node*> open{battle->getPauseDialog()};
        while (!open.empty()) {
            engine::Node* node = open.back();
            open.pop_back();
            if (auto* button = dynamic_cast<MenuButton*>(node); button && button->getTitle() == title)
                return button;
            for (engine::Node* child : node->getChildren()) open.push_back(child);
        }
        return nullptr;
    }

    engine::RefPtr<GameScene> battle;
    std::vector<std::string> events;
    std::vector<EventSubscription> subscriptions;
};

TEST_F(GameSceneTest, StartBuildsTheBattle) {
    ASSERT_NE(enter(makeLevel({wave({monster(2)})})), nullptr);
    EXPECT_TRUE(battle->isBattleRunning());
    EXPECT_EQ(TagManager::getInstance().getObject(BattleField::BATTLE_FIELD_TAG), battle->getBattleField());
    EXPECT_EQ(TagManager::getInstance().getObject(GameScene::OBJECTS_NODE_TAG), battle->getObjectsNode());
    EXPECT_EQ(TagManager::getInstance().getObject(Wall::TAG), battle->getWall());
    EXPECT_EQ(TagManager::getInstance().getObject(GameScene::HERO_TAG), battle->getHero());
    EXPECT_EQ(battle->getWall()->getPosition(), (engine::Vec2{220, 0}));
    EXPECT_EQ(battle->getWall()->getLocalZOrder(), -1000);
    EXPECT_EQ(battle->getHero()->getPosition(), (engine::Vec2{70, 185}));
    // The 6 is the number of lines on the field and the 11 is `LINE_ORDER_SEED` of the world
    // fixture; a change there has to be repeated here.
    EXPECT_EQ(battle->getLineOrder(), GameScene::makeLineOrder(6, 11));
    EXPECT_EQ(events.front(), "StartBattle Witcher");
    seconds(1.5f);
    EXPECT_EQ(monsters().size(), 1u);
}

TEST(GameSceneLines, LineOrderIsAShuffleFixedByItsSeed) {
    for (long seed : {1L, 11L, 1735084800L}) {
        std::vector<int> order = GameScene::makeLineOrder(6, seed);
        EXPECT_EQ(order, GameScene::makeLineOrder(6, seed));
        // Sorting the order back to 0 to 5 shows that every line occurs exactly once. Equal
        // results for equal seeds would not show that by themselves.
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5})) << seed;
    }
    EXPECT_EQ(GameScene::makeLineOrder(6, 0), GameScene::makeLineOrder(6, 1));  // a seed of 0 becomes 1
    EXPECT_NE(GameScene::makeLineOrder(6, 1), GameScene::makeLineOrder(6, 2));
}

TEST(GameSceneRewards, DefeatFraction) {
    struct Case {
        int wave, waves;
        float fraction;
    };
    // The fraction is twice the share of waves reached, capped at one: 3 of 10 gives 0.6, 5 of 10
    // gives 1 and 9 of 10 stays at 1. A level without waves gives 0, where a plain division would
    // give NaN for 0 / 0 and infinity for 2 / 0.
    for (const Case& c :
         {Case{3, 10, 0.6f}, {5, 10, 1.0f}, {9, 10, 1.0f}, {0, 10, 0}, {0, 0, 0}, {2, 0, 0}}) {
        const float fraction = GameScene::getDefeatFraction(c.wave, c.waves);
        EXPECT_FALSE(std::isnan(fraction));
        EXPECT_FLOAT_EQ(fraction, c.fraction) << c.wave << "/" << c.waves;
    }
}

// Builds new objects on each call, so an adjustment that writes into the rewards it is given
// cannot carry over from one case to the next.
RewardList moneyRewards() {
    Reward* certain = Reward::create(Money::create("Coins", 400));
    Reward* maybe = Reward::create(Money::create("Gems", 2));
    maybe->setChance(50);
    return {certain, maybe};
}

TEST(GameSceneRewards, FirstWinMakesMoneyCertainARepeatHalvesCertainMoney) {
    struct Case {
        bool completed;
        float coins, coinsChance, gems, gemsChance;
    };
    // A first win keeps the amounts and lifts the gems' chance from 50 to 100. A repeated win
    // halves only what was certain, 400 / 2 = 200 coins, and leaves the 2 gems at 50 % alone.
    for (const Case& c : {Case{false, 400, 100, 2, 100}, {true, 200, 100, 2, 50}}) {
        RewardList adjusted = GameScene::adjustVictoryRewards(moneyRewards(), c.completed);
        ASSERT_EQ(adjusted.size(), 2u);
        EXPECT_FLOAT_EQ(adjusted[0]->getMoney()->getAmount(), c.coins) << c.completed;
        EXPECT_FLOAT_EQ(adjusted[0]->getChance(), c.coinsChance) << c.completed;
        EXPECT_FLOAT_EQ(adjusted[1]->getMoney()->getAmount(), c.gems) << c.completed;
        EXPECT_FLOAT_EQ(adjusted[1]->getChance(), c.gemsChance) << c.completed;
    }
}

TEST(GameSceneRewards, DefeatScalesMoneyAndItemChances) {
    // The share fought scales the amounts: 400 x 0.6 = 240 and 2 x 0.6 = 1.2, left unrounded at
    // this stage. The gems' chance rises from 50 to 100, so on a defeat the player gets a smaller
    // sum for certain.
    RewardList adjusted = GameScene::adjustDefeatRewards(moneyRewards(), 0.6f);
    EXPECT_FLOAT_EQ(adjusted[0]->getMoney()->getAmount(), 240);
    EXPECT_FLOAT_EQ(adjusted[1]->getMoney()->getAmount(), 1.2f);
    EXPECT_FLOAT_EQ(adjusted[1]->getChance(), 100);
}

TEST_F(GameSceneTest, VictoryPostsVictoryBeforeGameOverAndEndsOnce) {
    ASSERT_NE(enter(makeLevel({wave({monster(1), monster(3)})})), nullptr);
    seconds(1.5f);
    ASSERT_EQ(monsters().size(), 2u);
    events.clear();
    battle->victory();
    // The second call has to do nothing, otherwise the events would be listed twice and the
    // rewards could be paid twice.
    battle->victory();
    EXPECT_EQ(events, (std::vector<std::string>{"Victory", "GameOver"}));
    // The win kills the monsters still on the field, but their deaths are posted by later frames.
    // That is why the list holds two events right after the call and four after half a second.
    seconds(0.5f);  // each monster dies once
    EXPECT_EQ(events, (std::vector<std::string>{"Victory", "GameOver", "UnitDeath", "UnitDeath"}));
    ASSERT_NE(battle->getGameOverScreen(), nullptr);
    EXPECT_FALSE(battle->getGameOverScreen()->getShowAdvertise());  // the victory screen
    EXPECT_TRUE(Profile::getInstance()->isLevelCompleted("T-1"));
    EXPECT_EQ(battle->getLevelManager(), nullptr);
    EXPECT_EQ(director().getTicksPerFrame(), 1);
}

// A hero made weak behind a crumbling wall: a fast biter at the wall kills it through the wall, and
// the battle ends in defeat once: the hero's death, then "GameOver", no victory, the defeat reported.
TEST_F(GameSceneTest, AWeakHeroLosesWithTheEndEventsInOrder) {
    // The recorder is set up before the battle and its list emptied later, so what is compared at
    // the end covers the end of the battle and not its start.
    ww::testing::RecordingAnalytics analytics;
    ASSERT_NE(enter(makeLevel({wave({VariantMap{{"Type", "TestBiter"}, {"Line", 2}}}, 0.2f)})), nullptr);
    engine::Node* hero = battle->getHero();
    ASSERT_NE(hero, nullptr);
    std::vector<bool> deathOfHero;
    // The callback refers to a vector on this function's stack, while the subscription stays in
    // the fixture until `TearDown` clears it as its first act. Nothing may post a death between
    // the two.
    subscriptions.push_back(listenEvent(GameEvents::UNIT_DEATH, [&deathOfHero, hero](engine::Node* node) {
        deathOfHero.push_back(node == hero);
    }));
    // With one point of health left in the hero and in each wall part, the battle is decided by
    // the first hits and the test does not depend on the biter's strength.
    findComponent<HealthComponent>(hero)->setHealth(1);
    for (const auto& part : battle->getWall()->getWallParts())
        findComponent<HealthComponent>(part.get())->setHealth(1);
    events.clear();
    analytics.events.clear();
    // Gives the biter at most 300 x 0.1 = 30 s. The loop stops as soon as the battle ends, and the
    // assertion after it tells a battle that never ended from one that ended with the wrong
    // events.
    for (int i = 0; i < 300 && !battle->hasEnded(); ++i) seconds(0.1f);
    ASSERT_TRUE(battle->hasEnded());
    EXPECT_EQ(events, (std::vector<std::string>{"UnitDeath", "GameOver"}));
    EXPECT_EQ(deathOfHero, (std::vector<bool>{true}));
    EXPECT_FALSE(Profile::getInstance()->isLevelCompleted("T-1"));
    const std::string heroName = battle->getHeroName();
    EXPECT_EQ(analytics.events,
              (std::vector<std::string>{"game/defeat/T-1/0", "game/hero_defeat/" + heroName + "/0"}));
    ASSERT_NE(battle->getGameOverScreen(), nullptr);
    EXPECT_TRUE(battle->getGameOverScreen()->getShowAdvertise());  // the defeat screen
    seconds(2);
    EXPECT_EQ(events, (std::vector<std::string>{"UnitDeath", "GameOver"}));  // nothing after the end
}

// The shipped bomber runs to the wall and bursts there: the blast takes wall health, the bomber
// dies in it with its own death.
TEST_F(GameSceneTest, TheBomberBurstsAtTheWall) {
    ASSERT_NE(
        enter(makeLevel({wave(
            {VariantMap{{"Type", "Monsters"}, {"Skin", "Bomber"}, {"Line", 2}, {"KeepLine", true}}}, 0.2f)})),
        nullptr);
    // The health of each part is noted before the bomber arrives, so the check at the end needs no
    // knowledge of the wall's strength.
    std::vector<float> before;
    for (const auto& part : battle->getWall()->getWallParts())
        before.push_back(findComponent<HealthComponent>(part.get())->getHealth());
    engine::Node* bomber = nullptr;
    std::string death;
    subscriptions.push_back(listenEvent(GameEvents::UNIT_DEATH, [&](engine::Node* node) {
        if (auto* component = findComponent<DeathComponent>(node)) death = component->getDeathAnimationName();
    }));
    for (int i = 0; i < 400 && death.empty(); ++i) {
        // The pointer is kept only to prove that a monster did appear. Without it, a wave that
        // never came would show up merely as an empty death name after 400 x 0.1 = 40 s.
        if (!bomber && !monsters().empty()) bomber = monsters().front();
        seconds(0.1f);
    }
    ASSERT_NE(bomber, nullptr);
    EXPECT_EQ(death, "SelfExplosion");
    const auto parts = battle->getWall()->getWallParts();
    EXPECT_LT(findComponent<HealthComponent>(parts[1].get())->getHealth(), before[1]);  // lines 2 and 3
}

// Each moment of a battle reaches the analytics service once: start, restart, the end.
TEST_F(GameSceneTest, BattleMomentsAreReportedToAnalytics) {
    // Created before the battle is entered, since the start is one of the moments to be heard.
    ww::testing::RecordingAnalytics analytics;
    ASSERT_NE(enter(makeLevel({wave({monster(1)})})), nullptr);
    const std::string hero = battle->getHeroName();
    battle->restart();
    battle->defeat();
    battle->defeat();
    // The order is part of the check: a restart reports the new start and hero first and itself
    // afterwards. The second `defeat()` adds no line.
    const std::vector<std::string> expected = {"game/start_level/T-1/0",
                                               "game/play_hero/" + hero + "/0",
                                               "game/start_level/T-1/0",
                                               "game/play_hero/" + hero + "/0",
                                               "game/restart/T-1/1",
                                               "game/defeat/T-1/0",
                                               "game/hero_defeat/" + hero + "/0"};
    EXPECT_EQ(analytics.events, expected);
    // A battle that has ended can be started again in place, and the new run reports its own end.
    // The list is emptied after the restart, so only the victory's two lines remain.
    battle->restart();
    analytics.events.clear();
    battle->victory();
    EXPECT_EQ(analytics.events,
              (std::vector<std::string>{"game/victory/T-1/0", "game/hero_victory/" + hero + "/0"}));
}

TEST_F(GameSceneTest, ClearingTheLastWaveWins) {
    ASSERT_NE(enter(makeLevel({wave({monster(1)})})), nullptr);
    seconds(1.5f);
    ASSERT_EQ(monsters().size(), 1u);
    monsters()[0]->getComponent(HealthComponent::COMPONENT_NAME);
    // Health set to zero takes the place of a fight. The unit is the last one of the only wave, so
    // the battle must find out by itself that it is won; the test does not call `victory()`.
    dynamic_cast<HealthComponent*>(monsters()[0]->getComponent(HealthComponent::COMPONENT_NAME))
        ->setHealth(0);
    seconds(0.5f);
    EXPECT_TRUE(battle->hasEnded());
    ASSERT_NE(battle->getGameOverScreen(), nullptr);
    EXPECT_FALSE(battle->getGameOverScreen()->getShowAdvertise());  // the victory screen
}

// Energy: "Map" from the pause costs one (not in survival), a win none, a defeat one.
TEST_F(GameSceneTest, EnergyAfterEachWayOut) {
    struct Case {
        const char* name;
        std::string mode;
        int way;  // 0 pause + Map, 1 win, 2 defeat, 3 win then Back
        float cost;
    };
    const Case cases[] = {{"Map", "KILL_ALL", 0, 1},
                          {"SurvivalMap", "SURVIVAL", 0, 0},
                          {"Win", "KILL_ALL", 1, 0},
                          {"Defeat", "KILL_ALL", 2, 1},
                          {"BackAfterWin", "KILL_ALL", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (director().getSceneStackSize() > 1) director().popScene();
        // The loop above unwinds what the previous case left over the base scene, and this frame
        // lets the director act on it before the next battle is entered.
        frames(1);
        ASSERT_NE(enter(makeLevel({wave({monster(1)})}, c.mode)), nullptr);
        const float before = energy();
        if (c.way == 0) {
            pressBack();
            ASSERT_NE(battle->getPauseDialog(), nullptr);
            seconds(0.5f);
            // The callback is called directly and not through a tap, so the test does not depend
            // on where the button stands.
            pauseButton(Localization::getInstance()->getString("Map"))->getCallback()();
            EXPECT_EQ(director().getSceneStackSize(), 2u);  // popped after the callback
            frames(2);
            EXPECT_EQ(director().getSceneStackSize(), 1u);
        } else if (c.way == 2) {
            battle->defeat();
        } else {
            battle->victory();
            if (c.way == 3) {
                // Back on the end screen must not open the pause dialog: its "Map" button would
                // charge energy for a battle that is already won.
                pressBack();
                EXPECT_EQ(battle->getPauseDialog(), nullptr);
            }
        }
        EXPECT_NEAR(before - energy(), c.cost, ENERGY_TOLERANCE);
    }
}

TEST_F(GameSceneTest, PauseHoldsDelaysPhysicsAndSpeed) {
    ASSERT_NE(enter(makeLevel({wave({monster(1)}, 1)})), nullptr);
    // A speed other than 1 is chosen before the pause, so the test can tell a resume that brings
    // the player's speed back from one that leaves the pause's single step per frame.
    battle->getSpeedButton()->setSpeed(3);
    EXPECT_EQ(director().getTicksPerFrame(), 3);
    int fired = 0;
    // The action is due after 0.5 s. The 2 s of frames run under the pause would be enough to fire
    // it four times over, so a count of 0 means that the hero's actions are held.
    battle->getHero()->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                          engine::CallFunc::create([&] { ++fired; })));
    pressBack();
    ASSERT_NE(battle->getPauseDialog(), nullptr);
    EXPECT_TRUE(battle->isPaused());
    EXPECT_FALSE(PhysicsSystem::getInstance().isSimulationRunning());
    EXPECT_EQ(director().getTicksPerFrame(), 1);
    seconds(2);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(monsters().empty());  // the wave's timer is held too
    pressBack();                      // resume
    seconds(0.5f);
    EXPECT_FALSE(battle->isPaused());
    EXPECT_TRUE(PhysicsSystem::getInstance().isSimulationRunning());
    EXPECT_EQ(director().getTicksPerFrame(), 3);
    // At three steps per frame this second gives about three seconds of battle, which covers both
    // the 0.5 s action and the 1 s delay of the wave.
    seconds(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(monsters().size(), 1u);
    battle->victory();
    EXPECT_EQ(director().getTicksPerFrame(), 1);
}

// Pausing again while the pause dialog hides used to give a dialog the first one un-paused.
TEST_F(GameSceneTest, BackPausesOnlyARunningBattleWithNoDialog) {
    ASSERT_NE(enter(makeLevel({wave({monster(1)})})), nullptr);
    pressBack();
    PauseDialog* first = battle->getPauseDialog();
    ASSERT_NE(first, nullptr);
    seconds(0.5f);
    // Resume only starts to hide the dialog. The call on the next line falls into that time and
    // must keep the first dialog; the count of visible dialogs would not come back to 0 if a
    // second one had opened.
    pauseButton(Localization::getInstance()->getString("Resume"))->getCallback()();
    battle->showPauseDialog();
    EXPECT_EQ(battle->getPauseDialog(), first);
    seconds(0.5f);
    EXPECT_FALSE(battle->isPaused());
    EXPECT_EQ(Dialog::getVisibleDialogsCount(), 0);
}

// A restart after a pause used to leave the status bar and the countdown paused.
TEST_F(GameSceneTest, ReplayFromThePauseResumesEverything) {
    ASSERT_NE(enter(makeLevel({wave({monster(1)})}, "TIME", 30)), nullptr);
    pressBack();
    seconds(0.5f);
    const float before = energy();
    // The reward tiles of the replay dialog show potion and key icons, loaded at launch.
    for (const char* sheet : {"Images/Potions.plist", "LayoutImages/MoneyPack.plist"})
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    pauseButton(Localization::getInstance()->getString("Replay"))->getCallback()();
    seconds(0.5f);
    // The energy is charged by the "Replay" button itself, before Play is pressed. The battle
    // still waits below the dialog, paused and with a restart count of 0.
    EXPECT_NEAR(before - energy(), 1, ENERGY_TOLERANCE);
    // The replay dialog over the paused battle; its Play restarts the battle in place.
    auto* replay = NodeExtension::findChildOfType<PrepareDialog>(director().getRunningScene());
    ASSERT_TRUE(replay);
    EXPECT_TRUE(battle->isPaused());
    EXPECT_EQ(battle->getRestartCount(), 0);
    replay->play();
    seconds(0.5f);
    EXPECT_EQ(battle->getRestartCount(), 1);
    EXPECT_FALSE(battle->isPaused());
    EXPECT_FALSE(battle->getStatusBar()->isPaused());
    EXPECT_FALSE(battle->getTimerDisplay()->isPaused());
    EXPECT_TRUE(PhysicsSystem::getInstance().isSimulationRunning());
    // A display that is merely not paused could still stand idle. A running action on it shows
    // that the countdown was started again.
    const std::size_t actions = battle->getTimerDisplay()->getNumberOfRunningActions();
    EXPECT_GT(actions, 0u);  // the countdown runs
}

TEST_F(GameSceneTest, SpawnLineOutsideTheFieldIsClampedAndReported) {
    // The only wave is put off by 100 s, so the units on the field are those this test adds by
    // hand.
    ASSERT_NE(enter(makeLevel({wave({monster(1)}, 100)})), nullptr);
    engine::ScopedLogCapture capture;
    for (int line : {-3, 6, 40}) {
        VariantMap entry = monster(line);
        entry["KeepLine"] = true;
        engine::Node* unit = battle->addEnemyToScene(entry);
        ASSERT_NE(unit, nullptr);
        // A line below the field goes to the first and one above it to the last: -3 becomes 0,
        // while 6 and 40 both become 5. The unit is still created in each case, and each case
        // leaves one report, which makes the three assertions counted below.
        const int expected = line < 0 ? 0 : 5;
        EXPECT_EQ(battle->getBattleField()->getLineNumber(unit->getPositionY()), expected) << line;
    }
    EXPECT_EQ(capture.assertionCount(), 3u);
}

// A unit born at a point (a brood's spiderling at its spawn bone) starts on the field's lines even
// when the point lies above the top line or below the first.
TEST_F(GameSceneTest, UnitsBornAtAPointStartOnTheLines) {
    ASSERT_NE(enter(makeLevel({wave({monster(1)}, 100)})), nullptr);
    BattleField* field = battle->getBattleField();
    const float top = field->getLineYPosition(5) + field->getLineHeight();
    const float bottom = field->getLineYPosition(0);
    struct {
        float y;
        int line;
    } const cases[] = {{top + 30, 5}, {top + 400, 5}, {bottom - 20, 0}, {bottom + 250, 2}};
    for (const auto& c : cases) {
        const engine::Vec2 world = field->convertToWorldSpace({700, c.y});
        engine::Node* unit =
            battle->addEnemyToScene(GameScene::getUnitName("TestMonster", Level::DEFAULT_SKIN), world, true);
        ASSERT_NE(unit, nullptr);
        // The unit's position is given in its parent's space, so it is taken to world space and
        // from there into the field's before the line is asked for. Only the height may be
        // corrected: x has to match the birth point.
        const float y =
            field->convertToNodeSpace(unit->getParent()->convertToWorldSpace(unit->getPosition())).y;
        EXPECT_EQ(field->getLineNumber(y), c.line) << c.y;
        EXPECT_NEAR(unit->getParent()->convertToWorldSpace(unit->getPosition()).x, world.x, 0.01f);
    }
}

// The hero has a controller; the end of a battle stops the hero and every monster's brain.
TEST_F(GameSceneTest, DefeatStopsEveryUnitsController) {
    ASSERT_NE(enter(makeLevel({wave({monster(1), monster(3)})})), nullptr);
    seconds(1.5f);
    ASSERT_EQ(monsters().size(), 2u);
    auto* heroController = findComponent<UnitController>(battle->getHero());
    ASSERT_NE(heroController, nullptr);
    EXPECT_TRUE(heroController->isEnabled());
    // The monsters are shown to be controlled and walking first, so the checks after the defeat
    // prove a change and not a state they were in all along.
    for (engine::Node* unit : monsters()) {
        ASSERT_NE(findComponent<UnitController>(unit), nullptr);
        EXPECT_TRUE(findComponent<MovementComponent>(unit)->isMoving());  // walking to the wall
    }
    battle->defeat();
    EXPECT_FALSE(heroController->isEnabled());
    for (engine::Node* unit : monsters()) {
        EXPECT_FALSE(findComponent<UnitController>(unit)->isEnabled());
        EXPECT_FALSE(findComponent<MovementComponent>(unit)->isMoving());
    }
}

TEST_F(GameSceneTest, MonsterBarFollowsAndGoesAfterTheDeath) {
    ASSERT_NE(enter(makeLevel({wave({monster(1, true)})})), nullptr);
    seconds(1.5f);
    ASSERT_EQ(monsters().size(), 1u);
    engine::Node* unit = monsters()[0];
    // A monster's bar is a child of the objects node, beside the unit and not below it. It
    // therefore has to be removed on its own when the unit dies, and it is counted here by type.
    std::size_t bars = 0;
    for (engine::Node* child : battle->getObjectsNode()->getChildren())
        bars += dynamic_cast<SimpleStatusBar*>(child) != nullptr;
    EXPECT_EQ(bars, 1u);
    auto* health = dynamic_cast<HealthComponent*>(unit->getComponent(HealthComponent::COMPONENT_NAME));
    // A health below zero has to kill just as zero does.
    health->setHealth(-5);
    seconds(0.2f);
    bars = 0;
    for (engine::Node* child : battle->getObjectsNode()->getChildren())
        bars += dynamic_cast<SimpleStatusBar*>(child) != nullptr;
    EXPECT_EQ(bars, 0u);
}

TEST_F(GameSceneTest, HeroHealthMovesTheBarWithinItsRange) {
    ASSERT_NE(enter(makeLevel({wave({monster(1)})})), nullptr);
    auto* health =
        dynamic_cast<HealthComponent*>(battle->getHero()->getComponent(HealthComponent::COMPONENT_NAME));
    engine::Node* bar = battle->getStatusBar()->getHealthBar();
    health->setHealth(25);
    // The bar is moved by its anchor, whose x is one minus the share of health left: 25 of 100
    // gives 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(bar->getAnchorPoint().x, 0.75f);
    // The status bar takes a share of health, unlike the component above, which takes points.
    // Shares outside 0 to 1 are clamped: -0.5 counts as empty and puts the anchor at 1, while 1.5
    // counts as full and puts it at 0.
    battle->getStatusBar()->setHealth(-0.5f);
    EXPECT_FLOAT_EQ(bar->getAnchorPoint().x, 1);
    battle->getStatusBar()->setHealth(1.5f);
    EXPECT_FLOAT_EQ(bar->getAnchorPoint().x, 0);
}

TEST_F(GameSceneTest, MissingBattlefieldGivesNoBattle) {
    engine::RefPtr<Level> level = Level::create(
        "T-2", VariantMap{{"BattleField", "Nowhere"},
                          {"Rewards", VariantList{VariantMap{{"Currency", "Coins"}, {"Amount", 1}}}},
                          {"Waves", VariantList{wave({monster(1)})}}});
    // The level itself is accepted, since the battlefield's name is not checked when the level is
    // read. The failure comes only when the scene is created: a null result and a report from
    // `loadField`.
    ASSERT_NE(level, nullptr);
    engine::ScopedLogCapture capture;
    EXPECT_EQ(GameScene::create(level.get()), nullptr);
    EXPECT_TRUE(capture.contains("loadField"));
}

// The developer keys: W hits wall part 0 for 250, K kills every monster, H kills the hero.
TEST_F(GameSceneTest, DevKeysShowEndingsAndRepair) {
    // The switch is static and applies to every battle in the process, so it is turned on before
    // this one is entered and turned off again at the end.
    GameScene::setDevKeysEnabled(true);
    ASSERT_NE(enter(makeLevel({wave({monster(1), monster(2)})})), nullptr);
    seconds(1.5f);
    ASSERT_EQ(monsters().size(), 2u);
    auto key = [this](engine::KeyCode code) {
        input().dispatchKeyPressed(code);
        input().dispatchKeyReleased(code);
    };
    WallPart* part = battle->getWall()->getPartAtLine(0);
    auto* wallHealth = dynamic_cast<WallHealth*>(part->getComponent(WallHealth::COMPONENT_NAME));
    const float before = wallHealth->getHealth();
    key(engine::KeyCode::W);
    EXPECT_FLOAT_EQ(wallHealth->getHealth(), before - 250);
    // Killing every monster leaves the only wave empty, so the level is won by the usual rule.
    key(engine::KeyCode::K);
    seconds(0.5f);
    EXPECT_TRUE(battle->hasEnded());
    ASSERT_NE(battle->getGameOverScreen(), nullptr);
    EXPECT_FALSE(battle->getGameOverScreen()->getShowAdvertise());  // the victory screen
    GameScene::setDevKeysEnabled(false);
}

TEST_F(GameSceneTest, HeroThatCannotBeBuiltIsReportedAndNoBattleStarts) {
    engine::FileUtils::getInstance().setWritablePath(std::string(WW_SOURCE_DIR) +
                                                     "/tests/fixtures/battle/NoSuchDir/");
    engine::RefPtr<Level> level = makeLevel({wave({monster(1)})});
    engine::RefPtr<GameScene> scene = GameScene::create(level.get());
    ASSERT_NE(scene, nullptr);
    // The name is replaced between creation and the first frame. The hero is built only when the
    // scene is entered, so `create` still succeeds and the failure shows once the frame has run.
    scene->setHero("Nobody");
    engine::ScopedLogCapture capture;
    director().pushScene(scene->wrapToScene());
    frames(1);
    EXPECT_GE(capture.assertionCount(), 1u);
    EXPECT_FALSE(scene->isBattleRunning());
    EXPECT_EQ(scene->getLevelManager(), nullptr);
    // The texture cache outlives the scene, so a start that breaks off must not leave its load
    // listener registered there.
    EXPECT_FALSE(engine::TextureCache::getInstance().hasLoadListener());
    director().popScene();
    frames(1);
}

}  // namespace

namespace {

// "<amount> <currency> (<chance>%)" or the item's name with its chance.
std::string describe(const Reward& reward) {
    // `std::to_string` writes six decimals, so 400 coins at 100 % read "400.000000 Coins
    // (100.000000%)". The text is only compared between two runs and printed on failure. A reward
    // with neither money nor item gives "?" and is not read through a null pointer.
    std::string text = reward.getMoney() ? std::to_string(reward.getMoney()->getAmount()) + " " +
                                               reward.getMoney()->getCurrencyName()
                       : reward.getItem() ? reward.getItem()->getName()
                                          : "?";
    return text + " (" + std::to_string(reward.getChance()) + "%)";
}

// What a battle came to: when it ended (in scheduler steps), what was spawned where, and the pay.
struct Outcome {
    uint64_t endStep = 0;
    std::vector<engine::Vec2> positions;
    std::vector<float> health;
    std::vector<std::string> rewards;
    // Compares member by member, the health values without a tolerance, so a run that drifts by a
    // rounding error counts as a different outcome.
    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this function through the type's namespace, so it has to stay beside `Outcome`.
// It reads `health` with the index of `positions`, and the two must be filled in step.
void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << "end step " << outcome.endStep << ";";
    for (std::size_t i = 0; i < outcome.positions.size(); ++i)
        *out << " (" << outcome.positions[i].x << ", " << outcome.positions[i].y << ") " << outcome.health[i];
    for (const std::string& reward : outcome.rewards) *out << "; " << reward;
}

class BattleSpeedTest : public GameSceneTest {
protected:
    // A timed level of walking monsters, fought at `speed` steps per frame with a fixed delta.
    Outcome fight(int speed) {
        while (director().getSceneStackSize() > 1) director().popScene();
        frames(1);
        // The team register is static and a test calls `fight` twice, so members left from the
        // first battle would be counted among the second one's monsters.
        TeamComponent::reset();
        // The battle takes its speed from the stored setting as it starts, so the value has to be
        // written before `enter`.
        engine::UserDefault::getInstance().setIntegerForKey(SpeedButton::SPEED_KEY, speed);
        seedRandom(7);
        engine::RefPtr<Level> level = makeLevel(
            {wave({monster(0), monster(2), monster(4), monster(5)}), wave({monster(1), monster(3)}, 1.5f)},
            "TIME", 4, speed == 1 ? "T-1x" : "T-fast");  // both first wins
        // Seeded once more after the level has been built, so that numbers drawn in between cannot
        // shift the draws of the fight.
        seedRandom(7);
        EXPECT_NE(enter(level.get()), nullptr);
        Outcome outcome;
        uint64_t steps = 0;
        for (int frame = 0; frame < 2000 && !battle->hasEnded(); ++frame) {
            if (frame == 30) {  // a hit in the middle of the fight
                for (engine::Node* unit : monsters())
                    dynamic_cast<HealthComponent*>(unit->getComponent(HealthComponent::COMPONENT_NAME))
                        ->setHealth(12);
            }
            // The number of steps is read before the frame runs, because the frame that ends the
            // battle sets it back to 1. Adding steps and not frames is what makes the end
            // comparable between speeds.
            steps += static_cast<uint64_t>(director().getTicksPerFrame());
            frames(1);
        }
        EXPECT_TRUE(battle->hasEnded());
        EXPECT_EQ(director().getTicksPerFrame(), 1);
        outcome.endStep = steps;
        // Read directly after the end, while the units are still in their team. The deaths that
        // follow a win are posted by later frames and would empty this list.
        for (engine::Node* unit : monsters()) {
            outcome.positions.push_back(unit->getPosition());
            outcome.health.push_back(
                dynamic_cast<HealthComponent*>(unit->getComponent(HealthComponent::COMPONENT_NAME))
                    ->getHealth());
        }
        for (const auto& reward : battle->getShownRewards()) outcome.rewards.push_back(describe(*reward));
        return outcome;
    }
};

// Fast-forward runs more steps per frame, each as long as at 1x: the battle comes out the same.
TEST_F(BattleSpeedTest, ThreeTimesFasterEndsAtTheSameStepWithTheSameField) {
    const Outcome normal = fight(1);
    const Outcome fast = fight(3);
    // Both waves are on the field at the end: four monsters of the first and two of the second.
    EXPECT_EQ(normal.positions.size(), 6u);
    EXPECT_EQ(fast, normal);
    // The level lasts 4 s, about 240 steps of 1/60 s. A floor of 200 makes sure that the two
    // outcomes are not equal merely because both battles stopped at the start.
    EXPECT_GT(normal.endStep, 200u);
    for (const engine::Vec2& position : normal.positions) EXPECT_LT(position.x, 1000);  // they walked in
}

// The battle digest taken every battle second is the same sequence at 1x, 2x and 3x: the speed
// button runs more steps per frame, never different ones. Biters reach the wall and hit it, so
// walking, attacks, wall damage and the random draws all go into the digests.
TEST_F(BattleSpeedTest, EverySpeedGivesTheSameDigestSequence) {
    constexpr uint64_t STEPS_PER_DIGEST = 60;
    auto digests = [this](int speed) {
        while (director().getSceneStackSize() > 1) director().popScene();
        frames(1);
        TeamComponent::reset();
        engine::UserDefault::getInstance().setIntegerForKey(SpeedButton::SPEED_KEY, speed);
        seedRandom(7);
        engine::RefPtr<Level> level =
            makeLevel({wave({VariantMap{{"Type", "TestBiter"}, {"Line", 1}}, monster(3),
                             VariantMap{{"Type", "TestBiter"}, {"Line", 4}}}),
                       wave({monster(0), monster(5)}, 1.5f)},
                      "TIME", 6, "T-digest");
        seedRandom(7);
        // Counted per step, first of every step: the digest sees the field after whole steps,
        // whatever their number per frame (the one that applies the speed runs the rest at once).
        std::vector<uint64_t> sequence;
        uint64_t steps = 0;
        // Only the address of this variable is used: it is the key under which the update is
        // scheduled and later taken off again.
        const int probe = 0;
        director().getScheduler().scheduleUpdate(
            [this, &sequence, &steps](float) {
                // Step 0 is divisible by 60 as well and is left out, since no battle time has
                // passed by then.
                if (steps > 0 && steps % STEPS_PER_DIGEST == 0 && battle)
                    sequence.push_back(BattleReport::computeDigest(*battle));
                ++steps;
            },
            &probe, -1000, false);
        EXPECT_NE(enter(level.get()), nullptr);
        for (int frame = 0; frame < 3000 && battle && !battle->hasEnded(); ++frame) frames(1);
        // The callback refers to `sequence` and `steps`, which are locals of this lambda, so it
        // has to be unscheduled before they go out of scope.
        director().getScheduler().unscheduleUpdate(&probe);
        EXPECT_TRUE(battle && battle->hasEnded());
        Profile::resetForTests();  // each run its own first win
        return sequence;
    };
    const std::vector<uint64_t> normal = digests(1);
    // The level lasts 6 s, about 360 steps, so at least five whole digest intervals fit in. The
    // floor keeps the comparison below from passing on empty lists.
    EXPECT_GE(normal.size(), 5u);
    EXPECT_NE(normal.front(), normal.back());  // the field changed as the battle went on
    for (int speed : {2, 3}) EXPECT_EQ(digests(speed), normal) << speed << "x";
}

// A picked-up drop puts an aura on the hero: the item's effects for the drawn 5 to 11 seconds.
TEST_F(GameSceneTest, PickedUpDropGivesTheHeroAnAuraOfItsEffects) {
    ASSERT_NE(enter(makeLevel({wave({monster(2)})})), nullptr);
    SpawnItemInfo* info = SpawnItemInfo::create();
    info->setItemPath("Items/AuraTestPotion.plist");
    info->setLocation({500, 200});
    // The item stays far longer than the 0.8 s that pass before the tap, so it cannot vanish
    // first.
    info->setStayDuration(10);
    battle->spawnItem(info);
    // The drop is the newest child of the objects node, so it has to be taken right after the
    // spawn, before frames can add others. The reference keeps the node alive through the pick-up.
    engine::RefPtr<engine::Node> dropped(battle->getObjectsNode()->getChildren().back());
    seconds(0.8f);
    ASSERT_TRUE(tap(centreOf(dropped.get())));
    auto* effects =
        dynamic_cast<EffectsComponent*>(battle->getHero()->getComponent(EffectsComponent::COMPONENT_NAME));
    ASSERT_NE(effects, nullptr);
    ASSERT_EQ(effects->getDurationEffects().size(), 1u);
    const float duration = effects->getDurationEffects()[0]->getDuration();
    EXPECT_GE(duration, 5);
    EXPECT_LE(duration, 11);
    // The length is drawn at random, so the wait is read from the effect itself. Half a second
    // more carries it past the expiry.
    seconds(duration + 0.5f);
    EXPECT_TRUE(effects->getDurationEffects().empty());
}

// Ending the battle freezes the projectiles: a barrel rolling in, even one already touched, never
// explodes afterwards.
TEST_F(GameSceneTest, StoppedBattleLeavesRollingBarrelsUnexploded) {
    ASSERT_NE(enter(makeLevel({wave({monster(2)})})), nullptr);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/Area.plist");
    engine::RefPtr<Prefab> prefab(Prefab::createWithContentsOfFile("Projectiles/Barrel.plist"));
    // The second round has the barrel enter a collision with the hero before the stop, so a burst
    // that is already due has to be held back as well.
    for (bool touched : {false, true}) {
        SCOPED_TRACE(touched);
        engine::RefPtr<engine::Node> node(prefab->instantiate());
        battle->getObjectsNode()->addChild(node.get());
        auto* barrel = dynamic_cast<BarrelProjectile*>(node->getComponent(Projectile::COMPONENT_NAME));
        ASSERT_NE(barrel, nullptr);
        // The barrel gets only 0.2 s on its way, so the stop finds it still rolling; the 3 s
        // afterwards give it the chance to explode if it were not frozen.
        barrel->launch(TargetPosition::create({600, 150}), battle->getHero());
        seconds(0.2f);
        if (touched)
            barrel->onEnterCollision(nullptr, dynamic_cast<PhysicsComponent*>(battle->getHero()->getComponent(
                                                  PhysicsComponent::COMPONENT_NAME)));
        battle->stopBattle();
        seconds(3);
        EXPECT_FALSE(barrel->hasExploded());
        node->removeFromParent();
    }
}

// The battle's statistics: scored deaths between start and stop, reported only from survival.
class GameSceneStatisticsTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The shipped "FirstBlood" alone, so that a kill moves an achievement.
        FileUtilsExtension::getInstance().setDirectoryIndex(
            {{"GameResources", VariantMap{{"Achievements", VariantMap{{"FirstBlood.plist", true}}}}}},
            engine::FileUtils::getInstance().getSearchPaths());
        // The base `SetUp` reset the profile before the directory index was narrowed, so it is
        // reset again to be built from the new one.
        Profile::resetForTests();
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        // The directory index belongs to the whole process and would otherwise leave later tests
        // with a single achievement.
        FileUtilsExtension::getInstance().resetDirectoryIndex();
    }
    // Posts the death of a unit made for the occasion that never stood on the field. Scores can
    // thus be added in exact amounts while the level's own monsters and waves stay untouched.
    static void kill(int score) {
        postEvent(GameEvents::UNIT_DEATH, ww::testing::makeUnit({"Undead"}, "Zombie", score).get());
    }
    ww::testing::RecordingGameServices services;
};

TEST_F(GameSceneStatisticsTest, OnlySurvivalSubmitsTheScoreWhenTheBattleStops) {
    struct Case {
        const char* name;
        std::string mode;
        std::vector<std::pair<std::string, long>> scores;
    };
    // The tracker counts 10 + 25 = 35 in both modes; the cases differ only in whether the sum is
    // handed to the score service when the battle stops.
    const Case cases[] = {{"survival", "SURVIVAL", {{"wallwarden.survival", 35}}},
                          {"campaign", "KILL_ALL", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.scores.clear();
        while (director().getSceneStackSize() > 1) director().popScene();
        frames(1);
        ASSERT_NE(enter(makeLevel({wave({monster(1)}, 30)}, c.mode)), nullptr);
        kill(10);
        kill(25);
        battle->defeat();
        kill(100);  // after the stop: not this battle's
        EXPECT_EQ(battle->getStatistics()->getTotalScore(), 35);
        EXPECT_EQ(battle->getStatistics()->getKillCount(), 2);
        EXPECT_EQ(services.scores, c.scores);
    }
}

TEST_F(GameSceneStatisticsTest, ARestartStartsAFreshTrackerAndALeftBattleHearsNothing) {
    ASSERT_NE(enter(makeLevel({wave({monster(1)}, 30)}, "SURVIVAL")), nullptr);
    kill(10);
    // Holding the old tracker lets the test read it after the restart. It also keeps its memory in
    // use, so the new tracker cannot get the same address and make the comparison of pointers
    // meaningless.
    engine::RefPtr<StatisticTracker> first(battle->getStatistics());
    battle->restart();
    frames(1);
    ASSERT_NE(battle->getStatistics(), first.get());
    EXPECT_FALSE(first->isTracking());
    kill(5);
    EXPECT_EQ(battle->getStatistics()->getTotalScore(), 5);
    EXPECT_EQ(first->getTotalScore(), 10);

    // Every reference held here is dropped and the pool drained before the last death is posted. A
    // subscription that outlived its tracker would then call into a destroyed object.
    first = nullptr;
    director().popScene();
    battle = nullptr;
    frames(2);
    engine::AutoreleasePool::getInstance().drain();
    kill(7);  // the battle and its tracker are gone
}

TEST_F(GameSceneStatisticsTest, TheStopSavesTheAchievements) {
    ASSERT_NE(enter(makeLevel({wave({monster(1)}, 30)})), nullptr);
    kill(10);
    // One kill completes this achievement, and the service hears of it at once, while the battle
    // is still running. The file read below is looked at only after the stop and holds the raw
    // count of 1, not the percentage.
    EXPECT_EQ(services.achievements,
              (std::vector<std::pair<std::string, double>>{{"wallwarden.FirstBlood", 100}}));
    battle->defeat();
    EXPECT_EQ(
        engine::FileUtils::getInstance().getValueMapFromFile(Profile::getInstance()->getAchievementsPath()),
        (VariantMap{{"FirstBlood", VariantMap{{"Kill", VariantMap{{"CurrentCount", 1}}}}}}));
}

TEST_F(GameSceneTest, HeroShootsWhereTheFingerIsAndItsSpellButtonsCharge) {
    ASSERT_NE(enter(makeLevel({wave({monster(2)})})), nullptr);
    ActiveUnitControl* control = battle->getActiveControl();
    ASSERT_NE(control, nullptr);
    auto* weapon = findComponent<WeaponComponent>(battle->getHero());
    ASSERT_TRUE(weapon && weapon->getWeaponItem());
    const float fullMagazine = weapon->getWeaponItem()->getAmmoCount();

    // The FastAccess spells, rightmost button first.
    const std::vector<SpellButton*>& buttons = battle->getSpellControls();
    ASSERT_EQ(buttons.size(), 3u);
    const char* const names[] = {"Meteor", "Lightning", "Fury"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        ASSERT_NE(buttons[i]->getSpell(), nullptr);
        EXPECT_EQ(buttons[i]->getSpell()->getName(), names[i]);
        if (i > 0) EXPECT_LT(buttons[i]->getPositionX(), buttons[i - 1]->getPositionX());
    }

    // Keeps the lowest count ever heard, because a reading taken after the burst could find the
    // magazine already refilled.
    struct LowestAmmo : WeaponListener {
        void onChangedAmmoCount(int count, float) override { lowest = std::min(lowest, count); }
        int lowest = 1000;
    } heard;
    weapon->addListener(&heard);
    ASSERT_TRUE(control->attackBegan({700, 300}));
    EXPECT_EQ(weapon->getTarget()->getPosition(), (engine::Vec2{700, 300}));
    seconds(1.5f);
    control->attackEnded();
    // The weapon outlives this object on the stack, so the listener has to be taken off before the
    // function ends.
    weapon->removeListener(&heard);
    EXPECT_LT(heard.lowest, static_cast<int>(fullMagazine));  // bolts went out (the magazine refills fast)
    ASSERT_NE(buttons[0]->getChargeIndicator(), nullptr);
    EXPECT_TRUE(buttons[0]->getChargeIndicator()->isVisible());  // shaded while charging

    // A press selects and starts aiming; a second press cancels.
    buttons[2]->getSpell()->charge(100);
    battle->onButtonPressed(buttons[1]);
    EXPECT_TRUE(buttons[1]->isSelected());
    EXPECT_TRUE(control->isAiming());
    battle->onButtonPressed(buttons[1]);
    EXPECT_FALSE(buttons[1]->isSelected());
    EXPECT_FALSE(control->isAiming());
    // Cancelling must also leave time at its normal pace, or the rest of the battle would run at
    // the wrong speed.
    EXPECT_FLOAT_EQ(engine::Director::getInstance().getTimeScale(), 1);
}

}  // namespace

namespace {

// The end screens over a battle: what they pay and show, and what a tap on them does.
class GameSceneEndTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // Waves a test steps through: the first ends when its monster dies.
        waves = {wave({monster(1)}), wave({monster(2)}, 30)};
    }
    // Takes the stack down to the base scene first, so the cases of a loop do not pile battles on
    // one another. After it the stack holds two scenes, the base and the battle, which the tests
    // count on.
    GameScene* enterFresh(const std::string& mode = "KILL_ALL") {
        while (director().getSceneStackSize() > 1) director().popScene();
        frames(1);
        return enter(makeLevel(waves, mode));
    }
    void killAll() {
        for (engine::Node* unit : monsters()) findComponent<HealthComponent>(unit)->setHealth(0);
    }
    static float coins() { return Profile::getInstance()->getCurrencyAmount("Coins"); }

    VariantList waves;
    // Both recorders are members, so they are in place before a battle is entered and live for the
    // whole test. Tests that run several cases have to reset the counts themselves.
    ww::testing::RecordingRatingPrompt ratings;
    ww::testing::RecordingAdvertising adverts;
};

// The level pays 400 coins on a win (half on a replay of a won level) and 60 on a defeat, scaled
// by the share fought: 2 x wave index / 2 waves. The screen pays ceil(x 1.5) and shows it.
TEST_F(GameSceneEndTest, EndScreensPayWhatTheyShow) {
    struct Case {
        const char* name;
        bool won, wonBefore, secondWave;
        float paid;
        bool advert;
    };
    // First win: 400 x 1.5 = 600. Repeated win: 400 / 2 x 1.5 = 300. A defeat in the first wave
    // has index 0 and pays 2 x 0 / 2 = 0 of the reward; in the second it is 2 x 1 / 2 = 1, so 60 x
    // 1.5 = 90. The cases share one profile, so the first win has to stay at the top.
    const Case cases[] = {{"FirstWin", true, false, false, 600, false},
                          {"RepeatedWin", true, true, false, 300, false},
                          {"DefeatInTheFirstWave", false, false, false, 0, true},
                          {"DefeatInTheSecondWave", false, false, true, 90, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wonBefore) Profile::getInstance()->setLevelCompleted("T-1");  // else a fresh profile
        ASSERT_NE(enterFresh(), nullptr);
        seconds(1.5f);
        if (c.secondWave) {
            killAll();
            seconds(0.5f);
            // The index moves on as soon as the first wave is cleared, although the second wave's
            // monster is still waiting out its delay of 30 s. The defeat is paid by this index.
            ASSERT_EQ(battle->getLevelManager()->getCurrentWaveIndex(), 1);
        }
        adverts.interstitials = 0;
        const float before = coins();
        if (c.won)
            battle->victory();
        else
            battle->defeat();
        GameOverScene* screen = battle->getGameOverScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getParent(), battle.get());
        EXPECT_EQ(screen->getShowAdvertise(), c.advert);
        EXPECT_FLOAT_EQ(coins() - before, c.paid);
        // The coins were already in the profile when the battle ended. This second is for the
        // screen, whose shown amount is compared only afterwards.
        seconds(1);
        MoneyNode* shown = screen->getMoneyNode("Coins");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->isVisible(), c.paid > 0);
        if (c.paid > 0) EXPECT_EQ(shown->getShownAmount(), static_cast<long>(c.paid));
        EXPECT_FALSE(screen->getScoreNode()->isVisible());  // no score outside survival
        seconds(1.1f);
        EXPECT_EQ(adverts.interstitials, c.advert ? 1 : 0);
    }
}

// Nothing before 2 s, then one tap of three: a won battle is popped and the rating prompt offered
// once, 0.8 s after the pop; a lost level opens the replay dialog, whose Play replays it in place;
// a lost survival battle is popped. Only the defeat costs energy: the replay costs nothing more.
TEST_F(GameSceneEndTest, ATapOnTheEndScreenLeadsOn) {
    struct Case {
        const char* name;
        std::string mode;
        bool won;
        bool popped;
        int restarts, prompts;
        float energyCost;
    };
    const Case cases[] = {{"Victory", "KILL_ALL", true, true, 0, 1, 0},
                          {"Defeat", "KILL_ALL", false, false, 1, 0, 1},
                          {"SurvivalDefeat", "SURVIVAL", false, true, 0, 0, 0}};
    // The replay dialog's reward tiles show potion and key icons, loaded at launch.
    for (const char* sheet : {"Images/Potions.plist", "LayoutImages/MoneyPack.plist"})
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ratings.prompts = 0;
        ASSERT_NE(enterFresh(c.mode), nullptr);
        const float energyBefore = energy();
        if (c.won)
            battle->victory();
        else
            battle->defeat();
        // The reference keeps the screen alive after it has been taken out of the battle, since
        // its parent is checked then.
        engine::RefPtr<GameOverScene> screen(battle->getGameOverScreen());
        ASSERT_NE(screen, nullptr);
        // Together with the frame inside `tap` and the one after it this makes 1.9 + 2 / 60 = 1.93
        // s, still short of the 2 s. The further 0.2 s then cross the limit.
        seconds(1.9f);
        // The early tap is claimed although nothing follows from it, so it does not fall through
        // to the battle below.
        EXPECT_TRUE(tap({512, 384}));
        frames(1);
        EXPECT_EQ(screen->getParent(), battle.get()) << "a tap before 2 s";
        seconds(0.2f);
        // Only the first of these taps may count. A second pop or a second replay would show in
        // the stack size and the restart count below.
        for (int i = 0; i < 3; ++i) tap({512, 384});
        if (!c.won && !c.popped) {
            auto* replay = NodeExtension::findChildOfType<PrepareDialog>(director().getRunningScene());
            ASSERT_NE(replay, nullptr);
            EXPECT_EQ(battle->getRestartCount(), 0);
            replay->play();
            frames(1);
        }
        EXPECT_EQ(screen->getParent(), nullptr);
        // A battle that was popped still knows its end screen, even though the screen has no
        // parent any more; a replay in place clears the pointer for the next end.
        EXPECT_EQ(battle->getGameOverScreen(), c.popped ? screen.get() : nullptr);
        EXPECT_EQ(director().getSceneStackSize(), c.popped ? 1u : 2u);
        EXPECT_EQ(battle->getRestartCount(), c.restarts);
        EXPECT_EQ(battle->isBattleRunning(), !c.popped);
        EXPECT_NEAR(energyBefore - energy(), c.energyCost, ENERGY_TOLERANCE);
        // The pop came within the taps' frames; the prompt follows it by 0.8 s, once.
        EXPECT_EQ(ratings.prompts, 0);
        // The time of the prompt is bracketed: none after 0.7 s, one after 0.9 s, and still one
        // after two more seconds.
        seconds(0.7f);
        EXPECT_EQ(ratings.prompts, 0);
        seconds(0.2f);
        EXPECT_EQ(ratings.prompts, c.prompts);
        seconds(2);
        EXPECT_EQ(ratings.prompts, c.prompts);
    }
}

// A won battle's prompt comes after its scene is gone: it holds nothing of it.
TEST_F(GameSceneEndTest, ThePromptOutlivesThePoppedBattle) {
    ASSERT_NE(enterFresh(), nullptr);
    battle->victory();
    seconds(2.1f);
    tap({512, 384});
    frames(1);
    ASSERT_EQ(director().getSceneStackSize(), 1u);
    // The last reference goes while the prompt is still pending, so the battle is destroyed within
    // the 0.8 s. The prompt must then come from something that does not belong to it.
    battle = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    seconds(1);
    EXPECT_EQ(ratings.prompts, 1);
}

// In Russian a won level with an end quest tells it in place of the battle, once; its end leaves
// for the map and the prompt follows.
TEST_F(GameSceneEndTest, ARussianWinTellsTheEndQuestThenLeavesForTheMap) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/tests/fixtures/battle/",
                                                     std::string(WW_SOURCE_DIR) + "/GameResources/",
                                                     std::string(WW_BINARY_DIR) + "/generated-resources/"});
    // The index may have been built from the former search paths, so it is reset to take in the
    // folder of generated resources.
    FileUtilsExtension::getInstance().resetDirectoryIndex();
    Localization::getInstance()->setLanguage("ru");
    engine::RefPtr<Level> level(Level::create(
        "T-2", VariantMap{{"BattleField", "Cave"},
                          {"Mode", "KILL_ALL"},
                          {"EndQuest", "Ch1_Scout"},
                          {"Rewards", VariantList{VariantMap{{"Currency", "Coins"}, {"Amount", 10}}}},
                          {"Waves", waves}}));
    while (director().getSceneStackSize() > 1) director().popScene();
    frames(1);
    ASSERT_NE(enter(level.get()), nullptr);
    battle->victory();
    seconds(2.1f);
    tap({512, 384});
    frames(2);
    QuestScene* quest = nullptr;
    // The quest screen is a child of the running scene and not the scene itself, so it is looked
    // for among the children.
    for (engine::Node* child : director().getRunningScene()->getChildren())
        if (auto* found = dynamic_cast<QuestScene*>(child)) quest = found;
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(director().getSceneStackSize(), 2u) << "in the battle's place";
    // The mark is set while the quest is still on show, before `onFinish`, which is what limits it
    // to one telling.
    EXPECT_TRUE(Profile::getInstance()->wasQuestShown("T-2", "After"));
    quest->onFinish();
    frames(2);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    seconds(0.9f);
    EXPECT_EQ(ratings.prompts, 1);
    // The language and the directory index are shared by the whole process, so both are put back
    // for the tests that follow.
    Localization::getInstance()->setLanguage("en");
    FileUtilsExtension::getInstance().resetDirectoryIndex();
}

TEST_F(GameSceneStatisticsTest, OnlyTheSurvivalDefeatScreenShowsTheScore) {
    struct Case {
        const char* name;
        std::string mode;
        bool shown;
    };
    for (const Case& c : {Case{"survival", "SURVIVAL", true}, Case{"campaign", "KILL_ALL", false}}) {
        SCOPED_TRACE(c.name);
        while (director().getSceneStackSize() > 1) director().popScene();
        frames(1);
        ASSERT_NE(enter(makeLevel({wave({monster(1)}, 30)}, c.mode)), nullptr);
        kill(10);
        kill(25);
        battle->defeat();
        GameOverScene* screen = battle->getGameOverScreen();
        ASSERT_NE(screen, nullptr);
        // The score node exists in both modes and only its visibility differs. The text, 10 + 25 =
        // 35, is read only where it is shown.
        EXPECT_EQ(screen->getScoreNode()->isVisible(), c.shown);
        if (c.shown) EXPECT_EQ(screen->getScoreLabel()->getString(), "35");
    }
}

// Every shipped monster kind, alone in a battle: its weapon asks its skeleton only for pictures
// the skeleton draws (claws, fists and charges have none and leave the skeleton as it is), and
// nothing is reported.
struct MonsterKind {
    std::string folder, name;
};

void PrintTo(const MonsterKind& kind, std::ostream* out) {
    *out << kind.folder << "/" << kind.name;
}

// Runs while the tests are being registered, before a fixture has set any search path, so it reads
// the source tree directly. A plist added to either folder gets its own test without a change
// here; other files and subfolders are passed over.
std::vector<MonsterKind> shippedMonsterKinds() {
    std::vector<MonsterKind> kinds;
    for (const char* folder : {"Monsters", "Bosses"}) {
        const std::filesystem::path units =
            std::filesystem::path(WW_SOURCE_DIR) / "GameResources/Units" / folder;
        for (const auto& file : std::filesystem::directory_iterator(units))
            if (file.path().extension() == ".plist") kinds.push_back({folder, file.path().stem().string()});
    }
    // A directory is listed in no particular order, so sorting keeps the order of the tests the
    // same on every machine.
    std::sort(kinds.begin(), kinds.end(),
              [](const MonsterKind& a, const MonsterKind& b) { return a.name < b.name; });
    return kinds;
}

class MonsterKindBattleTest : public GameSceneTest, public ::testing::WithParamInterface<MonsterKind> {};

TEST_P(MonsterKindBattleTest, ShowsOnlyWeaponPicturesItsSkeletonDraws) {
    const MonsterKind& kind = GetParam();
    // Opened before the battle is entered, so reports made while the level and the monster are
    // being loaded count too.
    engine::ScopedLogCapture capture;
    ASSERT_NE(enter(makeLevel({wave(
                  {VariantMap{{"Type", kind.folder}, {"Skin", kind.name}, {"Line", 2}, {"KeepLine", true}}},
                  0.2f)})),
              nullptr);
    std::string fought;
    // Gives the monster 40 x 0.2 = 8 s on the field. Only the first name found is kept, so units
    // that join later do not replace it.
    for (int i = 0; i < 40; ++i) {
        seconds(0.2f);
        for (engine::Node* unit : monsters())
            if (fought.empty()) fought = findComponent<InfoComponent>(unit)->getValue("Name").asString();
    }
    // Shows that the wave really brought the kind under test; an empty field would otherwise pass
    // the checks below.
    EXPECT_EQ(fought, kind.name);
    // Each message is looked at by itself so that a failure prints which picture was asked for.
    // The assertion count after the loop covers reports of other kinds.
    for (const engine::LogRecord& record : capture.records())
        EXPECT_EQ(record.message.find("Can't set attachment"), std::string::npos) << record.message;
    EXPECT_EQ(capture.assertionCount(), 0u);
}

// The file's stem becomes the end of the test's name. GoogleTest accepts only letters, digits and
// underscores there, and the names must be unique, so two kinds may not share a file name across
// the two folders.
INSTANTIATE_TEST_SUITE_P(Shipped, MonsterKindBattleTest, ::testing::ValuesIn(shippedMonsterKinds()),
                         [](const ::testing::TestParamInfo<MonsterKind>& info) { return info.param.name; });

}  // namespace
