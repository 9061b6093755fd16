/*
 * Drives LevelManager through whole battles without the real battle scene. A test describes waves
 * as value maps, and startLevel makes a Level of them and starts a driver over RecordingScene,
 * which records spawn requests and endings and supplies plain enemy nodes. Time moves only when
 * step runs director frames, while kill takes monsters out of the team registry and the field, to
 * which the driver can react at once. Director, team, tag and cache state is shared by the
 * process, so the fixture clears it around a test and releases the driver before the scene it
 * points to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/Collections.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "app/TweenDisplayNode.h"
#include "app/ValueCache.h"
#include "base/Log.h"
#include "battle/Level.h"
#include "battle/LevelManager.h"
#include "battle/LevelManagerScene.h"
#include "media/Label.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "units/HealthComponent.h"
#include "units/TeamComponent.h"

using namespace ww;
using engine::Node;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Time moves in frames of this length, so an event shows up at the first frame that reaches its
// moment. The tests therefore look some frames before and after an expected time, not exactly at
// it.
constexpr float FRAME = 0.1f;

// Stands in for the battle scene: records what the driver asks of it. Its monsters are plain nodes
// of the enemies team on a field node of the running scene.
class RecordingScene : public LevelManagerScene {
public:
    RecordingScene() {
        stage = engine::Scene::create();
        field = Node::create();
        timer = TweenDisplayNode::create();
        timer->setLabel(engine::Label::create("Fonts/MinionBM.fnt", ""));
        timer->setFormatter(TweenDisplayNode::formatTimer);
        stage->addChild(field);
        stage->addChild(timer);
        engine::Director::getInstance().runWithScene(stage);
    }

    Node* addEnemyToScene(const VariantMap& entry) override {
        // The request is recorded before the type is checked, so spawned also holds entries that
        // produced no monster, while alive holds just the monsters made.
        spawned.push_back(entry);
        if (missingTypes.count(dictionaryGetString(entry, "Type", ""))) return nullptr;
        Node* monster = Node::create();
        monster->addComponent(TeamComponent::create(TeamComponent::ENEMIES_TEAM, true));
        field->addChild(monster);
        alive.emplace_back(monster);
        return monster;
    }
    void victory() override {
        // The count goes up before the callback, so an ending is recorded even when the callback
        // releases the driver that reported it.
        ++victories;
        if (onVictory) onVictory();
    }
    void defeat() override {
        ++defeats;
        if (onDefeat) onDefeat();
    }
    TweenDisplayNode* getTimerDisplay() override { return timer; }
    Node* getSpawnNodeParent() override { return field; }
    // Lines are numbered from 0, so 0 to 5 are the valid ones in the line checks below.
    int getLinesCount() const override { return 6; }

    // A monster dies: both its registry entries go, as at the end of a death.
    void kill(std::size_t count = 1) {
        for (std::size_t i = 0; i < count && !alive.empty(); ++i) {
            // The local reference keeps the monster alive once its entry has left the list, as it
            // still has to be unregistered and detached. The entry goes first because the driver
            // may end the battle during these calls, and callbacks should not find a dead monster
            // in alive.
            RefPtr<Node> monster = alive.front();
            alive.erase(alive.begin());
            static_cast<TeamComponent*>(monster->getComponent(TeamComponent::COMPONENT_NAME))->unregister();
            monster->removeFromParent();
        }
    }
    // The count is taken before the first death, so a monster that arrived in response to the
    // killing would be left standing.
    void killAll() { kill(alive.size()); }
    std::vector<int> lines() const {
        std::vector<int> result;
        // A missing "Line" is recorded as -1, which the range checks then reject.
        for (const VariantMap& entry : spawned) result.push_back(dictionaryGetInt(entry, "Line", -1));
        return result;
    }

    RefPtr<engine::Scene> stage;
    RefPtr<Node> field;
    RefPtr<TweenDisplayNode> timer;
    std::vector<VariantMap> spawned;
    std::vector<RefPtr<Node>> alive;
    std::set<std::string> missingTypes;
    int victories = 0;
    int defeats = 0;
    std::function<void()> onVictory;
    std::function<void()> onDefeat;
};

// The driver over a recording scene, the director stepped by hand at a fixed frame time.
class LevelManagerTest : public testing::Test {
protected:
    void SetUp() override {
        savedSearchPaths_ = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
        engine::Director::getInstance().reset();
        TeamComponent::reset();
        TagManager::getInstance().clear();
        // A fixed seed makes the random lines and delays repeat from run to run. Tests that need
        // variety seed again inside their own loops.
        seedRandom(7);
        // Places a minimal entry for each random potion in the value cache under its file name, so
        // that a lookup there needs no file.
        for (const char* potion : Level::RANDOM_POTIONS)
            ValueCache::getInstance().addValueMap(std::string(potion) + ".plist", {{"Class", "Consumable"}});
        scene = std::make_unique<RecordingScene>();
        step(FRAME);
    }
    void TearDown() override {
        // The driver was given a bare pointer to the scene, so it has to be gone before the scene
        // is destroyed. Dropping this reference is not enough while the autorelease pool still
        // holds the one from creation.
        manager = nullptr;
        engine::AutoreleasePool::getInstance().drain();  // every driver goes before its scene
        scene.reset();
        engine::Director::getInstance().reset();
        TeamComponent::reset();
        TagManager::getInstance().clear();
        ValueCache::getInstance().clear();
        engine::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
    }

    static VariantMap single(const std::string& type, float delay, VariantMap extra = {}) {
        extra["Type"] = type;
        extra["Delay"] = delay;
        return extra;
    }
    static VariantMap wave(VariantList entries, std::optional<float> delay = std::nullopt) {
        VariantMap result{{"ArrayEnemy", std::move(entries)}};
        // Without a delay the key is left out altogether, which is what lets a test reach the
        // default.
        if (delay) result["Delay"] = *delay;
        return result;
    }
    // Keys in extra such as "Mode" and "Time" pass through, but waves, battlefield and rewards are
    // overwritten. The returned pointer is borrowed: the fixture's manager holds the reference,
    // and a second call replaces it.
    LevelManager* startLevel(VariantList waves, VariantMap extra = {}) {
        extra["Waves"] = std::move(waves);
        extra["BattleField"] = "Cave";
        extra["Rewards"] = VariantList{VariantMap{{"Currency", "Coins"}, {"Amount", 10}}};
        RefPtr<Level> level = Level::create("Test", extra);
        manager = LevelManager::create(level, scene.get());
        manager->start();
        return manager.get();
    }
    static void step(float seconds) {
        // The small margin absorbs float rounding: step(0.5f) should run five frames, and a sum
        // that came out just under 0.5 would otherwise add a sixth.
        for (float t = 0; t < seconds - 1e-4f; t += FRAME) engine::Director::getInstance().mainLoop(FRAME);
    }

    std::unique_ptr<RecordingScene> scene;
    RefPtr<LevelManager> manager;
    std::vector<std::string> savedSearchPaths_;
};

}  // namespace

TEST_F(LevelManagerTest, OneWaveIsWonWhenItsLastMonsterDies) {
    startLevel({wave({single("Zombie", 0.5f), single("Zombie", 3)})});
    // The next-wave timer exists only while another wave is to come, and here the first wave is
    // also the last.
    EXPECT_FALSE(manager->hasNextWaveTimer());
    EXPECT_TRUE(manager->isLastWave());
    step(1);
    ASSERT_EQ(scene->spawned.size(), 1u);
    scene->killAll();  // the second one still waits on its delay
    EXPECT_EQ(scene->victories, 0);
    // This brings the battle to 3.5 s, past the second monster's 3 s. With nothing left waiting,
    // killing it wins without another frame.
    step(2.5f);
    ASSERT_EQ(scene->spawned.size(), 2u);
    scene->killAll();
    EXPECT_EQ(scene->victories, 1);
    EXPECT_EQ(scene->defeats, 0);
}

TEST_F(LevelManagerTest, ClearingAWaveBringsTheNextForwardOnce) {
    startLevel({wave({single("Zombie", 0.2f)}), wave({single("Ghoul", 0.2f)}, 30),
                wave({single("Brood", 0.2f)}, 30)});
    step(1);
    ASSERT_EQ(scene->spawned.size(), 1u);
    // At 1 s the field is empty and no spawn is waiting, so the second wave starts now and not at
    // 30 s. The third wave's 30 s count from here, which puts it at 31 s.
    scene->killAll();
    EXPECT_EQ(manager->getCurrentWaveIndex(), 1);
    step(1);
    ASSERT_EQ(scene->spawned.size(), 2u);
    EXPECT_EQ(dictionaryGetString(scene->spawned[1], "Type"), "Ghoul");
    // The old timer would have fired at 30 s; the new one fires 30 s after the early start.
    step(28);
    EXPECT_EQ(scene->spawned.size(), 2u);
    EXPECT_EQ(manager->getCurrentWaveIndex(), 1);
    // Now at 33 s: the third wave started at 31 s and its monster came 0.2 s later, although the
    // second wave's monster is still alive. A timer does not wait for the field to clear.
    step(3);
    EXPECT_EQ(scene->spawned.size(), 3u);
    EXPECT_EQ(manager->getCurrentWaveIndex(), 2);
    step(60);
    EXPECT_EQ(scene->spawned.size(), 3u);
    EXPECT_EQ(scene->victories, 0);
}

TEST_F(LevelManagerTest, MonsterOnItsDelayKeepsTheWaveOpen) {
    startLevel({wave({single("Zombie", 0.2f), single("Zombie", 5)}), wave({single("Ghoul", 0.2f)}, 60)});
    step(1);
    scene->killAll();
    // The field is empty, but the monster due at 5 s still counts as pending and holds the wave.
    // Once it has come and died, the next wave starts at 6 s, long before its 60 s timer.
    EXPECT_EQ(manager->getPendingSpawnsCount(), 1);
    EXPECT_EQ(manager->getCurrentWaveIndex(), 0);
    step(5);
    ASSERT_EQ(scene->spawned.size(), 2u);
    scene->killAll();
    EXPECT_EQ(manager->getCurrentWaveIndex(), 1);
}

TEST_F(LevelManagerTest, WaveDelayDefaultsToTenAndIsCutToTwoMinutes) {
    const struct {
        const char* name;
        std::optional<float> delay;
        float expected;
    } cases[] = {{"Default", std::nullopt, 10}, {"Cut", 300, 120}, {"Kept", 45, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->spawned.clear();
        // The first wave's own "Delay" is ignored: it starts with the battle.
        startLevel({wave({single("Zombie", 0)}, 90), wave({single("Ghoul", 0)}, c.delay)});
        // The first monster is left alive, so the second wave can come only from its timer.
        // Looking one second before and one second after brackets the delay: for 300 cut to 120,
        // one monster at 119 s and two at 121 s.
        step(c.expected - 1);
        EXPECT_EQ(scene->spawned.size(), 1u);
        step(2);
        EXPECT_EQ(scene->spawned.size(), 2u);
        // Stopping comes before the clean-up, because a running driver would take the emptied
        // field for a cleared wave and act on it.
        manager->stop();
        scene->killAll();
    }
}

TEST_F(LevelManagerTest, GroupSendsFromMinToMaxCount) {
    std::set<std::size_t> counts;
    for (long seed = 1; seed <= 30; ++seed) {
        seedRandom(seed);
        scene->spawned.clear();
        startLevel({wave({VariantMap{{"Type", "Spiderling"}, {"MinCount", 2}, {"MaxCount", 4}}})});
        step(0.5f);
        counts.insert(scene->spawned.size());
        manager->stop();
        scene->killAll();
    }
    // Comparing the whole set shows that both ends are included, that 3 is reachable, and that no
    // seed gave a count outside 2 to 4.
    EXPECT_EQ(counts, (std::set<std::size_t>{2, 3, 4}));
}

TEST_F(LevelManagerTest, MinCountWithoutMaxCountIsASingle) {
    // MaxCount makes an entry a group, so MinCount 3 alone does not multiply the monster.
    startLevel({wave({VariantMap{{"Type", "Zombie"}, {"MinCount", 3}, {"Line", 4}, {"Delay", 0.3f}}})});
    step(1);
    ASSERT_EQ(scene->spawned.size(), 1u);
    EXPECT_EQ(dictionaryGetInt(scene->spawned[0], "Line", -1), 4);
    EXPECT_EQ(dictionaryGetInt(scene->spawned[0], "MinCount", -1), 3);  // a single reaches the scene whole
}

TEST_F(LevelManagerTest, GroupMonstersGetOnlyTypeSkinDelayAndLine) {
    startLevel({wave({VariantMap{{"Type", "Zombie"},
                                 {"Skin", "pale"},
                                 {"MinCount", 3},
                                 {"MaxCount", 3},
                                 {"ForcedLines", "0,2"},
                                 {"StartDelay", 1},
                                 {"MinDelay", 0},
                                 {"MaxDelay", 2},
                                 {"InterDelay", 1.5f},
                                 {"StatusBar", true},
                                 {"Inside", true}}})});
    // StartDelay 1 plus MaxDelay 2 puts the latest monster at 3 s, so 4 s is enough for the three
    // of them.
    step(4);
    ASSERT_EQ(scene->spawned.size(), 3u);
    for (const VariantMap& monster : scene->spawned) {
        // Group monsters get newly made entries: the count and delay settings have been used up,
        // and "StatusBar" and "Inside" are not handed on, unlike with a single, whose entry
        // arrives whole.
        std::set<std::string> keys;
        for (const auto& [key, value] : monster) keys.insert(key);
        EXPECT_EQ(keys, (std::set<std::string>{"Delay", "Line", "Skin", "Type"}));
        EXPECT_EQ(dictionaryGetString(monster, "Skin"), "pale");
    }
}

TEST_F(LevelManagerTest, ForcedLinesAreUsedInTurn) {
    startLevel(
        {wave({VariantMap{{"Type", "Zombie"}, {"MinCount", 5}, {"MaxCount", 5}, {"ForcedLines", "0,2"}}})});
    step(1);
    std::vector<int> lines = scene->lines();
    std::vector<int> expected{0, 2, 0, 2, 0};
    // Equal delays spawn in one frame, in scheduling order.
    EXPECT_EQ(lines, expected);
}

TEST_F(LevelManagerTest, RandomLinesStayOnTheField) {
    startLevel({wave({VariantMap{{"Type", "Zombie"}, {"MinCount", 40}, {"MaxCount", 40}}})});
    step(1);
    std::set<int> lines;
    for (int line : scene->lines()) lines.insert(line);
    // Forty draws over six lines are enough to hit each one under the fixed seed, and equality
    // also rules out a line beyond 5.
    EXPECT_EQ(lines, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(LevelManagerTest, GroupDelaysAreFlooredByInterDelay) {
    for (long seed = 1; seed <= 10; ++seed) {
        seedRandom(seed);
        scene->spawned.clear();
        startLevel({wave({VariantMap{{"Type", "Zombie"},
                                     {"MinCount", 6},
                                     {"MaxCount", 6},
                                     {"StartDelay", 1},
                                     {"MinDelay", 0},
                                     {"MaxDelay", 2},
                                     {"InterDelay", 1.5f}}})});
        step(3.5f);
        ASSERT_EQ(scene->spawned.size(), 6u);
        for (const VariantMap& monster : scene->spawned) {
            // The upper bound is StartDelay 1 plus MaxDelay 2, and the lower one is InterDelay
            // 1.5. A bare sum such as 1 + 0.2 = 1.2 would fall below it and fail.
            const float delay = dictionaryGetFloat(monster, "Delay");
            EXPECT_GE(delay, 1.5f);
            EXPECT_LT(delay, 3.0f);
        }
        manager->stop();
        scene->killAll();
    }
}

TEST_F(LevelManagerTest, TimeLevelIsWonAtItsTimeWithMonstersAlive) {
    // The second wave is set for 100 s, far beyond the level's 20 s, so a second spawn would mean
    // that the wave timer had outlived the battle.
    startLevel({wave({single("Zombie", 0.2f)}), wave({single("Ghoul", 0.2f)}, 100)},
               {{"Mode", "TIME"}, {"Time", 20}});
    EXPECT_TRUE(scene->timer->isVisible());
    step(10);
    // The display counts down: 20 s less the 10 s played.
    EXPECT_EQ(static_cast<engine::Label*>(scene->timer->getLabel())->getString(), "10.0");
    step(9.5f);
    EXPECT_EQ(scene->victories, 0);
    step(1);
    EXPECT_EQ(scene->victories, 1);
    EXPECT_FALSE(scene->alive.empty());
    // Runs past 100 s, where the second wave would have come, to show that winning ended the wave
    // timer as well as the clock.
    step(200);
    EXPECT_EQ(scene->victories, 1);
    EXPECT_EQ(scene->spawned.size(), 1u);
}

TEST_F(LevelManagerTest, TimeLevelIsWonEarlierWhenCleared) {
    startLevel({wave({single("Zombie", 0.2f)})}, {{"Mode", "TIME"}, {"Time", 20}});
    step(1);
    scene->killAll();
    EXPECT_EQ(scene->victories, 1);
    // Passes the 20 s mark, where a clock still running would report a second victory.
    step(30);
    EXPECT_EQ(scene->victories, 1);  // the clock stopped with the battle
}

TEST_F(LevelManagerTest, TimerDisplayIsHiddenOutsideTimeLevels) {
    startLevel({wave({single("Zombie", 0.2f)})});
    EXPECT_FALSE(scene->timer->isVisible());
    EXPECT_EQ(scene->timer->getNumberOfRunningActions(), 0u);
}

TEST_F(LevelManagerTest, HeroDeathDefeatsWhateverIsPending) {
    RefPtr<Node> hero = Node::create();
    HealthComponent* health = HealthComponent::create(100);
    hero->addComponent(health);
    // The driver finds the hero through this tag and judges defeat by the hero's health. A notice
    // for the player team is merely the moment at which it looks.
    TagManager::getInstance().registerObject(GameTags::HERO, hero);
    startLevel({wave({single("Zombie", 0.2f), single("Zombie", 20)}), wave({single("Ghoul", 0)}, 30)});
    step(1);
    TeamComponent::notifyTrackers(TeamComponent::PLAYER_TEAM, 0);  // the count is not what decides
    EXPECT_EQ(scene->defeats, 0);
    health->setHealth(0);
    // The count of 1 says that someone on the team is left, yet the battle is lost because the
    // hero's health is 0.
    TeamComponent::notifyTrackers(TeamComponent::PLAYER_TEAM, 1);
    EXPECT_EQ(scene->defeats, 1);
    // Long enough for the monster due at 20 s and the wave due at 30 s. Neither may appear after a
    // defeat.
    step(60);
    EXPECT_EQ(scene->spawned.size(), 1u);
    EXPECT_EQ(scene->victories, 0);

    // No hero at all is a defeat too.
    TagManager::getInstance().clear();
    startLevel({wave({single("Zombie", 0.2f)})});
    TeamComponent::notifyTrackers(TeamComponent::PLAYER_TEAM, 1);
    EXPECT_EQ(scene->defeats, 2);
}

TEST_F(LevelManagerTest, PauseHoldsEveryTimer) {
    startLevel({wave({single("Zombie", 1)}), wave({single("Ghoul", 0.2f)}, 5)},
               {{"Mode", "TIME"}, {"Time", 8}});
    manager->pause();
    // Twenty seconds would cover the spawn at 1 s, the wave at 5 s and the clock at 8 s, so a
    // timer that ignored the pause would show here.
    step(20);
    EXPECT_TRUE(scene->spawned.empty());
    EXPECT_EQ(scene->victories, 0);
    manager->resume();
    // The timers go on from zero: the first monster comes at 1 s, the second wave's at 5.2 s and
    // the win at 8 s, seen at 1.5, 5.5 and 8.5 s of unpaused time.
    step(1.5f);
    EXPECT_EQ(scene->spawned.size(), 1u);
    step(4);
    EXPECT_EQ(scene->spawned.size(), 2u);
    step(3);
    EXPECT_EQ(scene->victories, 1);
}

TEST_F(LevelManagerTest, NothingHappensAfterStop) {
    startLevel({wave({single("Zombie", 0.2f), single("Zombie", 2)}), wave({single("Ghoul", 0)}, 5)},
               {{"Mode", "TIME"}, {"Time", 10}});
    step(1);
    manager->stop();
    EXPECT_EQ(manager->getPendingSpawnsCount(), 0);
    EXPECT_FALSE(manager->hasNextWaveTimer());
    // An empty field would normally count towards winning, but a stopped driver must not react to
    // it. The 30 s that follow also pass the spawn at 2 s, the wave at 5 s and the clock at 10 s.
    scene->killAll();
    step(30);
    EXPECT_EQ(scene->spawned.size(), 1u);
    EXPECT_EQ(scene->victories + scene->defeats, 0);
    EXPECT_EQ(scene->timer->getNumberOfRunningActions(), 0u);
}

TEST_F(LevelManagerTest, DestructionStopsAndTakesTheSpawnNodeAway) {
    startLevel({wave({single("Zombie", 1)})});
    Node* spawnNode = manager->getSpawnNode();
    EXPECT_EQ(spawnNode->getParent(), scene->field.get());
    step(FRAME);  // the end of a frame drops the creation reference: the test holds the only one
    manager = nullptr;
    // No monster has come after one frame, so a count of zero means that the spawn node itself has
    // left the field.
    EXPECT_EQ(scene->field->getChildrenCount(), 0u);
    step(5);
    EXPECT_TRUE(scene->spawned.empty());
    TeamComponent::notifyTrackers(TeamComponent::ENEMIES_TEAM, 0);  // no longer heard
    EXPECT_EQ(scene->victories, 0);
}

// Mended: a spawn that made no monster brings no team notice, so the field is looked at after it.
TEST_F(LevelManagerTest, MissingMonsterStillLetsTheLastWaveEnd) {
    scene->missingTypes = {"Nowhere"};
    startLevel({wave({single("Zombie", 0.2f), single("Nowhere", 1)})});
    step(0.5f);
    // The field is clear at 0.5 s, but the entry due at 1 s is still pending, so there is no
    // victory yet.
    scene->killAll();
    EXPECT_EQ(scene->victories, 0);
    engine::ScopedLogCapture log;
    // At 1 s the scene returns null for the last pending entry. No death will follow to wake the
    // driver, so the failed spawn itself has to lead to the victory.
    step(1);
    EXPECT_EQ(scene->victories, 1);
    EXPECT_TRUE(log.contains("no monster made for \"Nowhere\""));
}

// Mended: a last wave that sends nothing ends the battle once the field is clear; earlier empty
// waves wait for their timers.
TEST_F(LevelManagerTest, EmptyLastWaveEndsTheBattle) {
    startLevel({wave({}), wave({VariantMap{{"Type", "Zombie"}, {"MinCount", 0}, {"MaxCount", 0}}}, 5)});
    EXPECT_EQ(manager->getCurrentWaveIndex(), 0);
    step(4);
    EXPECT_EQ(scene->victories, 0);
    // The second wave starts at 5 s and sends a group of zero. As it is the last wave and the
    // field is empty, the victory comes without a single spawn.
    step(2);
    EXPECT_EQ(manager->getCurrentWaveIndex(), 1);
    EXPECT_EQ(scene->victories, 1);
    EXPECT_TRUE(scene->spawned.empty());
}

TEST_F(LevelManagerTest, LevelWithoutWavesIsReportedAndSendsNothing) {
    engine::ScopedLogCapture log;
    startLevel({});
    step(5);
    EXPECT_TRUE(scene->spawned.empty());
    EXPECT_TRUE(log.contains("has no wave 0"));
    // Having no waves does not count as having cleared them, so no victory is reported.
    EXPECT_EQ(scene->victories, 0);
}

// Mended: the scene may drop the driver inside victory() and defeat(); the driver stays alive
// until its call returns (this test matters most under the address sanitizer).
TEST_F(LevelManagerTest, SceneMayReleaseTheDriverInsideItsEnding) {
    const struct {
        const char* name;
        VariantMap extra;
        bool byTime;
    } cases[] = {{"LastMonster", {}, false}, {"Clock", {{"Mode", "TIME"}, {"Time", 2}}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the fixture's reference from inside the driver's own call leaves the driver to
        // keep itself alive until that call is finished.
        scene->onVictory = [this] { manager = nullptr; };
        scene->victories = 0;
        startLevel({wave({single("Zombie", 0.2f)})}, c.extra);
        step(1);
        if (!c.byTime) scene->killAll();
        step(2);
        EXPECT_EQ(scene->victories, 1);
        EXPECT_FALSE(manager);
        // In the clock case the monster outlives the battle and is removed here, so that the next
        // case starts on an empty field.
        scene->killAll();
    }
    RefPtr<Node> hero = Node::create();
    scene->onDefeat = [this] { manager = nullptr; };
    startLevel({wave({single("Zombie", 0.2f)})});
    // No hero is tagged in this test, so a notice for the player team is enough for a defeat.
    TeamComponent::notifyTrackers(TeamComponent::PLAYER_TEAM, 0);
    EXPECT_EQ(scene->defeats, 1);
    EXPECT_FALSE(manager);
}

// Mended: data faults in a group are reported and replaced by the sound reading.
TEST_F(LevelManagerTest, BadGroupKeysAreReportedAndReadSoundly) {
    // The expected counts give the replacement rules: a MaxCount below MinCount yields MinCount,
    // here 4; a group is cut to 1000, even when MinCount alone asks for 5000; and a group without
    // a type sends nothing.
    const struct {
        const char* name;
        VariantMap group;
        std::size_t count;
        const char* report;
    } cases[] = {
        {"MaxBelowMin", {{"Type", "Zombie"}, {"MinCount", 4}, {"MaxCount", 2}}, 4, "below \"MinCount\""},
        {"NoForcedNumbers",
         {{"Type", "Zombie"}, {"MinCount", 2}, {"MaxCount", 2}, {"ForcedLines", ""}},
         2,
         "\"ForcedLines\" without line numbers"},
        {"NoType", {{"MinCount", 2}, {"MaxCount", 2}}, 0, "Type"},
        {"HugeGroup", {{"Type", "Zombie"}, {"MinCount", 5000}, {"MaxCount", 2147483647}}, 1000, "above 1000"},
        {"NoNumbersAtAll",
         {{"Type", "Zombie"}, {"MinCount", 2}, {"MaxCount", 2}, {"ForcedLines", "a, ,b"}},
         2,
         "is not a line number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->spawned.clear();
        engine::ScopedLogCapture log;
        startLevel({wave({c.group})});
        step(0.5f);
        EXPECT_EQ(scene->spawned.size(), c.count);
        // Where "ForcedLines" holds no usable number, the monsters must still land on one of the
        // field's six lines.
        for (int line : scene->lines()) {
            EXPECT_GE(line, 0);
            EXPECT_LT(line, 6);
        }
        EXPECT_TRUE(log.contains(c.report));
        EXPECT_GE(log.assertionCount(), 1u);
        manager->stop();
        scene->killAll();
    }
}
