/*
 * Runs the monster showcase for a simulated minute on the shipped content and fails on any error
 * or assertion logged meanwhile. Components and physics shapes are registered first, since the
 * scene's units are built from them. While the director steps frames, the test watches the node
 * holding the units for three things: a spiderling appears, the units become few, and some are
 * there again at the end. Much of the state lives in singletons, which are therefore reset on the
 * way out.
 */
#include <gtest/gtest.h>

#include "app/GameRegistry.h"

#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "app/GameEvents.h"
#include "app/GameRegistry.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "app/UnitsShowcaseScene.h"
#include "base/Log.h"
#include "entity/ComponentsLoader.h"
#include "entity/InfoComponent.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"
#include "units/TeamComponent.h"

namespace {

// The monster showcase runs on the shipped content without a data error: units die and are
// replaced, the brood lays spiderlings, waves come again.
TEST(UnitsShowcaseScene, RunsAWholeWaveOnTheShippedContentWithoutDataErrors) {
    auto& files = engine::FileUtils::getInstance();
    const std::vector<std::string> savedPaths = files.getSearchPaths();
    files.setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
    ww::GameRegistry::registerComponents();
    // Shapes left by an earlier test are dropped before the shipped ones are loaded.
    ww::GB2ShapeCache::getInstance().reset();
    ww::GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");  // as the launch does
    engine::Director& director = engine::Director::getInstance();
    director.reset();
    // Seeded before the scene is created, so the run draws the same random numbers each time.
    ww::seedRandom(5);

    // Opened before the scene is built, so errors from loading its units are caught too.
    engine::ScopedLogCapture capture;
    director.runWithScene(ww::UnitsShowcaseScene::createScene());
    auto* objects = ww::TagManager::getInstance().getObject<engine::Node>(ww::GameTags::OBJECTS_NODE);
    ASSERT_NE(objects, nullptr);
    bool sawSpiderling = false;
    std::size_t fewest = objects->getChildrenCount();
    // 3600 frames of 1/60 second are 60 seconds of play.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        director.mainLoop(1.0f / 60);
        fewest = std::min(fewest, objects->getChildrenCount());
        for (engine::Node* unit : objects->getChildren()) {
            auto* info = ww::findComponent<ww::InfoComponent>(unit);
            // Stays true once a spiderling was seen, even if it dies later. Units without the info
            // component are passed over.
            sawSpiderling |= info && info->getValue("Name").asString() == "Spiderling";
        }
    }
    EXPECT_EQ(capture.assertionCount(), 0u);
    // The count above tells just that something was reported; this loop puts the messages
    // themselves into the test's output.
    for (const auto& record : capture.records())
        if (record.level == engine::LogLevel::Error || record.tag == "assert")
            ADD_FAILURE() << record.message;
    EXPECT_TRUE(sawSpiderling);
    EXPECT_LT(fewest, 3u) << "the wave was (almost) cleared";
    // Read after the last frame: units are present although their number had dropped below three.
    EXPECT_GT(objects->getChildrenCount(), 0u) << "and a new one came";

    // The scene goes first, while the teams, cached components, bodies and shapes its units use
    // still exist. The node pointer taken above must not be used from here on.
    director.reset();
    ww::TeamComponent::reset();
    ww::ComponentsLoader::getInstance().clearCache();
    ww::PhysicsSystem::getInstance().destroyBodies();
    ww::GB2ShapeCache::getInstance().reset();
    files.setSearchPaths(savedPaths);
}

}  // namespace
