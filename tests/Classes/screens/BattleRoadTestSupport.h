#pragma once

#include <string>

#include "PrepareTestSupport.h"
#include "app/GameApplication.h"
#include "app/NodeExtension.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "progression/Inventory.h"
#include "progression/InventoryLoader.h"
#include "screens/PrepareDialog.h"
#include "units/TeamComponent.h"

namespace preparetest {

// The preparation fixture with what a battle needs: the component types and the body shapes.
// Battles left running are cleared at the end.
class BattleRoadFixture : public PrepareFixture {
protected:
    void SetUp() override {
        PrepareFixture::SetUp();
        ww::GameApplication::registerComponentTypes();
        ww::GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");
        ww::PrepareDialog::registerLayoutClasses();
    }
    void TearDown() override {
        PrepareFixture::TearDown();
        ww::PhysicsSystem::getInstance().stopSimulation();
        ww::PhysicsSystem::getInstance().destroyBodies();
        ww::TeamComponent::reset();
    }

    ww::GameScene* runningBattle() const {
        return ww::NodeExtension::findChildOfType<ww::GameScene>(director().getRunningScene());
    }
    // Frames until the battle scene runs (the loading screen loads a file a frame or so).
    ww::GameScene* waitForBattle(int maxFrames = 400) {
        for (int i = 0; i < maxFrames && !runningBattle(); ++i) frames(1);
        return runningBattle();
    }
    int owned(const std::string& itemPath) {
        ww::InventoryItem* item = ww::InventoryLoader::getInstance().createInventoryItem(itemPath);
        return profile().getInventory()->getSameItemsCount(item);
    }
    void give(const std::string& itemPath, int count) {
        for (int i = 0; i < count; ++i)
            profile().getInventory()->addItem(
                ww::InventoryLoader::getInstance().createInventoryItem(itemPath));
    }
    // The dialog for a shipped level, shown over the running scene.
    ww::PrepareDialog* showDialog(const std::string& levelName) {
        ww::PrepareDialog* dialog = ww::PrepareDialog::createFromLayout(ww::Level::create(levelName));
        if (!dialog) return nullptr;
        dialog->setCloseCallback([](ww::PrepareDialog* shown) { shown->hide(true); });
        dialog->show();
        return dialog;
    }
};

}  // namespace preparetest
