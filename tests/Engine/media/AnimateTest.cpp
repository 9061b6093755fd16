/*
 * Steps frame animations by hand and asks the sprite which frame it shows. The fixture makes three
 * equal frames and a different starting frame, so a test can tell progress, reversal and restoring
 * apart. Most tests drive the action directly with startWithTarget and step; one lets the node's
 * action manager and the director do it, and the last covers looking up animations by name.
 */
#include <gtest/gtest.h>

#include "Engine/media/MediaTestSupport.h"
#include "media/Animate.h"
#include "media/Sprite.h"
#include "scene/Director.h"

namespace engine {
namespace {

// Three 4 x 4 frames side by side on one 12 x 4 texture.
class AnimateTest : public testing::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        texture = Texture2D::createWithRGBA(testing::solidPixels(12, 4, {}), 12, 4);
        // The frames start at x = 0, 4 and 8, so each covers its own third of the texture.
        for (int i = 0; i < 3; ++i) frames.push_back(SpriteFrame::create(texture, Rect(4.f * i, 0, 4, 4)));
        // Its 1 x 1 size differs from the three animation frames, so it can't be mistaken for the
        // first one although both start at the origin.
        original = SpriteFrame::create(texture, Rect(0, 0, 1, 1));
        sprite = Sprite::createWithSpriteFrame(original);
    }
    // Gives the index of the animation frame on show, or -1 when it is none of them, as with the
    // original frame.
    int shownFrame() const {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i])) return int(i);
        }
        return -1;
    }
    // Each loop lasts three frames of 0.1 s, so two loops take 0.6 s.
    FrameAnimation* makeAnimation(unsigned loops) {
        return FrameAnimation::createWithSpriteFrames({frames[0], frames[1], frames[2]}, 0.1f, loops);
    }

    RefPtr<Texture2D> texture;
    std::vector<SpriteFrame*> frames;
    RefPtr<SpriteFrame> original;
    RefPtr<Sprite> sprite;
};

TEST_F(AnimateTest, CyclesFramesOverItsLoops) {
    RefPtr<Animate> animate = Animate::create(makeAnimation(2));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    animate->startWithTarget(sprite);
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        // Samples fall at 0.05, 0.15 and so on up to 0.55 s. Staying away from the frame borders
        // keeps rounding from deciding which frame is seen.
        animate->step(i == 0 ? 0.05f : 0.1f);  // the middle of each frame's time
        shown.push_back(shownFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    // This reaches 0.65 s, past the 0.6 s duration; the last frame stays instead of wrapping round
    // to the first.
    animate->step(0.1f);
    EXPECT_TRUE(animate->isDone());
    EXPECT_EQ(shownFrame(), 2);
}

TEST_F(AnimateTest, UnequalDelaysShiftTheSplits) {
    FrameAnimation* animation = FrameAnimation::create(0.1f);
    // The delays count in units of 0.1 s, so the first frame lasts 0.3 s of 0.4. At 0.25 s it is
    // still showing, where an even split would have changed at 0.2; at 0.35 s the second has taken
    // over.
    animation->addSpriteFrame(frames[0], 3);
    animation->addSpriteFrame(frames[1], 1);
    RefPtr<Animate> animate = Animate::create(animation);
    animate->startWithTarget(sprite);
    animate->step(0.25f);
    EXPECT_EQ(shownFrame(), 0);
    animate->step(0.1f);
    EXPECT_EQ(shownFrame(), 1);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked) {
    FrameAnimation* animation = makeAnimation(1);
    animation->setRestoreOriginalFrame(true);
    RefPtr<Animate> animate = Animate::create(animation);
    animate->startWithTarget(sprite);
    animate->step(0.15f);
    EXPECT_EQ(shownFrame(), 1);
    // Stopping is what brings the original frame back, even with the animation only half done.
    animate->stop();
    EXPECT_TRUE(sprite->isFrameDisplayed(original));
}

TEST_F(AnimateTest, ReverseAndCloneKeepTheFrames) {
    RefPtr<Animate> animate = Animate::create(makeAnimation(1));
    RefPtr<Animate> reversed = animate->reverse();
    reversed->startWithTarget(sprite);
    // A tiny step is enough to show the first frame of the reversed order, which is the last one
    // of the forward order.
    reversed->step(0.01f);
    EXPECT_EQ(shownFrame(), 2);
    RefPtr<Animate> copy = animate->clone();
    EXPECT_FLOAT_EQ(copy->getDuration(), animate->getDuration());
}

TEST_F(AnimateTest, RunsThroughTheNodeActionManager) {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    scene->addChild(sprite);
    sprite->runAction(Animate::create(makeAnimation(1)));
    testing::MediaTest::runFramesUntil([&] { return shownFrame() == 2; }, 30);
    // Checked again after the wait, so the test fails if the frame never came up.
    EXPECT_EQ(shownFrame(), 2);
}

TEST_F(AnimateTest, CacheFindsAnimationsByName) {
    AnimationCache& cache = AnimationCache::getInstance();
    FrameAnimation* walk = makeAnimation(1);
    cache.addAnimation(walk, "walk");
    EXPECT_EQ(cache.getAnimation("walk"), walk);
    EXPECT_EQ(cache.getAnimation("run"), nullptr);
    // The cache is a shared instance, so removing the entry also keeps it from reaching other
    // tests.
    cache.removeAnimation("walk");
    EXPECT_EQ(cache.getAnimation("walk"), nullptr);
}

}  // namespace
}  // namespace engine
