/*
 * Checks when, where and how often UnitSpawnerComponent produces units. The fixture replaces the
 * static enemy adder with a lambda that only records time, path and position, so a test steps the
 * scene and then reads spawns and points. Entry i of one list belongs to entry i of the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/units/UnitsTestSupport.h"
#include "app/GameEvents.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "units/UnitSpawnerComponent.h"

using namespace ww;
using engine::Node;
using engine::VariantList;
using engine::VariantMap;

namespace {

class SpawnerTest : public unitstest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The lambda captures the fixture and the adder is static, so TearDown has to reset it
        // before the fixture is destroyed.
        UnitSpawnerComponent::setEnemyAdder([this](const std::string& path, const engine::Vec2& at) {
            spawns.push_back({static_cast<float>(engine::Director::getInstance().getTotalTime()), path});
            points.push_back(at);
            return true;
        });
    }
    void TearDown() override {
        UnitSpawnerComponent::setEnemyAdder(nullptr);
        SceneTest::TearDown();
    }
    engine::SkeletonAnimation* addBrood(const VariantMap& setup) {
        engine::SkeletonAnimation* brood = unitstest::makeSkeletonUnit();
        brood->setPosition(500, 100);
        UnitSpawnerComponent* spawner = UnitSpawnerComponent::create();
        brood->addComponent(spawner);
        spawner->setupWithDictionary(setup);
        scene->addChild(brood);
        return brood;
    }
    struct Spawn {
        float time;
        std::string path;
    };
    std::vector<Spawn> spawns;
    std::vector<engine::Vec2> points;
};

TEST_F(SpawnerTest, CountedSpawnerSpawnsExactlyItsCountAboutOnePerInterval) {
    const auto start = static_cast<float>(engine::Director::getInstance().getTotalTime());
    engine::SkeletonAnimation* brood =
        addBrood({{"SpawnInterval", 4}, {"Count", 3}, {"Types", VariantList{"Spiderling"}}});
    step(20);
    ASSERT_EQ(spawns.size(), 3u);
    float previous = start;
    for (const Spawn& spawn : spawns) {
        EXPECT_EQ(spawn.path, "Units/Spiderling.plist");
        // Each gap may differ by a tenth from the 4 s interval, so 3.6 to 4.4 s, plus two frames
        // (about 0.03 s) for the fixed stepping. Even at 4.4 s a fourth spawn would fall at 17.6
        // s, inside the 20 s stepped, so the size check above proves that Count ends the spawning.
        EXPECT_GE(spawn.time - previous, 3.6f - 2 * FRAME);
        EXPECT_LE(spawn.time - previous, 4.4f + 2 * FRAME);
        previous = spawn.time;
    }
    // Brings the bone's world position up to date before it is compared.
    brood->updateWorldTransform();
    EXPECT_EQ(points[0], brood->getBoneWorldPosition(UnitSpawnerComponent::SPAWN_BONE))
        << "from the spawn bone";
}

TEST_F(SpawnerTest, UnlimitedSpawnerStopsAtGameOverAndWhenTheComponentGoes) {
    addBrood({{"SpawnInterval", 1}, {"Types", VariantList{"Spiderling", "Zombie"}}});
    step(5.5f);
    // About five spawns fit into 5.5 s at this interval; asking for four leaves room for the
    // variation.
    EXPECT_GE(spawns.size(), 4u);
    postEvent(GameEvents::GAME_OVER);
    const std::size_t atGameOver = spawns.size();
    step(5);
    EXPECT_EQ(spawns.size(), atGameOver);

    engine::SkeletonAnimation* dying = addBrood({{"SpawnInterval", 1}, {"Types", VariantList{"Spiderling"}}});
    // Half a second is shorter than the first interval, so the component goes before its first
    // spawn. An unchanged count then also shows that the first brood, still in the scene, stays
    // silent.
    step(0.5f);
    dying->removeComponent(UnitSpawnerComponent::COMPONENT_NAME);  // as the death does
    step(3);
    EXPECT_EQ(spawns.size(), atGameOver);
}

TEST_F(SpawnerTest, BadSetupIsReportedAndSpawnsNothing) {
    const struct {
        const char* name;
        VariantMap setup;
    } cases[] = {{"ZeroInterval", {{"SpawnInterval", 0}, {"Types", VariantList{"Spiderling"}}}},
                 {"NegativeInterval", {{"SpawnInterval", -2}, {"Types", VariantList{"Spiderling"}}}},
                 {"NoTypes", {{"SpawnInterval", 1}, {"Types", VariantList{}}}}};
    for (const auto& c : cases) {
        // A fresh capture for each case ties the single assertion to that setup, although the
        // broods of earlier cases are still in the scene.
        engine::ScopedLogCapture capture;
        addBrood(c.setup);
        step(3);
        EXPECT_EQ(capture.assertionCount(), 1u) << c.name;
        EXPECT_TRUE(spawns.empty()) << c.name;
    }
}

TEST(UnitSpawner, DefaultAdderNeedsTheObjectsNode) {
    EXPECT_FALSE(UnitSpawnerComponent::addEnemyThroughObjectsNode("Units/Spiderling.plist", {0, 0}));
}

}  // namespace
