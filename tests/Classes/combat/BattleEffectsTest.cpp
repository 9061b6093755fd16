/*
 * Plays battle effects on a live GameScene and checks what they leave behind: effect lists,
 * health, monster counts and the time scale. The base fixture pushes a scene with its first wave
 * standing, and a derived one adds a hero and a monster for casting spells. Effects are attached
 * to a unit's EffectsComponent or cast directly, then seconds() and frames() advance the game
 * where the result needs time. Counts and healths are mostly compared with a reading taken
 * beforehand, because units are already on the field. The GUI wall tag, the time scale and
 * RecastEffect's pointers outlast a test's locals, so they are reset afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Classes/battle/BattleTestSupport.h"
#include "Classes/battle/BattleWorldFixture.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "app/GameRegistry.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "app/ValueCache.h"
#include "base/Log.h"
#include "battle/BattleField.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "battle/Wall.h"
#include "battle/WallPart.h"
#include "combat/AutoCastSpellEffect.h"
#include "combat/CastSpellEffect.h"
#include "combat/EffectsComponent.h"
#include "combat/EffectsLoader.h"
#include "combat/Projectile.h"
#include "combat/RandomSummonEffect.h"
#include "combat/Spell.h"
#include "combat/SummonEffect.h"
#include "combat/WallEffect.h"
#include "entity/ComponentsLoader.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "progression/EnergyHandler.h"
#include "progression/Profile.h"
#include "units/HealthComponent.h"
#include "units/TeamComponent.h"

using namespace ww;
using engine::RefPtr;
using engine::VariantList;
using engine::VariantMap;

namespace {

const char* const MONSTER = "TestMonster/default";

VariantMap monsterEntry(int line) {
    return VariantMap{{"Type", MONSTER}, {"Line", line}};
}

// A level whose second wave comes late: no victory while a test clears the field.
Level* quietLevel() {
    // One map serves as both waves. SetUp expects the first within two seconds, so the delay of
    // 1000 holds back only the second, which keeps KILL_ALL from being fulfilled.
    const VariantMap lateWave{{"ArrayEnemy", VariantList{monsterEntry(0)}}, {"Delay", 1000.0f}};
    VariantMap level{{"BattleField", "Cave"},
                     {"Mode", "KILL_ALL"},
                     {"Rewards", VariantList{VariantMap{{"Currency", "Coins"}, {"Amount", 10}}}},
                     {"DefeatReward", VariantMap{{"Currency", "Coins"}, {"Amount", 1}}},
                     {"Waves", VariantList{lateWave, lateWave}}};
    return Level::create("T-1", level);
}

// A spell striking at once, carrying 5 damage; its targeting type is given.
VariantMap instantSpell(const char* type,
                        VariantList effects = {VariantMap{{"Class", "Damage"}, {"Value", 5.0f}}}) {
    // The effects sit at index 1 of Levels, after an empty entry, because the casts below create
    // their spells at level 1. The projectile override there is empty, so a test can replace the
    // top-level "Projectile" and have its own take effect.
    return VariantMap{
        {"Name", "Strike"},
        {"Targeting", VariantMap{{"Type", type}}},
        {"Projectile",
         VariantMap{{"Renderer", VariantMap{{"Type", "Node"}}}, {"InstantProjectile", VariantMap{}}}},
        {"Levels",
         VariantList{VariantMap{}, VariantMap{{"Effects", std::move(effects)},
                                              {"Overrides", VariantMap{{"Projectile", VariantMap{}}}}}}}};
}

// A battle over the shipped content with the fixture monsters; units for the effects come from it.
class BattleEffectsTest : public battletest::BattleWorldFixture {
protected:
    void SetUp() override {
        // The content has to be in place before GameScene::create, since the level names its
        // battlefield and monsters by key.
        SceneFixture::SetUp();
        setUpBattleWorld(fixtureThenShipped());
        battle = GameScene::create(quietLevel());
        ASSERT_NE(battle, nullptr);
        director().pushScene(battle->wrapToScene());
        seconds(2);  // the first wave is on the field
    }
    void TearDown() override {
        // Lets go of the scene first, so that this reference does not keep it alive past the
        // fixture and the battle world it was built on.
        battle = nullptr;
        SceneFixture::TearDown();
        tearDownBattleWorld();
        // The director's time scale is not tied to one scene; a slowing effect left over by a
        // failed check would otherwise stretch the waits of later tests.
        director().setTimeScale(1);
    }
    // A monster on the field with an effects component.
    engine::Node* addMonster(int line = 2) {
        // The component is added here because the tests attach duration effects to this monster
        // through effectsOf.
        engine::Node* unit = battle->addEnemyToScene(MONSTER, line, true);
        unit->addComponent(EffectsComponent::create());
        return unit;
    }
    static EffectsComponent* effectsOf(engine::Node* node) { return findComponent<EffectsComponent>(node); }
    // The battlefield line a unit stands on.
    int lineOf(const engine::Node* unit) const {
        const BattleField* field = battle->getBattleField();
        // Each band includes its bottom and excludes its top: with a bottom of 100 and a height of
        // 50, y = 100 counts and y = 150 does not. A unit on a shared border therefore gets one
        // line only, and a unit outside all bands gives -1.
        for (int line = 0; line < BattleField::LINES_COUNT; ++line) {
            const float bottom = field->getLineYPosition(line);
            if (unit->getPositionY() >= bottom && unit->getPositionY() < bottom + field->getLineHeight())
                return line;
        }
        return -1;
    }
    // Monsters on the field besides `except`.
    int summoned(const engine::Node* except) const {
        // Health is required as well as the team because a fired projectile carries its caster's
        // team too. First-wave monsters are included, so callers compare against an earlier count.
        // Passing null for `except` leaves nobody out.
        int count = 0;
        for (engine::Node* child : battle->getObjectsNode()->getChildren())
            if (child != except && child != battle->getHero() && findComponent<HealthComponent>(child) &&
                findComponent<TeamComponent>(child) &&
                findComponent<TeamComponent>(child)->getTeamNumber() == TeamComponent::ENEMIES_TEAM)
                ++count;
        return count;
    }
    std::vector<engine::Node*> projectiles() const {
        // Keeps the order of the child list, which lets a caller take the last entry as the newest
        // shot.
        std::vector<engine::Node*> found;
        for (engine::Node* child : battle->getObjectsNode()->getChildren())
            if (findComponent<Projectile>(child)) found.push_back(child);
        return found;
    }

    // Keeps the scene alive even after a test pops it from the director; TearDown releases it.
    RefPtr<GameScene> battle;
};

TEST_F(BattleEffectsTest, WallEffectGoesOnceToEveryPartAndTheGuiWallAndLeavesThemAll) {
    RefPtr<engine::Node> guiWall(engine::Node::create());
    guiWall->addComponent(NodeLinkComponent::create());
    guiWall->addComponent(EffectsComponent::create());
    battle->addChild(guiWall.get());
    // Registered before the effect is added, so that the wall effect can find this node by its
    // tag.
    TagManager::getInstance().registerObject(GameTags::GUI_WALL, guiWall.get());

    std::vector<EffectsComponent*> holders{effectsOf(guiWall.get())};
    for (const auto& part : battle->getWall()->getWallParts()) holders.push_back(effectsOf(part.get()));
    // One GUI wall plus three wall parts.
    ASSERT_EQ(holders.size(), 4u);

    RefPtr<Effect> armour =
        EffectsLoader::getInstance().createEffect({{"Class", "Wall"},
                                                   {"Effect", VariantMap{{"Class", "Modifier"},
                                                                         {"Component", "Health"},
                                                                         {"Attribute", "Armor"},
                                                                         {"Type", "Summand"},
                                                                         {"Value", 3.0f}}}});
    ASSERT_NE(armour, nullptr);
    // The name nests that of the wrapped effect, which itself joins the modifier, the component
    // and the attribute.
    EXPECT_EQ(armour->getName(), "WallEffect/ModifierHealthArmor");
    engine::Node* hero = battle->getHero();
    effectsOf(hero)->addPermanentEffect(armour.get());
    // The clone goes in as a duration effect while the original is permanent, so the two reach the
    // holders by different routes and must still count as one.
    RefPtr<Effect> again(armour->clone());
    effectsOf(hero)->addDurationEffect(again.get());  // the same identity adds nothing more
    for (EffectsComponent* holder : holders) EXPECT_EQ(holder->getPermanentEffects().size(), 1u);
    // A summand of 3 applied once gives 3; a second application would show as 6.
    EXPECT_FLOAT_EQ(findComponent<HealthComponent>(battle->getWall()->getWallParts()[0].get())
                        ->getAttribute("Armor")
                        ->getValue(),
                    3);

    // Removing the clone is enough to empty the holders: the lists are checked while the original
    // is still on the hero.
    effectsOf(hero)->removeDurationEffect(again.get());
    for (EffectsComponent* holder : holders) EXPECT_TRUE(holder->getPermanentEffects().empty());
    effectsOf(hero)->removePermanentEffect(armour.get());
    // The tag manager is a singleton, so the entry would outlast the local node it points to.
    TagManager::getInstance().removeTag(GameTags::GUI_WALL);
}

TEST_F(BattleEffectsTest, RandomSummonDrawsCountsAndLinesFromTheirWholeRanges) {
    engine::Node* mother = addMonster();
    RefPtr<RandomSummonEffect> brood = RandomSummonEffect::create(MONSTER);
    // With no delay between summons, the whole brood appears within the two frames run below.
    brood->setMinDelay(0);
    brood->setMaxDelay(0);
    brood->setMinCount(2);
    brood->setMaxCount(4);
    std::set<int> counts, lines;
    // A copy taken before any summon. It holds the hero, the mother and the first wave, so
    // whatever is not in it came from the brood.
    const std::vector<engine::Node*> standing = battle->getObjectsNode()->getChildren();
    // Fixed seeds make the draws repeatable. 300 rounds of at least two monsters give 600 or more
    // line draws for six lines, so a value missing from the results points to the range and not to
    // bad luck.
    for (int seed = 0; seed < 300; ++seed) {
        seedRandom(seed);
        // Each round runs its own copy; brood itself is only the template and is never attached.
        RefPtr<Effect> running(brood->clone());
        effectsOf(mother)->addDurationEffect(running.get());
        frames(2);
        int count = 0;
        // Walks a copy because removeFromParent changes the real child list during the loop. The
        // removal matters: `standing` is fixed, so a monster left behind would be counted again in
        // the next round.
        for (engine::Node* child : std::vector<engine::Node*>(battle->getObjectsNode()->getChildren())) {
            if (std::find(standing.begin(), standing.end(), child) != standing.end()) continue;
            if (!findComponent<HealthComponent>(child)) continue;
            ++count;
            lines.insert(lineOf(child));
            child->removeFromParent();
        }
        counts.insert(count);
    }
    // Comparing whole sets catches a value outside the range as well as a missing one; a -1 from
    // lineOf would fail the next check.
    EXPECT_EQ(counts, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(lines, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(BattleEffectsTest, RandomSummonWaitsItsDelaysAndStopsAtGameOverOrTheCallersDeath) {
    const struct {
        const char* name;
        int stopAfter;  // how the rest is stopped once the first has come: 0 game over, 1 death
    } cases[] = {{"game over", 0}, {"caster dies", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* mother = addMonster();
        // The first monster is due between 1.5 and 1.7 s, and the second at 2.0 s at the earliest.
        // The checks at 1.45 and 1.75 s thus see none and then exactly one, with two of the three
        // still to come when the summoning is stopped.
        RefPtr<Effect> brood = EffectsLoader::getInstance().createEffect({{"Class", "RandomSummon"},
                                                                          {"Type", MONSTER},
                                                                          {"StartDelay", 1.0f},
                                                                          {"MinDelay", 0.5f},
                                                                          {"MaxDelay", 0.7f},
                                                                          {"MinCount", 3},
                                                                          {"MaxCount", 3}});
        // Read anew in each case, because the monster summoned in the previous case may still
        // stand. The mother is left out, so her own death cannot change the count.
        const int base = summoned(mother);
        effectsOf(mother)->addDurationEffect(brood.get());
        seconds(1.45f);
        EXPECT_EQ(summoned(mother), base);  // not before 1 + 0.5 s
        seconds(0.3f);
        EXPECT_EQ(summoned(mother), base + 1);  // by 1 + 0.7 s
        if (c.stopAfter == 0)
            postEvent(GameEvents::GAME_OVER);
        else
            findComponent<HealthComponent>(mother)->setHealth(0);
        // The two remaining summons would need at most 1.4 s, so three seconds would reveal them.
        seconds(3);
        EXPECT_EQ(summoned(mother), base + 1);
    }
}

TEST_F(BattleEffectsTest, SpawnWaveGoesThroughTheWaveDriverAndNotAfterTheBattle) {
    RefPtr<Effect> horde = EffectsLoader::getInstance().createEffect(
        {{"Class", "SpawnWave"}, {"ArrayEnemy", VariantList{monsterEntry(1), monsterEntry(4)}}});
    ASSERT_NE(horde, nullptr);
    engine::Node* hero = battle->getHero();
    const int before = summoned(nullptr);
    effectsOf(hero)->addDurationEffect(horde.get());
    seconds(2);
    EXPECT_EQ(summoned(nullptr), before + 2);

    battle->victory();
    // Lets the field settle after the victory before the new baseline is read.
    seconds(2);
    const int afterVictory = summoned(nullptr);
    RefPtr<Effect> late(horde->clone());
    effectsOf(hero)->addDurationEffect(late.get());
    seconds(2);
    EXPECT_EQ(summoned(nullptr), afterVictory);
}

// Casts the effect it is given again on each application, counting them.
class RecastEffect : public Effect {
public:
    // The spell makes its own instances of this effect, which a test cannot reach, so the settings
    // and the counter are static and shared by them all. The pointers own nothing: the test keeps
    // their targets alive and sets them back to null.
    static inline CastSpellEffect* recast = nullptr;
    static inline engine::Node* caster = nullptr;
    static inline int applications = 0;
    RecastEffect() : Effect("Recast") {}
    Effect* clone() const override {
        auto* copy = engine::makeAutoreleased<RecastEffect>();
        copyBaseTo(*copy);
        return copy;
    }
    void apply() override {
        // Counted before casting, because the cast comes back into apply() before it returns. A
        // null `recast` ends the chain here.
        ++applications;
        if (recast) recast->cast(caster, getTarget());
    }
};

TEST_F(BattleEffectsTest, TheGameRunsAtNormalSpeedAfterTheBattle) {
    // The infinite duration means the slowdown cannot run out by itself; only the end of the
    // battle can lift it.
    RefPtr<Effect> slow = EffectsLoader::getInstance().createEffect(
        {{"Class", "TimeScale"}, {"TimeScale", 0.5f}, {"Duration", Effect::DURATION_INFINITY}});
    effectsOf(battle->getHero())->addDurationEffect(slow.get());
    EXPECT_FLOAT_EQ(director().getTimeScale(), 0.5f);
    battle->victory();
    director().popScene();
    // The fixture still holds the scene here and TearDown has not run yet, so the restored speed
    // is the game's own doing.
    frames(2);
    EXPECT_FLOAT_EQ(director().getTimeScale(), 1);
}

class CastSpellTest : public BattleEffectsTest {
protected:
    void SetUp() override {
        // Has to come first: it creates the battle from which both units are taken.
        BattleEffectsTest::SetUp();
        hero = battle->getHero();
        monster = addMonster();
    }
    static RefPtr<CastSpellEffect> castEffect(const char* type) {
        // No owner is set here; a test that needs one sets it on the result.
        return RefPtr<CastSpellEffect>(CastSpellEffect::create(Spell::create(instantSpell(type), 1)));
    }
    static float healthOf(engine::Node* unit) { return findComponent<HealthComponent>(unit)->getHealth(); }
    // A bare unit that can be hurt, outside the scene.
    static RefPtr<engine::Node> makeUnit() {
        RefPtr<engine::Node> unit(engine::Node::create());
        // The unit has no parent and starts at 100 health, so one strike of 5 leaves 95.
        unit->addComponent(NodeLinkComponent::create());
        unit->addComponent(HealthComponent::create(100));
        unit->addComponent(EffectsComponent::create());
        return unit;
    }

    // Both are borrowed from the scene and valid only while it keeps the units.
    engine::Node* hero = nullptr;
    engine::Node* monster = nullptr;
};

TEST_F(CastSpellTest, ADirectCastStrikesByTargetingType) {
    const auto parts = battle->getWall()->getWallParts();
    const struct {
        const char* type;
        bool withOwner;
        float monsterLoss, heroLoss, partLoss;
    } cases[] = {
        {"Node", true, 5, 0, 0},      // the target node
        {"Position", true, 0, 0, 0},  // a bare position strikes nobody
        {"Self", true, 0, 5, 0},      // the owner
        {"Self", false, 0, 0, 0},     // without an owner: the target's position
        {"Wall", true, 0, 0, 5},      // one per wall part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.withOwner ? "" : " without owner"));
        // Losses add up from row to row, so each row measures from its own starting values and not
        // from full health.
        const float monsterBefore = healthOf(monster), heroBefore = healthOf(hero);
        std::vector<float> partsBefore;
        for (const auto& part : parts) partsBefore.push_back(healthOf(part.get()));
        // A fresh effect for each row, so the owner set in one cannot carry over to the row
        // without an owner.
        RefPtr<CastSpellEffect> cast = castEffect(c.type);
        if (c.withOwner) cast->setOwner(hero);
        cast->cast(hero, monster);
        // No frame runs between the cast and these checks: an instant projectile has to strike
        // within cast() itself.
        EXPECT_FLOAT_EQ(monsterBefore - healthOf(monster), c.monsterLoss);
        EXPECT_FLOAT_EQ(heroBefore - healthOf(hero), c.heroLoss);
        for (std::size_t i = 0; i < parts.size(); ++i)
            EXPECT_FLOAT_EQ(partsBefore[i] - healthOf(parts[i].get()), c.partLoss) << "part " << i;
        frames(1);
    }
}

TEST_F(CastSpellTest, TheProjectileTakesTheCastersTeamAndGoesIntoTheCastersParent) {
    // A spell whose projectile stays: a slow straight line from the caster.
    VariantMap data = instantSpell("Position");
    // Replaces the instant projectile with one read from a file, which is still in flight when the
    // children are counted right after the cast.
    data["Projectile"] = "Projectiles/Bolt.plist";
    // Loaded ahead of the cast so that the bolt's sprite frames are at hand when it is created.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/Combat.plist");
    RefPtr<CastSpellEffect> cast(CastSpellEffect::create(Spell::create(data, 1)));
    const auto before = projectiles();
    cast->cast(hero, monster);
    const auto after = projectiles();
    ASSERT_EQ(after.size(), before.size() + 1);
    engine::Node* fired = after.back();
    EXPECT_EQ(fired->getParent(), hero->getParent());
    ASSERT_NE(findComponent<TeamComponent>(fired), nullptr);
    EXPECT_EQ(findComponent<TeamComponent>(fired)->getTeamNumber(),
              findComponent<TeamComponent>(hero)->getTeamNumber());
}

TEST_F(CastSpellTest, ACasterOutsideTheSceneGraphFiresNothing) {
    RefPtr<CastSpellEffect> cast = castEffect("Node");
    // makeUnit gives it no parent, so there is no node to put a projectile into. The same "Node"
    // cast from the hero costs the monster 5 health.
    RefPtr<engine::Node> loner = makeUnit();
    const float before = healthOf(monster);
    cast->cast(loner.get(), monster);
    EXPECT_FLOAT_EQ(healthOf(monster), before);
}

TEST_F(CastSpellTest, CastsNestingPastEightStopAndAreReportedOnce) {
    // The loader keeps this entry after the test ends; the lambda captures nothing, so no local is
    // left dangling in it.
    EffectsLoader::getInstance().registerEffectLoader(
        "TestRecast", [](const VariantMap&) { return engine::makeAutoreleased<RecastEffect>(); });
    RefPtr<CastSpellEffect> cast(CastSpellEffect::create(
        Spell::create(instantSpell("Node", {VariantMap{{"Class", "TestRecast"}}}), 1)));
    // Closes the loop: the cast applies a RecastEffect to the monster, which casts the same spell
    // at it again, one level deeper each time.
    RecastEffect::recast = cast.get();
    RecastEffect::caster = hero;
    RecastEffect::applications = 0;
    {
        // The capture covers only this cast, so the expected assertion is counted alone.
        engine::ScopedLogCapture capture;
        cast->cast(hero, monster);
        // Each application makes one further cast, so the chain is a single line: the cast beyond
        // the limit is refused once, and that gives exactly one report.
        EXPECT_EQ(RecastEffect::applications, CastSpellEffect::MAX_NESTING);
        EXPECT_EQ(capture.assertionCount(), 1u);
        EXPECT_TRUE(capture.contains("nested casts"));
    }
    // `cast` is released at the end of this test and the hero goes with the scene, so neither
    // pointer may stay in the statics.
    RecastEffect::recast = nullptr;
    RecastEffect::caster = nullptr;
}

TEST_F(CastSpellTest, AutoCastWaitsForTheSceneAndNeverFiresAfterItsDecline) {
    for (bool declinedFirst : {false, true}) {
        SCOPED_TRACE(declinedFirst ? "declined before entering" : "enters");
        RefPtr<engine::Node> unit = makeUnit();
        RefPtr<AutoCastSpellEffect> autoCast =
            AutoCastSpellEffect::create(Spell::create(instantSpell("Node"), 1));
        findComponent<EffectsComponent>(unit.get())->addPermanentEffect(autoCast.get());
        EXPECT_TRUE(autoCast->isWaitingForParent());
        // Removing the effect while it still waits must also cancel the wait, or the cast would go
        // off when the unit enters the scene.
        if (declinedFirst) findComponent<EffectsComponent>(unit.get())->removePermanentEffect(autoCast.get());
        seconds(1);
        // A full second outside the scene must change nothing in either case.
        EXPECT_FLOAT_EQ(healthOf(unit.get()), 100);
        battle->getObjectsNode()->addChild(unit.get());
        seconds(0.25f);
        // The unit is its own target: entering costs it 5 of 100 health, or nothing if the effect
        // was declined.
        EXPECT_FLOAT_EQ(healthOf(unit.get()), declinedFirst ? 100 : 95);
        seconds(1);
        // A repeated cast would bring the health down to 90.
        EXPECT_FLOAT_EQ(healthOf(unit.get()), declinedFirst ? 100 : 95);  // once
        // Holds in both cases, since either the cast or the decline ends the wait.
        EXPECT_FALSE(autoCast->isWaitingForParent());
        unit->removeFromParent();
    }
}

}  // namespace
