/*
 * Builds the area projectiles from the game's own resource files and runs some of them through
 * their life, so an error in a plist shows up here and not only in play. SetUp points the file
 * search at GameResources and loads the sheets and physics shapes; TearDown puts the paths back. A
 * test then makes a Prefab from a path, instantiates it, adds the node to the scene, launches its
 * Projectile and steps time. The nodes are held by RefPtr so that a test can still ask for their
 * parent after they left the scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/combat/CombatTestSupport.h"
#include "app/GameEvents.h"
#include "app/ValueCache.h"
#include "base/Log.h"
#include "battle/BattleField.h"
#include "combat/AnimationProjectile.h"
#include "combat/AuraProjectile.h"
#include "combat/BarrelProjectile.h"
#include "combat/ExplosionProjectile.h"
#include "combat/GrenadeProjectile.h"
#include "combat/GroundAreaProjectile.h"
#include "combat/LifeDrainProjectile.h"
#include "combat/MineProjectile.h"
#include "combat/SelfExplosionProjectile.h"
#include "combat/WallAttachmentProjectile.h"
#include "entity/InfoComponent.h"
#include "entity/Prefab.h"
#include "media/SpriteBatchNode.h"
#include "media/SpriteFrameCache.h"
#include "platform/FileUtils.h"
#include "units/TargetPosition.h"

using namespace ww;

namespace {

// The shipped area projectiles and monsters, over the game's resources and the area sheet.
class AreaContentTest : public combattest::CombatTest {
protected:
    // The search paths are global and are saved before they are replaced. The value cache is
    // cleared after the switch, so no plist read under the old paths is reused, and the sheets and
    // shapes load last because their names resolve through the new paths.
    void SetUp() override {
        CombatTest::SetUp();
        savedPaths_ = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
        ValueCache::getInstance().clear();
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/Area.plist");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Images/Common.plist");
        GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");
        // Explosions launched here would otherwise call the regular shake handler; an empty one
        // keeps them independent of a camera or screen.
        ExplosionProjectile::setShakeHandler([](float, float, float) {});
    }
    // Clears the cache again, so later tests with other paths do not get values read from the
    // game's resources.
    void TearDown() override {
        ExplosionProjectile::resetShakeHandler();
        ValueCache::getInstance().clear();
        engine::FileUtils::getInstance().setSearchPaths(savedPaths_);
        CombatTest::TearDown();
    }
    std::vector<std::string> savedPaths_;
};

TEST_F(AreaContentTest, EveryShippedAreaProjectileBuildsAsItsClass) {
    struct Case {
        const char* path;
        bool (*isRightClass)(Projectile*);
    };
    // Each check is a lambda without captures, so it converts to the plain function pointer of
    // Case. The dynamic_cast also gives null when the node has no Projectile at all, and the case
    // then fails instead of crashing.
    const Case cases[] = {
        {"Projectiles/Explosion.plist",
         [](Projectile* p) { return dynamic_cast<ExplosionProjectile*>(p) != nullptr; }},
        {"Projectiles/SmallBlast.plist",
         [](Projectile* p) { return dynamic_cast<ExplosionProjectile*>(p) != nullptr; }},
        {"Projectiles/BomberBlast.plist",
         [](Projectile* p) { return dynamic_cast<SelfExplosionProjectile*>(p) != nullptr; }},
        {"Projectiles/FireField.plist",
         [](Projectile* p) { return dynamic_cast<GroundAreaProjectile*>(p) != nullptr; }},
        {"Projectiles/Spikes.plist",
         [](Projectile* p) { return dynamic_cast<WallAttachmentProjectile*>(p) != nullptr; }},
        {"Projectiles/Mine.plist", [](Projectile* p) { return dynamic_cast<MineProjectile*>(p) != nullptr; }},
        {"Projectiles/Barrel.plist",
         [](Projectile* p) { return dynamic_cast<BarrelProjectile*>(p) != nullptr; }},
        {"Projectiles/Grenade.plist",
         [](Projectile* p) { return dynamic_cast<GrenadeProjectile*>(p) != nullptr; }},
        {"Projectiles/Aura.plist", [](Projectile* p) { return dynamic_cast<AuraProjectile*>(p) != nullptr; }},
        {"Projectiles/Drain.plist",
         [](Projectile* p) { return dynamic_cast<LifeDrainProjectile*>(p) != nullptr; }},
        {"Projectiles/RuneStrike.plist",
         [](Projectile* p) { return dynamic_cast<AnimationProjectile*>(p) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh capture for each path counts only that prefab's assertions, so the trace names
        // the file that caused them.
        engine::ScopedLogCapture log;
        engine::RefPtr<Prefab> prefab(Prefab::createWithContentsOfFile(c.path));
        ASSERT_TRUE(prefab);
        engine::RefPtr<engine::Node> node(prefab->instantiate());
        ASSERT_TRUE(node);
        EXPECT_TRUE(c.isRightClass(findComponent<Projectile>(node.get())));
        EXPECT_EQ(log.assertionCount(), 0u);
    }
}

TEST_F(AreaContentTest, ShippedExplosionPlaysItsFramesLeavesAScorchAndGoes) {
    // As on the battlefield: the ground marks are batched over the common sheet.
    engine::Node* groundEffects = engine::SpriteBatchNode::create(BattleField::GROUND_EFFECTS_TEXTURE, 8);
    scene->addChild(groundEffects);
    // Registered before the launch, so that the explosion finds the node under its tag when it
    // leaves its mark.
    TagManager::getInstance().registerObject(GameTags::GROUND_EFFECTS, groundEffects);
    engine::RefPtr<Prefab> prefab(Prefab::createWithContentsOfFile("Projectiles/Explosion.plist"));
    engine::RefPtr<engine::Node> node(prefab->instantiate());
    scene->addChild(node.get());
    findComponent<Projectile>(node.get())->launch(TargetPosition::create({300, 100}), nullptr);
    // After 0.3 s the scorch is already on the ground while the blast is still playing; at 0.7 s
    // in all the blast is gone.
    step(0.3f);
    EXPECT_EQ(groundEffects->getChildrenCount(), 1u);
    EXPECT_NE(node->getParent(), nullptr);
    step(0.4f);
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(AreaContentTest, ShippedFireFieldAppearsBurnsAndBurnsOut) {
    engine::Node* hero = engine::Node::create();
    hero->addComponent(NodeLinkComponent::create());
    scene->addChild(hero);
    engine::RefPtr<Prefab> prefab(Prefab::createWithContentsOfFile("Projectiles/FireField.plist"));
    engine::RefPtr<engine::Node> node(prefab->instantiate());
    scene->addChild(node.get());
    auto* field = dynamic_cast<StaticAreaProjectile*>(findComponent<Projectile>(node.get()));
    ASSERT_NE(field, nullptr);
    // The field is launched with a sender that carries a NodeLinkComponent, as a hero would be;
    // ground zones without a sender remove themselves.
    field->launch(TargetPosition::create({600, 100}), hero);
    step(5.5f);
    EXPECT_NE(node->getParent(), nullptr);
    step(1.2f);  // six seconds and the expire animation
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(AreaContentTest, ShippedRuneStrikeReleasesTwoBlasts) {
    engine::Node* objects = engine::Node::create();
    scene->addChild(objects);
    engine::RefPtr<Prefab> prefab(Prefab::createWithContentsOfFile("Projectiles/RuneStrike.plist"));
    engine::RefPtr<engine::Node> node(prefab->instantiate());
    objects->addChild(node.get());
    findComponent<Projectile>(node.get())->launch(TargetPosition::create({600, 100}), nullptr);
    int blasts = 0;
    // The strike runs for 60 frames, and blasts are looked for after each one, as they might be
    // gone again by the end.
    for (int i = 0; i < 60; ++i) {
        step(FRAME);
        for (engine::Node* child : objects->getChildren())
            if (child != node.get() && findComponent<ExplosionProjectile>(child)) {
                ++blasts;
                // The tag marks a counted blast for removal below, so it is not counted again in
                // the next frame. Removing it right here would change the child list during its
                // own loop.
                child->setTag(1);
            }
        // Walks over a copy of the child list, since removeFromParent changes the original.
        for (engine::Node* child : std::vector<engine::Node*>(objects->getChildren()))
            if (child->getTag() == 1) child->removeFromParent();
    }
    EXPECT_EQ(blasts, 2);
    EXPECT_EQ(node->getParent(), nullptr);
}

// Only the presence of the key under Info is checked, not its value. Without it a strong blast
// would leave these monsters standing.
TEST_F(AreaContentTest, SmallMonstersFlyOnExplosions) {
    for (const char* path : {"Units/Monsters/Zombie.plist", "Units/Monsters/Spiderling.plist"}) {
        SCOPED_TRACE(path);
        const engine::VariantMap unit = engine::FileUtils::getInstance().getValueMapFromFile(path);
        ASSERT_TRUE(unit.count("Info"));
        EXPECT_TRUE(unit.at("Info").asValueMap().count(ExplosionProjectile::FLIGHT_ON_EXPLOSION));
    }
}

}  // namespace
