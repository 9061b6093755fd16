#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/platform/TempDir.h"
#include "base/Ref.h"
#include "input/EventDispatcher.h"
#include "media/SpriteFrameCache.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace battletest {

// A running scene over the shipped content, a private writable folder and helpers for frames,
// touches and keys. Every test starts and ends with a fresh director.
class SceneFixture : public testing::Test {
protected:
    void SetUp() override {
        director().reset();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        savedSearchPaths_ = files.getSearchPaths();
        files.setSearchPaths({std::string(WW_SOURCE_DIR) + "/GameResources/"});
        files.setWritablePath(dir_.path());
        engine::UserDefault::getInstance().reload();
        // What the battle loading screen preloads, and the item sheets the launch loaded (the
        // rewards of a won battle show them).
        for (const char* sheet : {"LayoutImages/Game Scene.plist", "Images/Common.plist",
                                  "Images/Potions.plist", "Images/InventoryItems.plist"})
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        scene = engine::Scene::create();
        director().runWithScene(scene);
    }
    void TearDown() override {
        engine::EventDispatcher::getInstance().cancelActiveTouch();
        director().reset();
        engine::AutoreleasePool::getInstance().drain();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths(savedSearchPaths_);
        files.setWritablePath("");
        engine::UserDefault::getInstance().reload();
    }
    static engine::Director& director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher& input() { return engine::EventDispatcher::getInstance(); }
    void frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) director().mainLoop(dt);
    }
    void seconds(float total, float dt = 1.0f / 60) { frames(static_cast<int>(total / dt + 0.5f), dt); }
    // A tap: began and ended at one point (a frame first, so that touch order is known).
    bool tap(engine::Vec2 location) {
        frames(1);
        const bool claimed = input().dispatchTouchBegan(location);
        input().dispatchTouchEnded(location);
        return claimed;
    }
    void pressBack() {
        input().dispatchKeyPressed(engine::KeyCode::BACK);
        input().dispatchKeyReleased(engine::KeyCode::BACK);
    }
    // The centre of a node in world space.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    engine::Scene* scene = nullptr;

private:
    engine::testing::TempDir dir_;
    std::vector<std::string> savedSearchPaths_;
};

}  // namespace battletest
