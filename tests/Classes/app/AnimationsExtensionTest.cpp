/*
 * Checks how an animation is assembled from sprite frames named by a prefix and a number counted
 * from 0, and what ends up in the animation cache. Both caches are shared singletons, so the
 * fixture empties them before and after each test. A test registers frames cut from one shared
 * texture, then asks for the animation by its prefix.
 */
#include <gtest/gtest.h>

#include "app/AnimationsExtension.h"
#include "base/Log.h"
#include "media/FrameAnimation.h"
#include "media/SpriteFrameCache.h"
#include "media/Texture2D.h"

using namespace engine;
using ww::AnimationsExtension;

namespace {

class AnimationsExtensionTest : public testing::Test {
protected:
    void SetUp() override {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        AnimationCache::getInstance().removeAllAnimations();
        texture =
            Texture2D::createWithRGBA(std::vector<uint8_t>(16 * 16 * 4, 255), 16, 16, PixelFormat::RGBA8888);
    }
    void TearDown() override {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        AnimationCache::getInstance().removeAllAnimations();
    }
    // Registers name0 up to name(count - 1); a count of 0 registers nothing.
    void addFrames(const std::string& name, int count) {
        for (int i = 0; i < count; ++i)
            SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 8, 8)),
                                                           name + std::to_string(i));
    }
    RefPtr<Texture2D> texture;
};

TEST_F(AnimationsExtensionTest, BuildsFromNumberedFramesUpToTheFirstGap) {
    addFrames("Blast", 3);
    // Blast3 is absent, so counting stops after Blast0 to Blast2 and this later frame stays out.
    SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 8, 8)), "Blast4");
    FrameAnimation* animation = AnimationsExtension::getAnimation("Blast");
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->getFrames().size(), 3u);
    EXPECT_EQ(animation->getLoops(), 1u);
    EXPECT_EQ(AnimationCache::getInstance().getAnimation("Blast"), animation);
}

TEST_F(AnimationsExtensionTest, DurationSpreadsOverTheFramesWithoutTouchingTheCache) {
    addFrames("Smoke", 4);
    FrameAnimation* timed = AnimationsExtension::getAnimation("Smoke", 2.0f);
    ASSERT_TRUE(timed);
    // 2 s spread over 4 frames is 0.5 s each. The untimed request below still gets the default
    // time, so the timed animation can't have been stored under the plain name.
    EXPECT_FLOAT_EQ(timed->getDelayPerUnit(), 0.5f);
    EXPECT_FLOAT_EQ(AnimationsExtension::getAnimation("Smoke")->getDelayPerUnit(),
                    AnimationsExtension::DEFAULT_FRAME_TIME);
}

TEST_F(AnimationsExtensionTest, MissingFirstFrameIsReported) {
    addFrames("Gap", 0);
    // With Gap0 absent there is no first frame to count from, even though Gap1 exists.
    SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 8, 8)), "Gap1");
    ScopedLogCapture log;
    EXPECT_EQ(AnimationsExtension::getAnimation("Gap"), nullptr);
    EXPECT_TRUE(log.contains("Animation not found: Gap"));
}

}  // namespace
