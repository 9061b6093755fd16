/*
 * Gives combat tests their common ground: skeletons written as JSON, builders for a shooter and a
 * weapon item, a recording listener and a fixture with a running scene. SetUp clears the shared
 * singletons, loads the test shapes and starts physics before the scene runs; step then pushes
 * fixed frames through the Director. A derived fixture calls the base SetUp before adding nodes
 * and the base TearDown after its own cleanup, since the latter releases the scene.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/physics/PhysicsTestWorld.h"
#include "Classes/units/UnitsTestSupport.h"
#include "app/GameRegistry.h"
#include "app/Random.h"
#include "app/TagManager.h"
#include "combat/WeaponComponent.h"
#include "combat/WeaponListener.h"
#include "entity/ComponentsLoader.h"
#include "physics/GB2ShapeCache.h"
#include "physics/PhysicsSystem.h"
#include "progression/InventoryLoader.h"
#include "progression/WeaponItem.h"
#include "scene/Director.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "units/AnimationComponent.h"
#include "units/TeamComponent.h"

namespace combattest {

// A shooter: a "bullet" bone at (30, 60); "Attack_Crossbow" lasts 0.8 s and fires at 0.4 s,
// "Attack" (the fallback) 0.5 s firing at 0.25 s, "Reload", "Hold_Weapon", "Cast" (1 s, fires at
// 0.5 s), "CastNoFire" (0.5 s, no event), "Stand".
inline const char* const SHOOTER_JSON = R"({
  "skeleton": {"width": 40, "height": 100},
  "bones": [{"name": "root"}, {"name": "bullet", "parent": "root", "x": 30, "y": 60}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {"default": {"body": {"body": {"y": 50, "width": 40, "height": 100}}}},
  "events": {"Fire": {}},
  "animations": {
    "Stand": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}},
    "Attack_Crossbow": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.8, "angle": 0}]}},
                        "events": [{"time": 0.4, "name": "Fire"}]},
    "Attack": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 0}]}},
               "events": [{"time": 0.25, "name": "Fire"}]},
    "Reload": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.6, "angle": 0}]}}},
    "Hold_Weapon": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}},
    "Cast": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}},
             "events": [{"time": 0.5, "name": "Fire"}]},
    "CastNoFire": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 0}]}}}
  }
})";

// As the shooter, without "Attack_Crossbow", "Reload" and "Hold_Weapon".
inline const char* const BARE_JSON = R"({
  "skeleton": {"width": 40, "height": 100},
  "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {"default": {"body": {"body": {"y": 50, "width": 40, "height": 100}}}},
  "animations": {
    "Attack": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 0}]}}},
    "Reload_Default": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 0}]}}}
  }
})";

// Builds the skeleton from text with no atlas, at scale 1. It adds just the link and animation
// components; team, weapon or casting are left to the caller, as is adding the node to a scene.
inline engine::SkeletonAnimation* makeSkeleton(const char* json, const char* name) {
    auto* node =
        engine::SkeletonAnimation::create(engine::SkeletonData::createFromJson(json, nullptr, 1, name));
    node->addComponent(ww::NodeLinkComponent::create());
    node->addComponent(ww::AnimationComponent::create());
    return node;
}

// A weapon item from its keys ("Class" added).
inline ww::WeaponItem* makeItem(engine::VariantMap keys) {
    // The map was passed by value, so the caller's copy stays without this key.
    keys["Class"] = "Weapon";
    // Null when the loader creates nothing or something other than a weapon item, so a test should
    // check the result before using it.
    return dynamic_cast<ww::WeaponItem*>(ww::InventoryLoader::getInstance().createInventoryItem(keys));
}

// What a weapon listener heard.
struct RecordingWeaponListener : ww::WeaponListener {
    // Each call raises exactly one counter: finishedAttacks when the flag is set, cycles
    // otherwise. The two never overlap, so their sum is the number of calls.
    void onAttackCompleted(ww::WeaponComponent*, bool finished) override {
        (finished ? finishedAttacks : cycles)++;
    }
    void onLoseTarget(ww::WeaponComponent*) override { ++lostTargets; }
    // Keeps every report in order, so a test can check the sequence and not only the last value.
    void onChangedAmmoCount(int count, float fraction) override { ammo.push_back({count, fraction}); }
    struct Ammo {
        int count;
        float fraction;
    };
    int cycles = 0;
    int finishedAttacks = 0;
    int lostTargets = 0;
    std::vector<Ammo> ammo;
};

// A running scene with a clean physics world (test shapes of PhysicsTestWorld), the game's
// component table, a seeded generator and a clean tag registry; frames are 1/60 s (the running
// simulation steps the physics in each).
class CombatTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60;

    // Physics is stopped and emptied before the ratio and the shapes change, so no body from an
    // earlier test meets the new settings. The simulation starts before the first frame runs.
    void SetUp() override {
        engine::Director::getInstance().reset();
        ww::TagManager::getInstance().clear();
        ww::TeamComponent::reset();
        // A fixed seed makes random draws repeat from run to run.
        ww::seedRandom(1234);
        ww::GameRegistry::registerComponents();
        physics.stopSimulation();
        physics.destroyBodies();
        physics.setPtmRatio(200);
        ww::GB2ShapeCache::getInstance().reset();
        ww::GB2ShapeCache::getInstance().addShapesWithDictionary(ww::testing::testShapeFile());
        physics.startSimulation();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        step(FRAME);
    }
    void TearDown() override {
        physics.stopSimulation();
        physics.destroyBodies();
        engine::Director::getInstance().reset();
        // A test may have changed the time scale, which would alter how far the next one's frames
        // advance.
        engine::Director::getInstance().setTimeScale(1);
        ww::TagManager::getInstance().clear();
        ww::TeamComponent::reset();
        // The reference is dropped before the pool is drained, so objects held only by the scene
        // or the pool are gone before the shape cache is emptied.
        scene = nullptr;
        engine::AutoreleasePool::getInstance().drain();
        ww::GB2ShapeCache::getInstance().reset();
    }
    // Whole frames covering `seconds`.
    void step(float seconds) {
        // Rounds to the nearest frame: 0.3 s gives 18. Adding 0.5 also stops a quotient such as
        // 17.9999 from being cut to 17. Anything shorter than half a frame still runs one.
        const int frames = static_cast<int>(seconds / FRAME + 0.5f);
        for (int i = 0; i < std::max(frames, 1); ++i) engine::Director::getInstance().mainLoop(FRAME);
    }

    // The one shared physics system, not a new one per test, which is why both SetUp and TearDown
    // clean it.
    ww::PhysicsSystem& physics = ww::PhysicsSystem::getInstance();
    engine::RefPtr<engine::Scene> scene;
};

}  // namespace combattest
