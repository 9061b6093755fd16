#pragma once

#include <gtest/gtest.h>

#include "app/Random.h"
#include "app/TagManager.h"
#include "base/Ref.h"
#include "entity/NodeLinkComponent.h"
#include "media/SpriteFrame.h"
#include "media/SpriteFrameCache.h"
#include "media/Texture2D.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"

namespace unitstest {

// A unit skeleton with the game's animation names: skins from most damaged to intact, the skin
// transitions, two deaths (Death fires "Hit" halfway) and a "spawn" bone.
inline const char* const kUnitJson = R"({
  "skeleton": {"width": 40, "height": 100},
  "bones": [{"name": "root"}, {"name": "spawn", "parent": "root", "x": 30, "y": 20}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {
    "default": {"body": {"body": {"y": 50, "width": 40, "height": 100}}},
    "Torn": {"body": {"body": {"y": 50, "width": 40, "height": 100}}},
    "Ragged": {"body": {"body": {"y": 50, "width": 40, "height": 100}}},
    "Whole": {"body": {"body": {"y": 50, "width": 40, "height": 100}}}
  },
  "events": {"Hit": {}},
  "animations": {
    "Stand": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}},
    "Move": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.8, "angle": 0}]}}},
    "Damage_1": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.2, "angle": 0}]}}},
    "Damage_2": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.2, "angle": 0}]}}},
    "Death": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}},
              "events": [{"time": 0.25, "name": "Hit"}]},
    "Death2": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": -90}]}}}
  }
})";

inline engine::SkeletonData* unitSkeletonData() {
    return engine::SkeletonData::createFromJson(kUnitJson, nullptr, 1, "unit");
}

// A skeleton node with a NodeLink, as the entity builder makes them.
inline engine::SkeletonAnimation* makeSkeletonUnit() {
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::create(unitSkeletonData());
    node->addComponent(ww::NodeLinkComponent::create());
    return node;
}

// A small white sprite frame under that name (blood stains and splashes in tests).
inline void addTestSpriteFrame(const std::string& name) {
    auto& cache = engine::SpriteFrameCache::getInstance();
    if (cache.getSpriteFrameByName(name)) return;
    engine::Texture2D* texture =
        engine::Texture2D::createWithRGBA(std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4);
    cache.addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0, 0, 4, 4)), name);
}

// A running scene stepped at a fixed 60 fps, a seeded generator and a clean tag registry.
class SceneTest : public testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override {
        engine::Director::getInstance().reset();
        ww::TagManager::getInstance().clear();
        ww::seedRandom(1234);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        step(FRAME);
    }
    void TearDown() override {
        engine::Director::getInstance().reset();
        ww::TagManager::getInstance().clear();
    }
    // Whole frames covering `seconds`.
    void step(float seconds) {
        const int frames = static_cast<int>(seconds / FRAME + 0.5f);
        for (int i = 0; i < std::max(frames, 1); ++i) engine::Director::getInstance().mainLoop(FRAME);
    }

    engine::RefPtr<engine::Scene> scene;
};

}  // namespace unitstest
