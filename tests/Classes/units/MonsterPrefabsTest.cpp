/*
 * Instantiates monster and boss prefabs in a test scene and checks what they are made of and how
 * they behave as time is stepped. Search paths, shape cache, physics bodies, teams and the
 * loader's cache are shared between tests, so the fixture prepares them before each test and
 * clears or restores most of them afterwards. A test spawns a unit, changes it through its
 * components and steps the scene where the result needs time. Many expected numbers mirror the
 * data files, so a change of balance there has to be followed here.
 */
#include <gtest/gtest.h>

#include "app/GameRegistry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/units/UnitsTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameRegistry.h"
#include "base/Log.h"
#include "combat/DamageEffect.h"
#include "combat/EffectsComponent.h"
#include "entity/Attribute.h"
#include "entity/ComponentsLoader.h"
#include "entity/InfoComponent.h"
#include "entity/Prefab.h"
#include "media/SpriteFrameCache.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileUtils.h"
#include "units/AnimationComponent.h"
#include "units/DeathComponent.h"
#include "units/EnemyUnit.h"
#include "units/HealthComponent.h"
#include "units/MovementComponent.h"
#include "units/PerspectiveHandlerComponent.h"
#include "units/ResurrectionComponent.h"
#include "units/StateHandlerComponent.h"
#include "units/TeamComponent.h"
#include "units/TeleportComponent.h"
#include "units/TroopComponent.h"
#include "units/UnitSpawnerComponent.h"

using namespace ww;
using engine::Node;

