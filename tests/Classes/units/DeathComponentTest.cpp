/*
 * Kills units by setting their health to zero and follows what DeathComponent does next: event,
 * animation, team count, rewards, potion, resurrection and the body left behind. Most tests
 * configure a unit through makeMonster, call kill and then advance time. Dying does not start
 * inside kill but on a later step, and it ends after the animation, so a step of 0.05 shows the
 * unit dying and a longer one shows the outcome. Teams, handlers and the audio backend are shared
 * static state that has to be put back after use.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/units/UnitsTestSupport.h"
#include "app/GameEvents.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "entity/Prefab.h"
#include "units/AnimationComponent.h"
#include "units/DeathComponent.h"
#include "units/HealthComponent.h"
#include "units/ResurrectionComponent.h"
#include "units/TeamComponent.h"
#include "units/TeamsTracker.h"

using namespace ww;
using engine::Node;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Keeps the reported enemy counts in order, so a test can check the steps in between and not just
// the final count. Reports for other teams are dropped.
struct CountRecorder : TeamsTracker {
    void didChangeCountOfTeamMembers(int team, unsigned count) override {
        if (team == TeamComponent::ENEMIES_TEAM) counts.push_back(count);
    }
    std::vector<unsigned> counts;
};

class DeathTest : public unitstest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Team membership is kept per class, not per scene, so entries left by another test would
        // shift the counts here.
        TeamComponent::reset();
        field = Node::create();
        scene->addChild(field);
        deaths = listenEvent(GameEvents::UNIT_DEATH, [this](Node* unit) {
            ++deathEvents;
            EXPECT_NE(unit, nullptr);
        });
    }
    void TearDown() override {
        // The subscription captures this and the tracker list holds the address of a member, so
        // both must be let go before the fixture is destroyed.
        deaths.reset();
        TeamComponent::removeTeamsTracker(&recorder);
        TeamComponent::reset();
        SceneTest::TearDown();
    }
    // A monster skeleton with animation, health, death and enemy team (made before it enters).
    engine::SkeletonAnimation* makeMonster(const VariantMap& death, bool resurrects = false) {
        engine::SkeletonAnimation* unit = unitstest::makeSkeletonUnit();
        unit->addComponent(AnimationComponent::create());
        unit->addComponent(HealthComponent::create());
        unit->addComponent(DeathComponent::create());
        unit->addComponent(TeamComponent::create(TeamComponent::ENEMIES_TEAM, true));
        if (resurrects) unit->addComponent(ResurrectionComponent::create());
        findComponent<HealthComponent>(unit)->setupWithDictionary(
            {{"MaxHealth", 100}, {"TintOnHarm", false}});
        findComponent<DeathComponent>(unit)->setupWithDictionary(death);
        if (resurrects) {
            findComponent<ResurrectionComponent>(unit)->setupWithDictionary(
                {{"Prefab", VariantMap{{"Renderer", VariantMap{{"Type", "Node"}}}}}});
        }
        field->addChild(unit);
        return unit;
    }
    static void kill(Node* unit) { findComponent<HealthComponent>(unit)->setHealth(0); }

    Node* field = nullptr;
    int deathEvents = 0;
    EventSubscription deaths;
    CountRecorder recorder;
};

TEST_F(DeathTest, TeamShrinksWhenDyingStartsAndEmptiesWhenTheAnimationEnds) {
    // The tracker has to be in place before the monster is made, or the first count of 1 would be
    // missed.
    TeamComponent::addTeamsTracker(&recorder);
    Node* monster = makeMonster({});
    EXPECT_EQ(recorder.counts, (std::vector<unsigned>{1, 2})) << "made, then entering";
    kill(monster);
    // The second kill comes before the delayed death has started and must not lead to a second
    // event.
    kill(monster);
    step(0.05f);
    EXPECT_EQ(deathEvents, 1);
    EXPECT_EQ(monster->getComponent(HealthComponent::COMPONENT_NAME), nullptr);
    // A unit holds two team entries. One goes when dying starts (2 to 1), the other when the node
    // leaves after the animation (1 to 0).
    EXPECT_EQ(recorder.counts, (std::vector<unsigned>{1, 2, 1}));
    EXPECT_EQ(findComponent<AnimationComponent>(monster)->getCurrentAnimation(0), "Death");
    step(0.5f);
    EXPECT_EQ(recorder.counts, (std::vector<unsigned>{1, 2, 1, 0}));
    EXPECT_EQ(field->getChildrenCount(), 0u);
}

TEST_F(DeathTest, ABodyThatStaysKeepsOneEntryAndDyingAgainPaysNothing) {
    // With RemoveSelf off the node stays in the field, so the second team entry is never given
    // back and the count stays at 1.
    Node* monster = makeMonster({{"RemoveSelf", false}});
    kill(monster);
    step(1);
    findComponent<DeathComponent>(monster)->die();  // e.g. a self-explosion of the dying unit
    EXPECT_EQ(deathEvents, 1);
    EXPECT_EQ(TeamComponent::getCountOfMembersInTeam(TeamComponent::ENEMIES_TEAM), 1u);
    EXPECT_EQ(monster->getParent(), field);
}

TEST_F(DeathTest, TheDelayedDeathGoesWithAUnitRemovedBeforeIt) {
    // The RefPtr keeps the unit alive after it leaves its parent, so its components can still be
    // inspected at the end.
    RefPtr<Node> monster = makeMonster({});
    kill(monster);
    monster->removeFromParent();
    step(1);
    EXPECT_EQ(deathEvents, 0);
    // Dying strips the health component when it starts, so finding it here shows that the death
    // never began.
    EXPECT_NE(monster->getComponent(HealthComponent::COMPONENT_NAME), nullptr);
}

TEST_F(DeathTest, WeightedAnimationsAreDrawnByTruncatedWeights) {
    std::map<std::string, int> drawn;
    // Truncation makes the weights 1 and 3, so "Death" gets 2000 / 4 = 500 draws. Untruncated
    // weights would give 2000 * 1.9 / 5.4, about 704, well outside the tolerance of 70.
    const VariantMap death{{"Animations", VariantList{VariantMap{{"Name", "Death"}, {"Weight", 1.9f}},
                                                      VariantMap{{"Name", "Death2"}, {"Weight", 3.5f}}}}};
    for (int i = 0; i < 2000; ++i) {
        RefPtr<Node> unit = Node::create();
        DeathComponent* component = DeathComponent::create();
        unit->addComponent(component);
        component->setupWithDictionary(death);
        // The animation name is drawn inside die itself, so a bare node without a skeleton, a
        // scene or a step is enough.
        component->die();
        ++drawn[component->getDeathAnimationName()];
    }
    // Running sums 1 and 4: one in four.
    EXPECT_NEAR(drawn["Death"], 500, 70);
    EXPECT_NEAR(drawn["Death2"], 1500, 70);
}

TEST_F(DeathTest, WeightsBelowOneAreReportedAndTheDefaultAnimationPlays) {
    // A weight of 0.5 truncates to 0, which leaves nothing to draw from, so DeathAnimation serves
    // as the fallback.
    Node* monster =
        makeMonster({{"DeathAnimation", "Death2"},
                     {"Animations", VariantList{VariantMap{{"Name", "Death"}, {"Weight", 0.5f}}}}});
    engine::ScopedLogCapture capture;
    kill(monster);
    step(0.05f);
    EXPECT_EQ(capture.assertionCount(), 1u);
    EXPECT_EQ(findComponent<AnimationComponent>(monster)->getCurrentAnimation(0), "Death2");
}

TEST_F(DeathTest, PerAnimationSoundOverridesTheComponentsSound) {
    auto recorderBackend = std::make_unique<engine::NullAudioBackend>();
    // The raw pointer is taken before ownership moves to the engine. It is good only until the
    // backend is replaced, so the calls are read before set(nullptr).
    engine::NullAudioBackend* backend = recorderBackend.get();
    engine::AudioEngine::set(std::move(recorderBackend));
    // Chances of 0 and 100 take luck out of the test. The inner dictionary is keyed by the
    // animation name, and its sound and chance must both win: with the outer chance of 0 neither
    // file would play.
    Node* monster = makeMonster({{"SoundEffect", "groan.wav"},
                                 {"SoundChance", 0},
                                 {"Death", VariantMap{{"SoundEffect", "howl.wav"}, {"SoundChance", 100}}}});
    kill(monster);
    step(0.05f);
    bool howled = false, groaned = false;
    for (const std::string& call : backend->getCalls()) {
        howled |= call.find("howl.wav") != std::string::npos;
        groaned |= call.find("groan.wav") != std::string::npos;
    }
    engine::AudioEngine::set(nullptr);
    EXPECT_TRUE(howled);
    EXPECT_FALSE(groaned);
}

TEST_F(DeathTest, PotionIsDrawnFromTheTableWithFourteenPercentTimesTheModifier) {
    const auto& potions = DeathComponent::getDroppablePotions();
    // The chance is 14 times the modifier, in percent: 14 * 2 = 28 and 14 * 0.5 = 7.
    const struct { float modifier, chance; } cases[] = {{1, 14}, {2, 28}, {0.5f, 7}};
    for (const auto& c : cases) {
        RefPtr<DeathComponent> death = DeathComponent::create();
        death->setDefaultItemsDropModifier(c.modifier);
        for (long seed = 0; seed < 50; ++seed) {
            // Seeding twice with the same value lets the test predict the draw, so trySpawnPotion
            // must use its first random number for the choice of item. The entry whose running sum
            // first exceeds the draw wins: weights of 3 and 5 would give draw 2 to the first and
            // draw 3 to the second.
            seedRandom(seed);
            int draw = ww::rand(63), running = 0;
            std::string expected;
            for (const auto& [path, weight] : potions) {
                running += weight;
                if (running > draw) {
                    expected = path;
                    break;
                }
            }
            seedRandom(seed);
            const DeathComponent::PotionDrop drop = death->trySpawnPotion();
            EXPECT_EQ(drop.itemPath, expected) << seed;
            EXPECT_FLOAT_EQ(drop.chance, c.chance);
        }
    }
    int total = 0;
    for (const auto& [path, weight] : potions) total += weight;
    // Ties the table to the 63 used in the prediction above; a changed weight needs both numbers
    // adjusted.
    EXPECT_EQ(total, 63);
}

TEST_F(DeathTest, AResurrectingUnitIsReplacedOnceWhicheverComesFirst) {
    const struct {
        const char* name;
        bool finishDeathFirst;
    } cases[] = {{"AnimationFirst", false}, {"DeathEndFirst", true}};
    for (const auto& c : cases) {
        // Both cases share one field and one team register, so each starts by emptying them.
        field->removeAllChildren();
        TeamComponent::reset();
        Node* ghoul = makeMonster({}, true);
        kill(ghoul);
        step(0.05f);
        EXPECT_EQ(TeamComponent::getCountOfMembersInTeam(TeamComponent::ENEMIES_TEAM), 2u)
            << c.name << ": a resurrecting unit keeps its team while it dies";
        // Ends the death by hand while the animation is still running. The step that follows gives
        // the animation time to end as well, and that must not bring a second replacement.
        if (c.finishDeathFirst) findComponent<DeathComponent>(ghoul)->didDie();
        step(1);
        ASSERT_EQ(field->getChildrenCount(), 1u) << c.name;
        Node* risen = field->getChildren()[0];
        EXPECT_NE(risen, ghoul) << c.name;
        // The prefab describes only a renderer, so a team on the risen node must have been given
        // to it by the resurrection.
        ASSERT_NE(findComponent<TeamComponent>(risen), nullptr) << c.name;
        EXPECT_EQ(findComponent<TeamComponent>(risen)->getTeamNumber(), TeamComponent::ENEMIES_TEAM)
            << c.name;
    }
}

TEST_F(DeathTest, RewardsAndThePotionGoToTheirHandlers) {
    std::vector<float> paid;
    std::vector<DeathComponent::PotionDrop> drops;
    DeathComponent::setRewardHandler(
        [&](Node*, const VariantMap& reward) { paid.push_back(reward.at("Amount").asFloat()); });
    DeathComponent::setPotionHandler(
        [&](Node*, const DeathComponent::PotionDrop& drop) { drops.push_back(drop); });
    Node* monster =
        makeMonster({{"DropModifier", 2},
                     {"Rewards", VariantList{VariantMap{{"Currency", "Coins"}, {"Amount", 5}},
                                             VariantMap{{"Currency", "Coins"}, {"Amount", 20}}}}});
    kill(monster);
    step(0.05f);
    // The handlers are static and capture local vectors by reference, so they must be cleared
    // before this test returns.
    DeathComponent::setRewardHandler(nullptr);
    DeathComponent::setPotionHandler(nullptr);
    // Each reward is paid separately and in list order, not summed to 25.
    EXPECT_EQ(paid, (std::vector<float>{5, 20}));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_FLOAT_EQ(drops[0].chance, 28);
}

TEST_F(DeathTest, AResurrectionPrefabThatBuildsNothingIsReported) {
    Node* ghoul = makeMonster({}, true);
    // A renderer without a type replaces the working prefab from makeMonster, so there is nothing
    // to build a unit from.
    findComponent<ResurrectionComponent>(ghoul)->setPrefab(
        Prefab::create(VariantMap{{"Renderer", VariantMap{}}}));
    engine::ScopedLogCapture capture;
    kill(ghoul);
    step(1);
    EXPECT_TRUE(capture.contains("builds no unit"));
    EXPECT_EQ(field->getChildrenCount(), 0u) << "the dead one still goes";
}

TEST_F(DeathTest, LeftBodyLiesOnTheGroundAndFades) {
    Node* ground = Node::create();
    ground->setPosition(100, 50);
    scene->addChild(ground);
    TagManager::getInstance().registerObject(GameTags::GROUND, ground);
    Node* monster = makeMonster({{"LeaveBody", true}});
    monster->setPosition(300, 200);
    kill(monster);
    step(1);
    ASSERT_EQ(monster->getParent(), ground);
    // The body keeps its place in the world while its parent changes: (300, 200) less the ground's
    // (100, 50) is (200, 150).
    EXPECT_EQ(monster->getPosition(), engine::Vec2(200, 150));
    // A lying body is still in the scene, so it has to drop its team or it would go on counting as
    // an enemy.
    EXPECT_EQ(monster->getComponent(TeamComponent::COMPONENT_NAME), nullptr);
    step(61);
    EXPECT_EQ(ground->getChildrenCount(), 0u);
}

TEST_F(DeathTest, WithoutGroundTheBodyIsReportedAndFadesWhereItLies) {
    Node* monster = makeMonster({{"LeaveBody", true}});
    engine::ScopedLogCapture capture;
    kill(monster);
    step(1);
    EXPECT_TRUE(capture.contains("Ground"));
    // With no ground to move to, the body stays under its old parent and must still fade and be
    // removed from there.
    EXPECT_EQ(monster->getParent(), field);
    step(61);
    EXPECT_EQ(field->getChildrenCount(), 0u);
}

}  // namespace
