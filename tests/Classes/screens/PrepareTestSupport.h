#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/progression/ProfileTestFixture.h"
#include "audio/AudioEngine.h"
#include "base/Ref.h"
#include "input/EventDispatcher.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/SpriteFrameCache.h"
#include "media/TextureCache.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "support/PlayedSounds.h"

namespace preparetest {

// A fresh profile in a private folder, the shipped content behind it, a running scene and the
// recording audio backend: what the preparation screens need to be read from their layouts.
class PrepareFixture : public ww::testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        engine::FileUtils::getInstance().setSearchPaths(
            {dir_ / "res/", std::string(WW_SOURCE_DIR) + "/GameResources/"});
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::set(std::move(backend));
        // What the launch loads for every screen: the potion and item icons.
        for (const char* sheet :
             {"Images/Potions.plist", "Images/InventoryItems.plist", "LayoutImages/MoneyPack.plist"})
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        // Images decode when asked for, as in the headless runner: frames alone drive loading.
        engine::TextureCache::getInstance().setDecodeOnRequest(true);
        director().reset();
        scene = engine::Scene::create();
        director().runWithScene(scene);
    }
    void TearDown() override {
        engine::EventDispatcher::getInstance().cancelActiveTouch();
        director().reset();
        engine::AutoreleasePool::getInstance().drain();
        engine::AudioEngine::set(nullptr);
        engine::TextureCache::getInstance().setDecodeOnRequest(false);
        ProfileTest::TearDown();
    }

    static engine::Director& director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher& input() { return engine::EventDispatcher::getInstance(); }
    void frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) director().mainLoop(dt);
    }
    bool tap(engine::Vec2 location) {
        frames(1);
        const bool claimed = input().dispatchTouchBegan(location);
        input().dispatchTouchEnded(location);
        return claimed;
    }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // A layout read with the shared class library, added to the running scene.
    engine::Node* readIntoScene(const std::string& layout) {
        engine::LayoutReader reader;
        engine::Node* root = reader.read(layout);
        if (root) scene->addChild(root);
        return root;
    }
    int soundsPlayed(const char* file) const { return testsupport::soundsPlayed(*audio, file); }

    engine::Scene* scene = nullptr;
    engine::NullAudioBackend* audio = nullptr;
};

}  // namespace preparetest
