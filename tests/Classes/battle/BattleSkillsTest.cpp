/*
 * Checks that skills and lasting effects kept in the profile change what a battle builds: the
 * hero's health, its spell buttons and the parts of the wall. A test writes its skill files into a
 * temporary folder, prepares the profile and only then enters the battle, because the battle takes
 * these things in as it starts. A manual clock decides when timed effects run out, so running
 * frames does not age them.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleTestSupport.h"
#include "BattleWorldFixture.h"
#include "Classes/progression/SkillTestSupport.h"
#include "Engine/platform/TempDir.h"
#include "app/GameRegistry.h"
#include "app/Random.h"
#include "app/ValueCache.h"
#include "base/Clock.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "battle/Wall.h"
#include "battle/WallPart.h"
#include "combat/CastingComponent.h"
#include "combat/Spell.h"
#include "combat/SpellButton.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileUtils.h"
#include "progression/Profile.h"
#include "progression/StaticEffectsManager.h"
#include "units/HealthComponent.h"
#include "units/TeamComponent.h"

using namespace ww;
using engine::VariantList;
using engine::VariantMap;
using ww::testing::heldSkills;
using ww::testing::skillFile;
using ww::testing::skillLevel;
using ww::testing::summand;

namespace {

// A timed level of one fixture monster: the battle runs for as long as a test needs.
Level* quietLevel() {
    VariantMap level{
        {"BattleField", "Cave"},
        {"Mode", "TIME"},
        {"Time", 60.0f},
        {"Rewards", VariantList{VariantMap{{"Currency", "Coins"}, {"Amount", 10}}}},
        {"Waves",
         VariantList{VariantMap{{"ArrayEnemy", VariantList{VariantMap{{"Type", "TestMonster"}, {"Line", 1}}}},
                                {"Delay", 30.0f}}}}};
    return Level::create("T-1", level);
}

// A battle over the shipped content, with skill files of the test's own in front of it.
class BattleSkillsTest : public battletest::BattleWorldFixture {
protected:
    engine::ManualClock clock;
    engine::ScopedClock clockInUse{clock};

    void SetUp() override {
        SceneFixture::SetUp();
        std::vector<std::string> paths = fixtureThenShipped();
        // The temporary folder goes to the front of the search order, so a file written by a test
        // wins over one with the same path in the fixtures or the shipped content.
        paths.insert(paths.begin(), data_ / "");
        setUpBattleWorld(paths);
    }
    void TearDown() override {
        // The test's own reference goes first, so that the director's reset can release the battle
        // before its bodies and teams are destroyed.
        battle = nullptr;
        SceneFixture::TearDown();
        tearDownBattleWorld();
    }
    void writeData(const std::string& relative, const VariantMap& dictionary) {
        engine::FileUtils::getInstance().writeValueMapToFile(dictionary, data_ / relative);
    }
    GameScene* enter() {
        battle = GameScene::create(quietLevel());
        // Null means that no battle could be made and nothing was pushed. Otherwise one frame is
        // run, so the battle has started by the time the caller looks at the hero.
        if (!battle) return nullptr;
        director().pushScene(battle->wrapToScene());
        frames(1);
        return battle.get();
    }
    HealthComponent* heroHealth() { return findComponent<HealthComponent>(battle->getHero()); }
    std::vector<SpellButton*> shownButtons() {
        std::vector<SpellButton*> shown;
        for (SpellButton* button : battle->getSpellControls())
            if (button->isVisible()) shown.push_back(button);
        return shown;
    }

    engine::testing::TempDir data_;
    engine::RefPtr<GameScene> battle;
};

TEST_F(BattleSkillsTest, LastingPacksReachTheHeroAtEveryStartUntilTheyExpire) {
    Profile::getInstance()->getStaticEffectsManager()->addEffects(
        "Vigour", VariantList{summand("MaxHealth", 50, "Health")}, 600);
    ASSERT_NE(enter(), nullptr);
    EXPECT_FLOAT_EQ(heroHealth()->getMaxHealth(), 150);
    EXPECT_FLOAT_EQ(heroHealth()->getHealth(), 150);

    // The maximum stays at 100 + 50 = 150 and does not grow to 200: a restart applies the effect
    // anew without stacking it on the last one.
    battle->restart();
    frames(1);
    EXPECT_FLOAT_EQ(heroHealth()->getMaxHealth(), 150);
    EXPECT_FLOAT_EQ(heroHealth()->getHealth(), 150);

    // An age equal to the duration already counts as expired. At 600 of 600 seconds the next start
    // gives the plain 100, and the entry has left the manager.
    clock.advance(600);
    battle->restart();
    frames(1);
    EXPECT_FLOAT_EQ(heroHealth()->getMaxHealth(), 100);
    EXPECT_TRUE(Profile::getInstance()->getStaticEffectsManager()->getEntries().empty());
}

TEST_F(BattleSkillsTest, ASkillGrantedSpellNamedInFastAccessGetsAButton) {
    writeData(
        "Skills/Test/Sky.plist",
        skillFile({skillLevel(), skillLevel({VariantMap{
                                     {"Class", "GrantSpell"}, {"SpellName", "Meteor"}, {"Level", 1}}})}));
    // The hero's own spell list is emptied, so Meteor can come only from the skill. The skill is
    // held at level 1, the second entry of the file; the first entry is level 0 and grants
    // nothing.
    Profile::getInstance()->updateHero(
        "Witcher",
        {{"Casting", VariantMap{{"Spells", VariantList{}}}},
         {"Info",
          VariantMap{{"Name", "Witcher"}, {"AttackAll", true}, {"FastAccess", VariantList{"Meteor"}}}},
         {"Skills", heldSkills({{"Test/Sky", 1}})}});
    ASSERT_NE(enter(), nullptr);
    const std::vector<SpellButton*> shown = shownButtons();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_NE(shown[0]->getSpell(), nullptr);
    EXPECT_EQ(shown[0]->getSpell()->getName(), "Meteor");
    // The button holds the very spell object that the hero's caster owns, not a second one of the
    // same name.
    EXPECT_EQ(shown[0]->getSpell(), findComponent<CastingComponent>(battle->getHero())->getSpell("Meteor"));
}

TEST_F(BattleSkillsTest, AWallSkillRaisesEveryPart) {
    writeData("Skills/Test/Stone.plist",
              skillFile({skillLevel(), skillLevel({summand("MaxHealth", 50, "Health")})}));
    const float templateHealth = 300;  // the Witcher's wall
    // The wall's skills are stored under the hero's name. The bonus is not shared out among the
    // parts: each one gets the whole 50, so 300 + 50 = 350.
    Profile::getInstance()->saveWall("Witcher", {{"Skills", heldSkills({{"Test/Stone", 1}})}});
    ASSERT_NE(enter(), nullptr);
    ASSERT_FALSE(battle->getWall()->getWallParts().empty());
    for (const auto& part : battle->getWall()->getWallParts()) {
        auto* health = findComponent<HealthComponent>(part.get());
        ASSERT_NE(health, nullptr);
        EXPECT_FLOAT_EQ(health->getMaxHealth(), templateHealth + 50);
    }
}

}  // namespace
