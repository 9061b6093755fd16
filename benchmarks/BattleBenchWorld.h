#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/GameRegistry.h"
#include "app/Random.h"
#include "app/ValueCache.h"
#include "base/Ref.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "media/SpriteFrameCache.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "progression/Profile.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "units/TeamComponent.h"

namespace benchsupport {

// What a battle benchmark needs around its battle: the shipped content, a private writable
// folder, the component table, the physics shapes and the battle's sheets, seeded generators; and
// a running root scene. Everything goes again (folder included) when it ends, so the benchmarks
// after it start clean. Declare it before the battle it serves so it outlives it.
class BattleBenchWorld {
public:
    // `renderer` (optional, not owned) receives the frames while the world lasts.
    explicit BattleBenchWorld(const char* folderName, engine::Renderer* renderer = nullptr) {
        std::string pattern = (std::filesystem::temp_directory_path() / folderName).string() + "-XXXXXX";
        if (::mkdtemp(pattern.data())) dataDir_ = pattern + "/";
        engine::Director& director = engine::Director::getInstance();
        director.reset();
        if (renderer) director.setRenderer(renderer);
        ownsRenderer_ = renderer != nullptr;
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
        files.setWritablePath(dataDir_);
        engine::UserDefault::getInstance().reload();
        ww::Profile::resetForTests();
        ww::GameRegistry::registerComponents();
        ww::GB2ShapeCache::getInstance().addShapesWithFile("GamePhysics.plist");
        for (const char* sheet : ww::GameScene::BATTLE_SHEETS)
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        ww::seedRandom(1);
        ww::GameScene::setLineOrderSeed(1);
        director.runWithScene(engine::Scene::create());
    }
    ~BattleBenchWorld() {
        engine::Director& director = engine::Director::getInstance();
        director.reset();
        if (ownsRenderer_) director.setRenderer(nullptr);
        ww::PhysicsSystem::getInstance().stopSimulation();
        ww::PhysicsSystem::getInstance().destroyBodies();
        ww::TeamComponent::reset();
        ww::Profile::resetForTests();
        ww::ValueCache::getInstance().clear();
        engine::AutoreleasePool::getInstance().drain();
        engine::FileUtils::getInstance().setWritablePath("");
        std::error_code ec;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
    }
    BattleBenchWorld(const BattleBenchWorld&) = delete;
    BattleBenchWorld& operator=(const BattleBenchWorld&) = delete;

    // A cave level whose only wave of `monster` waits for ever, so the battle goes on while we
    // measure.
    static engine::RefPtr<ww::Level> waitingLevel(const char* name, const char* monster) {
        engine::VariantMap definition{
            {"BattleField", "Cave"},
            {"Rewards", engine::VariantList{engine::VariantMap{{"Currency", "Coins"}, {"Amount", 10}}}},
            {"Waves", engine::VariantList{engine::VariantMap{
                          {"Delay", 100000.0f},
                          {"ArrayEnemy", engine::VariantList{engine::VariantMap{{"Type", monster}}}}}}}};
        return engine::RefPtr<ww::Level>(ww::Level::create(name, definition));
    }

private:
    std::string dataDir_;
    bool ownsRenderer_ = false;
};

}  // namespace benchsupport
