/*
 * Loads real skeletons from the GameResources folder, turns them into nodes through Prefab, and
 * checks that their animations have the lengths, events and walking speed that the components work
 * with. Each test runs with the search paths pointed at the source tree and the components
 * registered, so that a short name such as "Ogre" resolves. The earlier paths come back
 * afterwards.
 */
#include <gtest/gtest.h>

#include "app/GameRegistry.h"

#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "Classes/units/MovementTestSupport.h"
#include "app/GameRegistry.h"
#include "entity/ComponentsLoader.h"
#include "entity/Prefab.h"
#include "platform/FileUtils.h"
#include "skeleton/Animation.h"
#include "units/MovementComponent.h"

using namespace ww;

namespace {

// The shipped skeletons, built as prefabs from GameResources.
class UnitSkeletonsContentTest : public unitstest::PhysicsSceneTest {
protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        // FileUtils is a shared instance, so the paths must be saved before they are replaced, or
        // later tests would search this folder too.
        savedSearchPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
        GameRegistry::registerComponents();
    }
    void TearDown() override {
        ComponentsLoader::getInstance().clearCache();
        engine::FileUtils::getInstance().setSearchPaths(savedSearchPaths);
        PhysicsSceneTest::TearDown();
    }
    // The map is taken by value, so the two entries set here don't reach the caller, and they
    // replace any Renderer or Animation passed in. A root that is no skeleton makes the cast give
    // null, which is why the tests assert on the result.
    engine::SkeletonAnimation* instantiate(const std::string& path, engine::VariantMap components = {}) {
        components["Renderer"] = engine::VariantMap{{"Type", "Skeleton"}, {"Path", path}};
        components["Animation"] = engine::VariantMap{};
        engine::RefPtr<Prefab> prefab = Prefab::create(components);
        return dynamic_cast<engine::SkeletonAnimation*>(prefab->instantiate());
    }
    std::vector<std::string> savedSearchPaths;
};

TEST_F(UnitSkeletonsContentTest, UnitsAppearAndTeleportWithTheMoveHalfWay) {
    for (const char* path : {"CriticalDamage", "Zombie", "Ogre"}) {
        SCOPED_TRACE(path);
        engine::RefPtr<engine::SkeletonAnimation> unit = instantiate(path);
        ASSERT_NE(unit, nullptr);
        EXPECT_GT(unit->getAnimationDuration(AnimationComponent::APPEAR_ANIMATION_NAME), 0);
        const engine::Animation* teleport = unit->findAnimation(AnimationComponent::TELEPORT_ANIMATION_NAME);
        ASSERT_NE(teleport, nullptr);
        // A teleport of 1 s must carry one event, at 0.5 s.
        const auto& events = teleport->events().events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_NEAR(events[0].time, teleport->getDuration() / 2, 1e-4f);
    }
}

TEST_F(UnitSkeletonsContentTest, TheBlinkVanishesAndAppears) {
    engine::RefPtr<engine::SkeletonAnimation> blink = instantiate("Blink");
    ASSERT_NE(blink, nullptr);
    for (const char* name : {"appear", "disappear"}) EXPECT_GT(blink->getAnimationDuration(name), 0) << name;
}

TEST_F(UnitSkeletonsContentTest, TheOgresWalkCarriesItAtItsSpeed) {
    engine::SkeletonAnimation* ogre = instantiate(
        "Ogre",
        {{"Movement", engine::VariantMap{{"Speed", 40}, {"DesignSpeed", 72}, {"AnimationDriven", true}}}});
    ASSERT_NE(ogre, nullptr);
    ogre->addComponent(PhysicsComponent::create("Box", b2_dynamicBody, true));
    ogre->setPosition(800, 300);
    scene->addChild(ogre);
    findComponent<MovementComponent>(ogre)->moveInDirection({-1, 0});
    step(4);
    // 0.75 x 40 px/s for 4 s, carried by the planted feet.
    EXPECT_NEAR(ogre->getPositionX(), 800 - 120, 15);
    EXPECT_NEAR(ogre->getPositionY(), 300, 0.5f);
}

}  // namespace
