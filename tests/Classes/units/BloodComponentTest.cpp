/*
 * Counts the nodes that BloodComponent adds to the ground and to the scene over many bleeds, and
 * compares their shares with the expected chances. The component is never handed the ground: it
 * finds it through the GROUND_EFFECTS tag, so a test that wants stains registers the ground first.
 */
#include <gtest/gtest.h>

#include "Classes/units/UnitsTestSupport.h"
#include "app/GameEvents.h"
#include "app/TagManager.h"
#include "base/Log.h"
#include "units/BloodComponent.h"

using namespace ww;
using engine::Node;
using engine::VariantMap;

namespace {

class BloodTest : public unitstest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        unitstest::addTestSpriteFrame(BloodComponent::DEFAULT_TRAIL);
        unitstest::addTestSpriteFrame("TestSplash");
        ground = Node::create();
        scene->addChild(ground);
        unit = Node::create();
        unit->setContentSize({40, 100});
        unit->setPosition(300, 100);
        scene->addChild(unit);
        blood = BloodComponent::create();
        unit->addComponent(blood);
    }
    // Bleeds n times; the stains and the screen splashes it made.
    std::pair<std::size_t, std::size_t> bleed(int times) {
        // Differences are needed because the scene already holds the ground and the unit, and
        // stains of earlier cases are still lying there.
        const std::size_t stains = ground->getChildrenCount(), splashes = scene->getChildrenCount();
        for (int i = 0; i < times; ++i) blood->bleed();
        return {ground->getChildrenCount() - stains, scene->getChildrenCount() - splashes};
    }
    Node* ground = nullptr;
    Node* unit = nullptr;
    BloodComponent* blood = nullptr;
};

TEST_F(BloodTest, StainsAThirdOfTheTimeAndSplashesTheScreenNowAndThen) {
    TagManager::getInstance().registerObject(GameTags::GROUND_EFFECTS, ground);
    const struct {
        const char* name;
        VariantMap setup;
        double stains, splashes;
    } cases[] = {{"Default", {}, 0.35, 0},
                 {"NoTrail", {{"Trail", "NONE"}}, 0, 0},
                 {"ScreenSplatter", {{"Trail", "NONE"}, {"ScreenSplatter", "TestSplash"}}, 0, 0.125 * 1.25}};
    for (const auto& c : cases) {
        blood->setupWithDictionary(c.setup);
        const auto [stains, splashes] = bleed(4000);
        EXPECT_NEAR(stains / 4000.0, c.stains, 0.03) << c.name;
        EXPECT_NEAR(splashes / 4000.0, c.splashes, 0.02) << c.name;
    }
    // No time passes inside the loop, so the stains of the first case are all still waiting to
    // fade here.
    step(121);
    EXPECT_EQ(ground->getChildrenCount(), 0u) << "stains fade and go";
}

TEST_F(BloodTest, WithoutGroundEffectsTheStainIsReportedAndSkipped) {
    blood->setupWithDictionary({});
    engine::ScopedLogCapture capture;
    // With a stain chance of 0.35, forty bleeds that all skip the stain have odds of 0.65^40,
    // about 3 in 100 million, so the missing ground is practically sure to be reported.
    const auto [stains, splashes] = bleed(40);
    EXPECT_GT(capture.assertionCount(), 0u);
    EXPECT_TRUE(capture.contains("GroundEffects"));
    EXPECT_EQ(stains, 0u);
}

TEST_F(BloodTest, SplatterComesFromItsPrefabOnly) {
    EXPECT_EQ(blood->createBloodSplatter(), nullptr);
    blood->setupWithDictionary({{"HitSplatter", VariantMap{{"Renderer", VariantMap{{"Type", "Node"}}}}}});
    EXPECT_NE(blood->createBloodSplatter(), nullptr);
}

}  // namespace
