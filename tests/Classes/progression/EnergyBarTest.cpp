/*
 * Checks that the energy gauge shows a hero's share of the maximum energy, and when it refreshes.
 * The bar comes from a layout file and is put into a scene that the director runs, while the
 * numbers come from the profile's energy handler. It syncs when a hero is set, when it enters the
 * scene and then at intervals, so energy changes in between stay unseen until the next sync.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProfileTestFixture.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/ProgressTimer.h"
#include "progression/EnergyBar.h"
#include "progression/EnergyHandler.h"
#include "scene/Director.h"

using namespace ww;
using engine::RefPtr;

namespace {

constexpr const char* HERO = "Gnome";

// The shipped gauge, read from its layout into a running scene.
class EnergyBarTest : public ww::testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The test's own directory is searched before the game's resources.
        engine::FileUtils::getInstance().setSearchPaths(
            {dir_ / "res/", std::string(WW_SOURCE_DIR) + "/GameResources/"});
        engine::Director::getInstance().reset();
    }
    void TearDown() override {
        engine::Director::getInstance().reset();
        ProfileTest::TearDown();
    }

    // The bar is returned outside the scene, so the caller must hold it in a RefPtr and add it to
    // scene_ when it should enter. A layout root of another class gives null.
    EnergyBar* readBar() {
        engine::NodeClassLibrary library;
        library.registerClass<EnergyBar>(EnergyBar::LAYOUT_CLASS_NAME);
        engine::LayoutReader reader(library);
        auto* bar = dynamic_cast<EnergyBar*>(reader.read("EnergyBar.layout"));
        scene_ = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene_);
        return bar;
    }
    float shown(const EnergyBar& bar) const { return bar.getBar()->getPercentage(); }
    void runFrames(float seconds) {
        // Quarter seconds are exact in binary, so the sum does not drift: 1.25 seconds are exactly
        // five frames.
        for (float t = 0; t < seconds; t += 0.25f) {
            clock_.advance(0.25);
            engine::Director::getInstance().mainLoop(0.25f);
        }
    }

    RefPtr<engine::Scene> scene_;
};

TEST_F(EnergyBarTest, ShowsTheHeroShareAtOnceOnEnteringAndEveryTwoSeconds) {
    EnergyHandler& energy = *profile().getEnergyHandler();
    energy.decreaseEnergy(HERO, 1.5f);
    RefPtr<EnergyBar> bar = readBar();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->getBar());

    bar->setTrackHero(HERO);
    // 1.5 left of a maximum of 3.
    EXPECT_FLOAT_EQ(shown(*bar), 50);

    energy.decreaseEnergy(HERO, 1.5f);
    scene_->addChild(bar);  // entering syncs
    EXPECT_NEAR(shown(*bar), 0, 1e-4);

    energy.increaseEnergy(HERO, 0.75f);
    runFrames(1);
    EXPECT_NEAR(shown(*bar), 0, 1e-4);  // not synced yet
    // These frames end at 2.25 seconds. A sync on the last one would show 100, since 0.75 + 2.25 =
    // 3.
    runFrames(1.25f);
    // Synced two seconds after the hero was set: 0.75 added and 2 regenerated.
    EXPECT_NEAR(shown(*bar), 100 * 2.75f / 3, 1e-3);
}

TEST_F(EnergyBarTest, AnUntrackedHeroLeavesTheBarAlone) {
    RefPtr<EnergyBar> bar = readBar();
    bar->setTrackHero("Nobody");
    // 100 is what the gauge shows when nothing has set it.
    EXPECT_FLOAT_EQ(shown(*bar), 100);
}

}  // namespace