namespace {

// The shipped monsters, built by the real registry from GameResources.
class MonsterPrefabsTest : public unitstest::SceneTest {
protected:
    // The search path has to be set before the shapes are loaded, because GamePhysics.plist is
    // given by its bare name. Components have to be registered before the first prefab is built
    // from them.
    void SetUp() override {
        SceneTest::SetUp();
        savedPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
        GameRegistry::registerComponents();
        GB2ShapeCache::getInstance().reset();
        GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");
        PhysicsSystem::getInstance().destroyBodies();
        TeamComponent::reset();
    }
    void TearDown() override {
        PhysicsSystem::getInstance().destroyBodies();
        TeamComponent::reset();
        SceneTest::TearDown();
        // The cache is cleared along with the path change, so data loaded from GameResources is
        // not handed to a test that uses other search paths.
        ComponentsLoader::getInstance().clearCache();
        engine::FileUtils::getInstance().setSearchPaths(savedPaths);
    }
    Node* spawn(const std::string& name, engine::Vec2 at = {500, 200}) {
        return spawnFile("Units/Monsters/" + name + ".plist", at);
    }
    // Returns null when the prefab cannot be loaded or built. Position and team are set before the
    // unit enters the scene. The scene then holds the unit, so the returned pointer is good only
    // while the unit stays there or the caller keeps a reference.
    Node* spawnFile(const std::string& path, engine::Vec2 at = {500, 200}) {
        Prefab* prefab = Prefab::createWithContentsOfFile(path);
        Node* unit = prefab ? prefab->instantiate() : nullptr;
        if (!unit) return nullptr;
        unit->setPosition(at);
        unit->addComponent(TeamComponent::create(TeamComponent::ENEMIES_TEAM, true));
        scene->addChild(unit);
        return unit;
    }
    std::vector<std::string> savedPaths;
};

TEST_F(MonsterPrefabsTest, EveryMonsterIsBuiltWithoutDataErrors) {
    for (const char* name : {"Zombie", "Ghoul", "Brood", "Spiderling", "Guard", "Wisp", "Blinker", "Ogre",
                             "Shaman", "BroodMother"}) {
        // A new capture for each monster keeps one monster's errors from being counted against the
        // next.
        engine::ScopedLogCapture capture;
        Node* unit = spawn(name);
        ASSERT_NE(unit, nullptr) << name;
        EXPECT_EQ(capture.assertionCount(), 0u) << name;
        EXPECT_NE(findComponent<HealthComponent>(unit), nullptr) << name;
        EXPECT_NE(findComponent<DeathComponent>(unit), nullptr) << name;
        EXPECT_NE(findComponent<AnimationComponent>(unit), nullptr) << name;
        EXPECT_EQ(findComponent<InfoComponent>(unit)->getValue("Name").asString(), name);
        EXPECT_GT(findComponent<InfoComponent>(unit)->getValue("Score").asInt(), 0)
            << name;  // a survival score
    }
}

TEST_F(MonsterPrefabsTest, ZombieIsArmouredUndeadWithThreeSkinsAndTwoDeaths) {
    Node* zombie = spawn("Zombie");
    auto* health = findComponent<HealthComponent>(zombie);
    EXPECT_EQ(health->getSkins(), (std::vector<std::string>{"Torn", "Ragged", "Whole"}));
    EXPECT_TRUE(health->hasUnitType("Undead"));
    EXPECT_FLOAT_EQ(health->getAttribute("Armor")->getBaseValue(), 2);  // its own, without the standing bonus
    auto* animation = findComponent<AnimationComponent>(zombie);
    for (const char* needed : {"Damage_1", "Damage_2", "Death", "Death2"})
        EXPECT_TRUE(animation->hasAnimation(needed)) << needed;
    auto* death = findComponent<DeathComponent>(zombie);
    // The size is asserted, not just expected, because the next check reads the second entry.
    ASSERT_EQ(death->getAnimations().size(), 2u);
    EXPECT_TRUE(death->getAnimations()[1].leaveBody);
    EXPECT_FALSE(death->getRewards().empty());
}

TEST_F(MonsterPrefabsTest, ZombieWorsensThroughItsTransitionsAsItsSkeletonPlays) {
    Node* zombie = spawn("Zombie");
    auto* skeleton = static_cast<engine::SkeletonAnimation*>(zombie);
    auto* health = findComponent<HealthComponent>(zombie);
    EXPECT_EQ(skeleton->getSkeleton().getSkin()->getName(), "Whole");
    // Health has to fall from case to case: a better skin is shown at once, so rising health would
    // break the check that the old skin is still there.
    const struct {
        float health;
        const char* skin;
    } cases[] = {{35, "Ragged"}, {15, "Torn"}};
    for (const auto& c : cases) {
        health->setHealth(c.health);
        EXPECT_NE(skeleton->getSkeleton().getSkin()->getName(), c.skin) << "waits for the transition";
        step(0.5f);
        EXPECT_EQ(skeleton->getSkeleton().getSkin()->getName(), c.skin);
    }
}

TEST_F(MonsterPrefabsTest, GhoulRisesAsAZombie) {
    Node* ghoul = spawn("Ghoul");
    ASSERT_NE(findComponent<ResurrectionComponent>(ghoul), nullptr);
    findComponent<HealthComponent>(ghoul)->setHealth(0);
    // Two seconds cover both the death and the rise. The ghoul may be destroyed by then, so its
    // pointer is not used again.
    step(2);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    Node* risen = scene->getChildren()[0];
    EXPECT_EQ(findComponent<InfoComponent>(risen)->getValue("Name").asString(), "Zombie");
    // The spawn helper gave a team to the ghoul only, so the risen zombie must have received its
    // own on rising.
    EXPECT_EQ(findComponent<TeamComponent>(risen)->getTeamNumber(), TeamComponent::ENEMIES_TEAM);
}

TEST_F(MonsterPrefabsTest, BroodLaysThreeSmallSpiderlings) {
    Node* objects = Node::create();
    scene->addChild(objects);
    // The young are put under the node registered with this tag, not beside the Brood, so the
    // count below holds spiderlings alone.
    TagManager::getInstance().registerObject(GameTags::OBJECTS_NODE, objects);
    spawn("Brood");
    // Twenty seconds are enough for all three to be laid, and the exact count also shows that no
    // fourth comes in that time.
    step(20);
    ASSERT_EQ(objects->getChildrenCount(), 3u);
    for (Node* spiderling : objects->getChildren()) {
        EXPECT_EQ(findComponent<InfoComponent>(spiderling)->getValue("Name").asString(), "Spiderling");
        EXPECT_LT(spiderling->getBoundingBox().size.height, 90);
        // The lower bound catches a spiderling whose bounding box came out empty or nearly so,
        // which the upper bound alone would let through.
        EXPECT_GT(spiderling->getBoundingBox().size.height, 10);
    }
}

TEST_F(MonsterPrefabsTest, GuardsInATroopOfThreeGainThreeArmour) {
    Node* first = spawn("Guard");
    Node* second = spawn("Guard");
    // Two guards are not yet a troop: each still has its own armour of 1. The third brings all of
    // them to 1 + 3 = 4, including the two that were there before.
    EXPECT_FLOAT_EQ(findComponent<HealthComponent>(first)->getArmor(), 1);
    Node* third = spawn("Guard");
    for (Node* guard : {first, second, third})
        EXPECT_FLOAT_EQ(findComponent<HealthComponent>(guard)->getArmor(), 4);
    // Two guards are left, too few for the bonus, so those who stay lose it again.
    third->removeFromParent();
    EXPECT_FLOAT_EQ(findComponent<HealthComponent>(first)->getArmor(), 1);
}

TEST_F(MonsterPrefabsTest, CriticalMarkerPlaysOnceAndGoes) {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/CriticalDamage.plist");
    Prefab* prefab = Prefab::createWithContentsOfFile(DamageEffect::CRITICAL_DAMAGE_PREFAB);
    ASSERT_NE(prefab, nullptr);
    Node* marker = prefab->instantiate();
    ASSERT_NE(marker, nullptr);
    scene->addChild(marker);
    step(0.3f);
    EXPECT_EQ(marker->getParent(), scene.get());
    // The marker is still there after 0.3 s and has removed itself by 0.8 s. Nothing else is in
    // the scene, so a count of 0 proves it without touching the marker's pointer.
    step(0.5f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// The brains and bodies the monsters are authored with.
TEST_F(MonsterPrefabsTest, MonstersThinkAsAuthored) {
    struct Case {
        const char* name;
        EnemyUnitBehavior behavior;
        bool switchLines, teleports;
    };
    // Of these five only the Spiderling switches lines and only the Blinker teleports, so the
    // other rows also check that nobody else was given either ability.
    const Case cases[] = {{"Zombie", EnemyUnitBehavior::GO_AND_ATTACK, false, false},
                          {"Spiderling", EnemyUnitBehavior::GO_AND_ATTACK, true, false},
                          {"Wisp", EnemyUnitBehavior::VMOVE_AND_CAST, false, false},
                          {"Blinker", EnemyUnitBehavior::TELEPORT_AND_CAST, false, true},
                          {"Ogre", EnemyUnitBehavior::GO_AND_ATTACK, false, false}};
    for (const Case& c : cases) {
        Node* unit = spawn(c.name);
        ASSERT_NE(unit, nullptr) << c.name;
        auto* brain = findComponent<EnemyUnit>(unit);
        ASSERT_NE(brain, nullptr) << c.name;
        EXPECT_EQ(brain->getBehavior(), c.behavior) << c.name;
        EXPECT_EQ(brain->getSwitchLines(), c.switchLines) << c.name;
        auto* teleport = findComponent<TeleportComponent>(unit);
        EXPECT_EQ(teleport != nullptr, c.teleports) << c.name;
        // A monster that teleports must also bring the prefab for its blink.
        if (teleport) EXPECT_NE(teleport->getBlinkPrefab(), nullptr) << c.name;
        // Bodies on their lines: without a line mask a walker passes the wall part it should hit.
        EXPECT_GE(findComponent<PerspectiveHandlerComponent>(unit)->getSizeInLines(), 1) << c.name;
    }
    Node* ogre = spawn("Ogre");
    EXPECT_EQ(findComponent<PerspectiveHandlerComponent>(ogre)->getSizeInLines(), 3);
    EXPECT_TRUE(findComponent<MovementComponent>(ogre)->isAnimationDriven());
}

// The zombie stands armoured: its "Standing" state adds 2 to its armour of 2. Its "Attacking"
// state never starts, as nothing tells a state handler that an attack began.
TEST_F(MonsterPrefabsTest, StandingZombieIsBetterArmoured) {
    Node* zombie = spawn("Zombie");
    auto* states = findComponent<StateHandlerComponent>(zombie);
    ASSERT_NE(states, nullptr);
    EXPECT_TRUE(states->isStateActive(StateHandlerComponent::STANDING));
    EXPECT_FLOAT_EQ(findComponent<HealthComponent>(zombie)->getArmor(), 4);
    // Starting to move ends the standing state, and its bonus goes at once: the armour drops from
    // 4 to 2 without a step in between.
    findComponent<MovementComponent>(zombie)->moveInDirection({-1, 0});
    EXPECT_FLOAT_EQ(findComponent<HealthComponent>(zombie)->getArmor(), 2);
    EXPECT_FALSE(states->isStateActive(StateHandlerComponent::ATTACKING));
}

// The chapter's boss as shipped: worn down by physical hits through its effects, as a weapon's
// warhead delivers them, it cracks at each third of its health after the transition its skeleton
// plays, never looks healthier again, and falls with its own collapse instead of the common death.
TEST_F(MonsterPrefabsTest, StoneGiantCracksAtEachThirdAndCollapsesAtItsEnd) {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/Blood.plist");
    Node* ground = Node::create();
    scene->addChild(ground);
    TagManager::getInstance().registerObject(GameTags::GROUND_EFFECTS, ground);
    int deaths = 0;
    // The callback writes to the counter above, so the subscription is declared after it and is
    // destroyed before it.
    EventSubscription deathEvents = listenEvent(GameEvents::UNIT_DEATH, [&deaths](Node*) { ++deaths; });

    const engine::RefPtr<Node> giant = spawnFile("Units/Bosses/StoneGiant.plist");  // held past its removal
    ASSERT_NE(giant, nullptr);
    auto* skeleton = static_cast<engine::SkeletonAnimation*>(giant.get());
    // These pointers are borrowed from the giant. The health component is removed at death, so
    // this one must not be used after the last hit.
    auto* health = findComponent<HealthComponent>(giant);
    auto* animation = findComponent<AnimationComponent>(giant);
    auto* effects = findComponent<EffectsComponent>(giant);
    ASSERT_NE(effects, nullptr);
    const std::vector<std::string> skins{"Crumbling", "Cracked", "Whole"};  // most damaged first
    ASSERT_EQ(health->getSkins(), skins);
    EXPECT_TRUE(health->hasUnitType("Boss"));
    const auto shown = [skeleton] { return skeleton->getSkeleton().getSkin()->getName(); };
    EXPECT_EQ(shown(), "Whole");

    // Hits of 104 lose 4 to its armour: fourteen of them take its 1400 health.
    constexpr float HIT = 104, TAKEN = 100;
    const float maxHealth = health->getAttribute("MaxHealth")->getValue();
    // The test works out the expected skin itself. With 1400 health, 1000 left gives 1000 / 1401 x
    // 3 = 2.14, index 2, and 900 left gives 1.93, index 1; the step to index 0 comes at 400. The +
    // 1 keeps full health just below 3, and the minimum guards the last index.
    const auto skinIndexAt = [&](float left) {
        return std::min(static_cast<int>(left / (maxHealth + 1) * skins.size()), int(skins.size()) - 1);
    };
    std::vector<std::string> seen{shown()};
    int hits = 0;
    // Each round deals one hit and carries the remaining health into the next. The killing hit
    // leaves through the break, before the skin checks.
    for (float left = health->getHealth(); left > 0;) {
        ++hits;
        const int before = skinIndexAt(left);
        effects->addDurationEffect(DamageEffect::create(HIT, DamageType::Physical));
        ASSERT_FLOAT_EQ(health->getHealth(), left - TAKEN) << "hit " << hits;
        left = health->getHealth();
        if (left <= 0) break;  // the death takes the health component away
        const int after = skinIndexAt(left);
        // True twice: at 900 left the index falls to 1 and the animation is Damage_1 (3 - 1 - 1),
        // and at 400 left it falls to 0, which gives Damage_2.
        if (after != before) {
            // The old skin stays while the skeleton plays the cracking.
            EXPECT_EQ(animation->getCurrentAnimation(AnimationComponent::SKIN_CHANGE_TRACK),
                      "Damage_" + std::to_string(skins.size() - after - 1))
                << "at " << left;
            EXPECT_EQ(shown(), skins[before]) << "at " << left;
        }
        // The cracking has to end before the next hit, since each round starts from a settled
        // skin.
        step(0.4f);
        EXPECT_EQ(shown(), skins[after]) << "at " << left << " of " << maxHealth;
        // Only changes are stored, so a return to a healthier skin would add an entry and fail the
        // comparison after the loop.
        if (shown() != seen.back()) seen.push_back(shown());
    }
    EXPECT_EQ(hits, 14);
    EXPECT_EQ(seen, (std::vector<std::string>{"Whole", "Cracked", "Crumbling"})) << "worse only, each once";

    // The loop was left without a step after the killing hit, so this short one lets the death
    // begin.
    step(0.1f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(animation->getCurrentAnimation(AnimationComponent::MOVEMENT_TRACK), "Collapse");
    EXPECT_EQ(shown(), "Crumbling");
    // This makes 1.8 s since the killing hit, short of the two seconds; the next step makes 2.3 s,
    // past them.
    step(1.7f);  // the collapse lasts two seconds
    EXPECT_EQ(giant->getParent(), scene.get()) << "still collapsing";
    step(0.5f);
    EXPECT_EQ(giant->getParent(), nullptr) << "gone when the collapse is over";
}

}  // namespace
