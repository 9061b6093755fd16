#include <gtest/gtest.h>

#include <filesystem>
#include <string>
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
#include "units/TeamComponent.h"

using namespace ww;
namespace fs = std::filesystem;

namespace {

const fs::path RESOURCES = fs::path(WW_SOURCE_DIR) / "GameResources";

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
    void SetUp() override {
        SceneTest::SetUp();
        savedPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({RESOURCES.string() + "/"});
        GameRegistry::registerComponents();
        GB2ShapeCache::getInstance().reset();
        GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/Combat.plist");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/Common.plist");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/Area.plist");
        TeamComponent::reset();
    }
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
    ASSERT_GE(paths.size(), 5u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine::ScopedLogCapture capture;
        engine::RefPtr<Prefab> prefab = Prefab::createWithContentsOfFile(path);
        ASSERT_NE(prefab, nullptr);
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
        engine::RefPtr<Spell> spell = Spell::create(path, 1);
        ASSERT_NE(spell, nullptr);
        EXPECT_FALSE(spell->getName().empty());
        EXPECT_FALSE(spell->getImpacts().empty());
        EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(spell->getIcon()), nullptr);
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
    hero->addComponent(TeamComponent::create(TeamComponent::PLAYER_TEAM, true));
    scene->addChild(hero.get());
    step(FRAME);
    auto* weapon = findComponent<WeaponComponent>(hero.get());
    ASSERT_TRUE(weapon && weapon->getWeaponItem());
    EXPECT_EQ(weapon->getAttackAnimationName(), "Attack_Crossbow");
    EXPECT_EQ(weapon->getReloadAnimationName(), "Reload");
    auto* casting = findComponent<CastingComponent>(hero.get());
    ASSERT_NE(casting, nullptr);
    for (const engine::Variant& name :
         findComponent<InfoComponent>(hero.get())->getValue("FastAccess").asValueList())
        EXPECT_NE(casting->getSpell(name.asString()), nullptr) << name.asString();
    EXPECT_EQ(capture.assertionCount(), 0u);
    hero->removeFromParent();
}

}  // namespace
