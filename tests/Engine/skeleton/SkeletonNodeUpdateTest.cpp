#include <gtest/gtest.h>

#include "Engine/skeleton/SkeletonTestData.h"
#include "scene/Director.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

// Builders stop a new node's own update (entities schedule their components instead); a skeleton
// must still play once it is in the scene, also after leaving with cleanup and coming back.
TEST(SkeletonNodeUpdateTest, PlaysInTheSceneEvenAfterItsUpdateWasStopped) {
    engine::Director& director = engine::Director::getInstance();
    director.reset();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    director.runWithScene(scene);
    engine::RefPtr<engine::SkeletonAnimation> skeleton = engine::SkeletonAnimation::create(
        engine::SkeletonData::createFromJson(skeleton_test::kTwoBoneJson, nullptr, 1, "two"));
    skeleton->unscheduleUpdate();
    scene->addChild(skeleton);
    engine::TrackEntry* entry = skeleton->setAnimation(0, "SwingLinear", true);
    for (int i = 0; i < 30; ++i) director.mainLoop(1.0f / 60);
    EXPECT_NEAR(entry->getTrackTime(), 0.5f, 0.02f);

    skeleton->removeFromParent();  // cleanup stops its update
    scene->addChild(skeleton);
    for (int i = 0; i < 30; ++i) director.mainLoop(1.0f / 60);
    EXPECT_NEAR(skeleton->getCurrent(0)->getTrackTime(), 1.0f, 0.04f);
    director.reset();
}

}  // namespace
