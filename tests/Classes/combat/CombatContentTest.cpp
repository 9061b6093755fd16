/*
 * Builds the shipped projectiles, spells and heroes from their resource files and checks that they
 * load without a single assertion. The fixture points the file search at the game's resources,
 * registers the real components and loads the shapes and sprite frames before anything is built.
 * Folder tests walk every plist they find, while the hero suite runs once per row of a table.
 * Heroes are placed in the scene and given one frame before their weapon, animations and spells
 * are examined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "Classes/units/UnitsTestSupport.h"
#include "app/GameRegistry.h"
#include "base/Log.h"
#include "battle/GameScene.h"
#include "combat/CastingComponent.h"
#include "combat/Projectile.h"
#include "combat/Spell.h"
#include "combat/WeaponComponent.h"
#include "entity/ComponentsLoader.h"
#include "entity/InfoComponent.h"
#include "entity/Prefab.h"
#include "media/SpriteFrameCache.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileUtils.h"
#include "progression/InventoryLoader.h"
#include "progression/WeaponItem.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/TestNames.h"
#include "units/AnimationComponent.h"
#include "units/TeamComponent.h"

using namespace ww;
namespace fs = std::filesystem;

namespace {

const fs::path RESOURCES = fs::path(WW_SOURCE_DIR) / "GameResources";

// Searches subfolders too and returns paths relative to the resources with forward slashes, such
// as "Spells/FireField.plist". That form works with the search path and can be compared with
// literals on every platform. A missing folder throws instead of giving an empty list.
std::vector<std::string> filesIn(const char* folder) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(RESOURCES / folder))
        if (entry.path().extension() == ".plist")
            paths.push_back(fs::relative(entry.path(), RESOURCES).generic_string());
    return paths;
}

// The shipped projectiles, weapons, spells and the witcher, built by the real registry.
class CombatContentTest : public unitstest::SceneTest {
protected:
    // The old search paths are saved before they are replaced, and the replacement must come
    // before the shape and sprite files, which are named relative to the resources.
    void SetUp() override {
        SceneTest::SetUp();
        savedPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({RESOURCES.string() + "/"});
        GameRegistry::registerComponents();
        // Emptied first so that only the game's own shapes are present, not those an earlier test
        // added.
        GB2ShapeCache::getInstance().reset();
        GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/Combat.plist");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/Common.plist");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/Area.plist");
        TeamComponent::reset();
    }
    // Bodies go before the shared caches are emptied. Clearing the loader's cache keeps data read
    // from the shipped files from reaching later tests, and the search paths are put back last.
    void TearDown() override {
        PhysicsSystem::getInstance().destroyBodies();
        TeamComponent::reset();
        SceneTest::TearDown();
        ComponentsLoader::getInstance().clearCache();
        GB2ShapeCache::getInstance().reset();
        engine::FileUtils::getInstance().setSearchPaths(savedPaths);
    }
    std::vector<std::string> savedPaths;
};

TEST_F(CombatContentTest, EveryProjectileBuildsWithItsProjectileComponent) {
    const std::vector<std::string> paths = filesIn("Projectiles");
    // A wrong or empty folder would let the loop pass without checking anything, so a minimum
    // number of files is required.
    ASSERT_GE(paths.size(), 5u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // A fresh capture for each file, so an assertion is counted against the path named in the
        // trace.
        engine::ScopedLogCapture capture;
        engine::RefPtr<Prefab> prefab = Prefab::createWithContentsOfFile(path);
        ASSERT_NE(prefab, nullptr);
        // Loading the prefab alone proves little; the node has to be instantiated before its
        // components can be looked up.
        engine::RefPtr<engine::Node> node = prefab->instantiate();
        ASSERT_NE(node, nullptr);
        EXPECT_NE(findComponent<Projectile>(node.get()), nullptr);
        EXPECT_EQ(capture.assertionCount(), 0u);
    }
}

TEST_F(CombatContentTest, EverySpellLoadsItsLevelsAndProjectile) {
    const std::vector<std::string> paths = filesIn("Spells");
    ASSERT_GE(paths.size(), 4u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine::ScopedLogCapture capture;
        // Each spell is loaded at level 1, so its impacts are the ones in effect at that level.
        engine::RefPtr<Spell> spell = Spell::create(path, 1);
        ASSERT_NE(spell, nullptr);
        EXPECT_FALSE(spell->getName().empty());
        // A fire field burns by the effects of its own ground area.
        if (path != "Spells/FireField.plist") EXPECT_FALSE(spell->getImpacts().empty());
        // The icon must be in one of the sprite sheets loaded by SetUp; a name found in none of
        // them fails here.
        EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(spell->getIcon()), nullptr);
        // Stops the test here on null, because the next line dereferences the prefab.
        ASSERT_NE(spell->getProjectile(), nullptr);
        engine::RefPtr<engine::Node> node = spell->getProjectile()->instantiate();
        EXPECT_NE(findComponent<Projectile>(node.get()), nullptr);
        EXPECT_EQ(capture.assertionCount(), 0u);
    }
}

TEST_F(CombatContentTest, TheWitcherComesArmedWithItsSpellsAndAnimations) {
    engine::ScopedLogCapture capture;
    // As the battle builds it: without the components still to come (skills).
    engine::RefPtr<Prefab> prefab = Prefab::create(GameScene::getPlayableHero(
        engine::FileUtils::getInstance().getValueMapFromFile("Units/Witcher/default.plist")));
    ASSERT_NE(prefab, nullptr);
    engine::RefPtr<engine::Node> hero = prefab->instantiate();
    ASSERT_NE(hero, nullptr);
    // The team is set before the hero enters the scene, and one frame then runs before the weapon
    // is queried.
    hero->addComponent(TeamComponent::create(TeamComponent::PLAYER_TEAM, true));
    scene->addChild(hero.get());
    step(FRAME);
    auto* weapon = findComponent<WeaponComponent>(hero.get());
    ASSERT_TRUE(weapon && weapon->getWeaponItem());
    // These names must be the weapon's own, not the fallback "Attack" animation.
    EXPECT_EQ(weapon->getAttackAnimationName(), "Attack_Crossbow");
    EXPECT_EQ(weapon->getReloadAnimationName(), "Reload");
    auto* casting = findComponent<CastingComponent>(hero.get());
    ASSERT_NE(casting, nullptr);
    // The info component lists spells by name only, so each name has to match a spell that the
    // casting component actually owns.
    for (const engine::Variant& name :
         findComponent<InfoComponent>(hero.get())->getValue("FastAccess").asValueList())
        EXPECT_NE(casting->getSpell(name.asString()), nullptr) << name.asString();
    EXPECT_EQ(capture.assertionCount(), 0u);
    // Taken out of the scene inside the test, ahead of the body and cache cleanup in TearDown.
    hero->removeFromParent();
}

// Each hero as the battle builds it: its own weapon (fired by its own attack and reload
// animations, not the figure's fallbacks), its spells cast with a "Fire" cue, and a skeleton that
// can hold every hero weapon, since any hero may equip any of them.
struct HeroCase {
    // Both the folder under "Units/" and the source of the generated test's name.
    const char* hero;
    const char* attackAnimation;
    const char* reloadAnimation;
    // Compared with the name of the item the weapon component holds.
    const char* weapon;
};

const HeroCase HERO_CASES[] = {
    {"Witcher", "Attack_Crossbow", "Reload", "HunterCrossbow"},
    {"Gnome", "Attack_Launcher", "Reload_Launcher", "GrenadeLauncher"},
    {"Wizard", "Attack_Staff", "Reload", "FireStaff"},
};
// One more than there are heroes: "ThrowingAxe" is no hero's starting weapon, yet every skeleton
// must be able to show it.
const char* const HERO_WEAPONS[] = {"HunterCrossbow", "ThrowingAxe", "FireStaff", "GrenadeLauncher"};

class HeroContentTest : public CombatContentTest, public testing::WithParamInterface<HeroCase> {
protected:
    // Returns null on failure because a gtest ASSERT can't be used in a function that returns a
    // value; the caller asserts on the result. The returned reference keeps the hero alive after
    // it is removed from the scene.
    engine::RefPtr<engine::Node> buildHero(const std::string& name) {
        engine::RefPtr<Prefab> prefab = Prefab::create(GameScene::getPlayableHero(
            engine::FileUtils::getInstance().getValueMapFromFile("Units/" + name + "/default.plist")));
        if (!prefab) return nullptr;
        engine::RefPtr<engine::Node> hero = prefab->instantiate();
        if (!hero) return nullptr;
        hero->addComponent(TeamComponent::create(TeamComponent::PLAYER_TEAM, true));
        scene->addChild(hero.get());
        step(FRAME);
        return hero;
    }
};

TEST_P(HeroContentTest, ComesArmedWithItsOwnWeaponSpellsAndAnimations) {
    const HeroCase& hero = GetParam();
    // Opened before the hero is built, so it covers loading, the first frame and every check up to
    // the count at the end.
    engine::ScopedLogCapture capture;
    engine::RefPtr<engine::Node> node = buildHero(hero.hero);
    ASSERT_NE(node, nullptr);
    auto* weapon = findComponent<WeaponComponent>(node.get());
    ASSERT_TRUE(weapon && weapon->getWeaponItem());
    EXPECT_EQ(weapon->getWeaponItem()->getName(), hero.weapon);
    EXPECT_EQ(weapon->getAttackAnimationName(), hero.attackAnimation);
    EXPECT_EQ(weapon->getReloadAnimationName(), hero.reloadAnimation);
    auto* animation = findComponent<AnimationComponent>(node.get());
    ASSERT_TRUE(animation && animation->getSkeleton());
    EXPECT_TRUE(animation->hasAnimation(WeaponComponent::HOLD_ANIMATION));
    // The attachments are named after slot and item, as "<slot>/ThrowingAxe". setAttachment
    // reports whether the skeleton has one, and each success replaces the weapon shown before.
    for (const char* item : HERO_WEAPONS)
        EXPECT_TRUE(animation->getSkeleton()->setAttachment(
            WeaponComponent::WEAPON_SLOT, std::string(WeaponComponent::WEAPON_SLOT) + "/" + item))
            << item;
    auto* casting = findComponent<CastingComponent>(node.get());
    ASSERT_NE(casting, nullptr);
    const engine::VariantList& spells =
        findComponent<InfoComponent>(node.get())->getValue("FastAccess").asValueList();
    // Guards the loop below, which would pass on an empty list.
    EXPECT_GE(spells.size(), 2u);
    for (const engine::Variant& name : spells) {
        Spell* spell = casting->getSpell(name.asString());
        ASSERT_NE(spell, nullptr) << name.asString();
        // A spell without an animation is cast at once; one that names it needs it.
        if (!spell->getAnimationName().empty()) {
            EXPECT_TRUE(animation->hasAnimation(spell->getAnimationName())) << name.asString();
        }
    }
    EXPECT_EQ(capture.assertionCount(), 0u);
    node->removeFromParent();
}

// Names each case after its hero, so a failure shows which one broke instead of an index.
INSTANTIATE_TEST_SUITE_P(Heroes, HeroContentTest, testing::ValuesIn(HERO_CASES),
                         [](const auto& info) { return testsupport::testNameOf(info.param.hero); });

// The three heroes fight differently: no two weapons fire the same kind of projectile.
TEST_F(CombatContentTest, EveryHeroFiresItsOwnKindOfProjectile) {
    std::set<std::string> kinds;
    for (const HeroCase& hero : HERO_CASES) {
        SCOPED_TRACE(hero.hero);
        engine::VariantMap data = engine::FileUtils::getInstance().getValueMapFromFile(
            std::string("Units/") + hero.hero + "/default.plist");
        // Takes the item of the first equipment slot straight from the file; no hero is built
        // here.
        const engine::VariantList& slots = data["Equipment"].asValueMap().at("Slots").asValueList();
        ASSERT_FALSE(slots.empty());
        const std::string itemPath = slots.front().asValueMap().at("Item").asString();
        engine::RefPtr<InventoryItem> item = InventoryLoader::getInstance().createInventoryItem(itemPath);
        // Gives null both when no item was created and when it is not a weapon; the next line
        // catches either.
        auto* weapon = dynamic_cast<WeaponItem*>(item.get());
        ASSERT_TRUE(weapon && weapon->getProjectilePrefab()) << itemPath;
        engine::RefPtr<engine::Node> projectile = weapon->getProjectilePrefab()->instantiate();
        ASSERT_NE(projectile, nullptr);
        Projectile* kind = findComponent<Projectile>(projectile.get());
        ASSERT_NE(kind, nullptr);
        // typeid on the dereferenced pointer gives the actual subclass, not Projectile. Two heroes
        // firing the same kind would leave two names in the set instead of three and fail the
        // count below.
        kinds.insert(typeid(*kind).name());
    }
    EXPECT_EQ(kinds.size(), std::size(HERO_CASES));
}

}  // namespace
