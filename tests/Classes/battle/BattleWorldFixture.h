#pragma once

#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "app/GameRegistry.h"
#include "app/Random.h"
#include "app/ValueCache.h"
#include "battle/GameScene.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "progression/Profile.h"
#include "units/TeamComponent.h"

namespace battletest {

// A running scene ready for a battle: the game's components, the physics shapes, a fresh profile
// and data cache, and the seeded draws and line order every battle test expects.
//
// Call setUpBattleWorld after SceneFixture::SetUp, and tearDownBattleWorld after
// SceneFixture::TearDown (the director has let go of the battle by then, so its bodies and teams
// can go).
class BattleWorldFixture : public SceneFixture {
protected:
    static constexpr long RANDOM_SEED = 7;
    static constexpr long LINE_ORDER_SEED = 11;

    // `searchPaths` replaces the resource folders; empty keeps what the test set already.
    void setUpBattleWorld(const std::vector<std::string>& searchPaths) {
        if (!searchPaths.empty()) engine::FileUtils::getInstance().setSearchPaths(searchPaths);
        ww::ValueCache::getInstance().clear();
        ww::Profile::resetForTests();
        ww::GameRegistry::registerComponents();
        ww::GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");
        ww::seedRandom(RANDOM_SEED);
        ww::GameScene::setLineOrderSeed(LINE_ORDER_SEED);
    }
    void tearDownBattleWorld() {
        ww::GameScene::clearLineOrderSeed();
        ww::PhysicsSystem::getInstance().stopSimulation();
        ww::PhysicsSystem::getInstance().destroyBodies();
        ww::TeamComponent::reset();
        ww::Profile::resetForTests();
        ww::ValueCache::getInstance().clear();
    }
    // The shipped content behind the battle fixtures' own monsters.
    static std::vector<std::string> fixtureThenShipped() {
        return {std::string(WW_SOURCE_DIR) + "/tests/fixtures/battle/",
                std::string(WW_SOURCE_DIR) + "/GameResources/"};
    }
};

}  // namespace battletest
