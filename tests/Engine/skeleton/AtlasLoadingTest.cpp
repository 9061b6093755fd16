/*
 * Checks how an atlas gets its page textures, both at once and over several frames. The fixture
 * writes two small images and an atlas naming them, and listens to the texture cache to record the
 * file names it loads. Tests then load the atlas, look at its pages and regions, and finally draw
 * a skeleton that uses both pages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/media/MediaTestSupport.h"
#include "base/Log.h"
#include "media/TextureCache.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

// Two pages, so that the ready callback must wait for both.
const char* const kTwoPageAtlas = R"(
a.png
size: 8,8
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1

b.png
size: 4,4
format: RGBA4444
filter: Nearest,Nearest
repeat: none
head
  rotate: false
  xy: 0, 0
  size: 4, 4
  orig: 4, 4
  offset: 0, 0
  index: -1
)";

class AtlasLoadingTest : public engine::testing::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        writePng("SpineImages/a.png", 8, 8);
        writePng("SpineImages/b.png", 4, 4);
        resources.write("SpineImages/Two.atlas", kTwoPageAtlas);
        TextureCache::getInstance().setLoadListener([this](Texture2D*, const std::string& path) {
            // Keeps the part after the last slash. Without a slash, rfind gives npos, and adding 1
            // wraps to 0, so the whole path is kept.
            loaded.push_back(path.substr(path.rfind('/') + 1));
        });
    }
    void TearDown() override {
        // The cache is shared and outlives the fixture, while the listener captures this, so it
        // must be removed before the fixture goes away.
        TextureCache::getInstance().setLoadListener(nullptr);
        MediaTest::TearDown();
    }
    std::vector<std::string> loaded;
};

TEST_F(AtlasLoadingTest, SyncLoadCreatesEveryPageThroughTheTextureCache) {
    Atlas* atlas = Atlas::create("SpineImages/Two.atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->isReady());
    EXPECT_NE(atlas->getTexture(0), nullptr);
    EXPECT_NE(atlas->getTexture(1), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(AtlasLoadingTest, AsyncLoadCallsBackOnceWhenAllPagesAreReady) {
    int ready = 0;
    RefPtr<Atlas> atlas = Atlas::load("SpineImages/Two.atlas", [&](Atlas* a) {
        ++ready;
        EXPECT_NE(a->getTexture(0), nullptr);
        EXPECT_NE(a->getTexture(1), nullptr);
    });
    ASSERT_TRUE(atlas);
    EXPECT_EQ(ready, 0) << "textures arrive in a later frame";
    EXPECT_NE(atlas->findRegion("head"), nullptr) << "regions are known at once";
    ASSERT_TRUE(runFramesUntil([&] { return ready > 0; }));
    // Keeps running frames after the first callback until no load is pending, so that a second
    // callback would show up in the count.
    runFramesUntil([] { return TextureCache::getInstance().getPendingAsyncCount() == 0; });
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(atlas->isReady());
    EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(AtlasLoadingTest, MissingPageImageIsReportedAndTheAtlasStillParses) {
    // The page is named in the atlas but its image was never written. Only the texture stays null;
    // the atlas itself is still returned.
    resources.write("SpineImages/Broken.atlas", "\nnone.png\nsize: 4,4\nx\n  xy: 0, 0\n  size: 4, 4\n");
    ScopedLogCapture log;
    Atlas* atlas = Atlas::create("SpineImages/Broken.atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getTexture(0), nullptr);
    EXPECT_GE(log.assertionCount(), 1u);
}

TEST_F(AtlasLoadingTest, SkeletonNodeDrawsWithThePageTexture) {
    resources.write("SpineData/Two.json", R"({"bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root", "attachment": "body"}, {"name": "t", "bone": "root", "attachment": "head"}],
        "skins": {"default": {"s": {"body": {"width": 8, "height": 8}}, "t": {"head": {"width": 4, "height": 4}}}}})");
    SkeletonAnimation* node = SkeletonAnimation::create("SpineData/Two.json", "SpineImages/Two.atlas", 2);
    ASSERT_NE(node, nullptr);
    NullRenderer renderer;
    node->draw(renderer, AffineTransform::identity());
    EXPECT_EQ(renderer.commands, 2u) << "one batch per page texture";
    // At scale 2 the 8 by 8 body spans -8 to 8 on both axes, and the 4 by 4 head, -4 to 4, lies
    // inside it.
    EXPECT_EQ(node->getBoundingBox(), Rect(-8, -8, 16, 16));
}

}  // namespace
