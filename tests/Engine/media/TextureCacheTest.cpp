/*
 * Loads PNG files written by each test through the shared texture cache, both directly and in the
 * background, and checks the pixels, formats, cache entries and reports that follow. Background
 * loads finish only while frames run, so those tests advance the main loop until their callbacks
 * have fired. Results arrive on the main thread in the order of the requests, failures included.
 * Lifetime tests drain the autorelease pool first, so that only the references under test remain.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "Engine/media/MediaTestSupport.h"
#include "base/Log.h"
#include "media/Sprite.h"
#include "media/TextureCache.h"
#include "render/RecordingRenderer.h"
#include "scene/Director.h"

namespace engine {
namespace {

using TextureCacheTest = testing::MediaTest;

TEST_F(TextureCacheTest, DecodesPngIntoRgbaPixels) {
    writePng("Images/red.png", 3, 2, {255, 0, 0, 128});
    Texture2D* texture = TextureCache::getInstance().addImage("Images/red.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    // Four bytes per pixel: 3 * 2 * 4 = 24.
    ASSERT_EQ(texture->getPixels().size(), 3u * 2 * 4);
    EXPECT_EQ(texture->getPixels()[0], 255);
    // Red stays 255 beside an alpha of 128, so the stored colour is not multiplied by alpha.
    EXPECT_EQ(texture->getPixels()[3], 128);
    EXPECT_EQ(texture->getPath(), resources / "Images/red.png");
}

TEST_F(TextureCacheTest, ContentSizeIsPixelsOverContentScale) {
    writePng("big.png", 40, 20);
    // Set before the load. The texture still has 40 x 20 pixels, but its content size is 40 / 2 by
    // 20 / 2.
    Director::getInstance().setContentScaleFactor(2);
    Texture2D* texture = TextureCache::getInstance().addImage("big.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(20, 10));
}

TEST_F(TextureCacheTest, BrokenOrMissingImagesAreReportedAndGiveNoTexture) {
    std::string png = testing::encodePng(8, 8, testing::solidPixels(8, 8, {1, 2, 3, 4}));
    // Half of a valid file keeps its PNG signature, so it looks like an image until the data runs
    // out; the next file fails at the signature already.
    resources.write("truncated.png", png.substr(0, png.size() / 2));
    resources.write("notanimage.png", "hello");
    // Opened as binary so that no byte of the image is changed by newline translation.
    std::ifstream emptyImageData(
        std::string(WW_SOURCE_DIR) + "/tests/fuzz/regressions/image/png-empty-idat.png", std::ios::binary);
    resources.write("emptyidat.png", std::string(std::istreambuf_iterator<char>(emptyImageData), {}));
    for (const char* name : {"truncated.png", "notanimage.png", "emptyidat.png", "missing.png"}) {
        SCOPED_TRACE(name);
        ScopedLogCapture log;
        EXPECT_EQ(TextureCache::getInstance().addImage(name), nullptr);
        // Exactly one report for each bad file, whatever the cause, and the count after the loop
        // shows that no failed load leaves an entry.
        EXPECT_EQ(log.assertionCount(), 1u);
    }
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RelativeAndFullPathShareOneEntry) {
    std::string full = writePng("a.png", 2, 2);
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* texture = cache.addImage("a.png");
    // The short name and the full path must lead to the same key. If they did not, one image would
    // be held twice, and removing it by one name would leave it reachable by the other.
    EXPECT_EQ(cache.addImage(full), texture);
    EXPECT_EQ(cache.getTextureForKey("a.png"), texture);
    EXPECT_EQ(cache.getTextureForKey(full), texture);
    cache.removeTextureForKey("a.png");
    EXPECT_EQ(cache.getTextureForKey(full), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemovedTextureStaysDrawableForItsSprite) {
    writePng("hero.png", 4, 4);
    RefPtr<Sprite> sprite = Sprite::create("hero.png");
    ASSERT_TRUE(sprite);
    Texture2D* texture = sprite->getTexture();
    TextureCache::getInstance().removeTexture(texture);
    // Drops the references still waiting in the pool, so the count checked below is down to the
    // sprite's own.
    AutoreleasePool::getInstance().drain();

    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("hero.png"), nullptr);
    ASSERT_EQ(texture->getReferenceCount(), 1u);  // the sprite's
    RecordingRenderer renderer;
    sprite->visit(renderer, AffineTransform::identity(), 255);
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].texture, texture);
    EXPECT_EQ(renderer.draws[0].texture->getPixelsWide(), 4);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesInUse) {
    writePng("used.png", 2, 2);
    writePng("unused.png", 2, 2);
    TextureCache& cache = TextureCache::getInstance();
    // This RefPtr is the use that protects "used.png"; the other texture is held by nothing but
    // the cache once the pool is drained.
    RefPtr<Texture2D> held = cache.addImage("used.png");
    cache.addImage("unused.png");
    // Must come before the sweep, or a reference still waiting in the pool could make "unused.png"
    // look used.
    AutoreleasePool::getInstance().drain();
    cache.removeUnusedTextures();
    EXPECT_NE(cache.getTextureForKey("used.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("unused.png"), nullptr);
}

TEST_F(TextureCacheTest, SummaryNamesEveryTextureAndTheTotal) {
    writePng("one.png", 16, 16);
    TextureCache::getInstance().addImage("one.png", PixelFormat::RGBA4444);
    const std::string info = TextureCache::getInstance().getCachedTextureInfo();
    EXPECT_NE(info.find(resources / "one.png"), std::string::npos);
    EXPECT_NE(info.find("RGBA4444"), std::string::npos);
    EXPECT_NE(info.find("1 textures"), std::string::npos);
}

TEST_F(TextureCacheTest, SyncLoadUsesDefaultFormatAtLoadTime) {
    writePng("glass.png", 2, 2);
    TextureCache& cache = TextureCache::getInstance();
    cache.setDefaultAlphaPixelFormat(PixelFormat::A8);
    Texture2D* texture = cache.addImage("glass.png");
    // The default is changed back before the check: a texture keeps the format that applied when
    // it was loaded. It also keeps A8 from reaching later loads, as the cache is shared.
    cache.setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::A8);
}

TEST_F(TextureCacheTest, AsyncLoadsCompleteOnMainThreadInRequestOrderWithTheirFormats) {
    writePng("first.png", 8, 8);
    writePng("third.png", 2, 2);
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes leave a complete
    // header with hardly anything after it. The file exists and starts out valid, unlike
    // "missing.png".
    resources.write("broken.png", testing::encodePng(4, 4, testing::solidPixels(4, 4, {})).substr(0, 40));
    TextureCache& cache = TextureCache::getInstance();
    struct Completion {
        std::string name;
        Texture2D* texture;
        std::thread::id thread;
    };
    std::vector<Completion> completions;
    // Makes a callback that files its result under a name. The name is copied because the callback
    // runs long after `record` has returned; `completions` is held by reference and must outlive
    // all the loads.
    auto record = [&](std::string name) {
        return [&completions, name](Texture2D* texture) {
            completions.push_back({name, texture, std::this_thread::get_id()});
        };
    };
    cache.setDefaultAlphaPixelFormat(PixelFormat::RGB565);
    cache.addImageAsync("first.png", record("first"));
    // The default changes while "first.png" is still pending. Its format has to be fixed when it
    // is requested, so it must still come out as RGB565.
    cache.setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    cache.addImageAsync("missing.png", record("missing"));
    cache.addImageAsync("broken.png", record("broken"));
    // A format given with the request wins over the default.
    cache.addImageAsync("third.png", record("third"), PixelFormat::AI88);
    EXPECT_TRUE(completions.empty());  // never before a frame has run

    ScopedLogCapture log;
    // Waits for all four callbacks, the failed ones included: a failure calls back with null and
    // keeps its place in the order.
    ASSERT_TRUE(runFramesUntil([&] { return completions.size() == 4; }));
    EXPECT_EQ(completions[0].name, "first");
    EXPECT_EQ(completions[1].name, "missing");
    EXPECT_EQ(completions[2].name, "broken");
    EXPECT_EQ(completions[3].name, "third");
    // Decoding may happen elsewhere, but callbacks must run on the thread that runs the frames,
    // where scene objects can be touched.
    for (const Completion& c : completions) EXPECT_EQ(c.thread, std::this_thread::get_id());
    ASSERT_NE(completions[0].texture, nullptr);
    EXPECT_EQ(completions[0].texture->getPixelFormat(), PixelFormat::RGB565);
    EXPECT_EQ(completions[1].texture, nullptr);
    EXPECT_EQ(completions[2].texture, nullptr);
    // One report each for the missing and the broken file.
    EXPECT_EQ(log.assertionCount(), 2u);
    ASSERT_NE(completions[3].texture, nullptr);
    EXPECT_EQ(completions[3].texture->getPixelFormat(), PixelFormat::AI88);
    EXPECT_EQ(cache.getTextureForKey("first.png"), completions[0].texture);
    EXPECT_EQ(cache.getPendingAsyncCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncLoadRequestedDuringAFrameCompletesInALaterFrame) {
    writePng("late.png", 2, 2);
    uint64_t requestFrame = 0, completionFrame = 0;
    RefPtr<Node> owner = Node::create();
    Director::getInstance().getScheduler().scheduleUpdate(
        [&](float) {
            // The update runs every frame, and a non-zero `requestFrame` marks the load as already
            // requested, so it is asked for only once.
            if (requestFrame) return;
            requestFrame = Director::getInstance().getTotalFrames();
            TextureCache::getInstance().addImageAsync(
                "late.png", [&](Texture2D*) { completionFrame = Director::getInstance().getTotalFrames(); });
            // Give the worker time to finish within this frame.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        },
        owner.get(), 0, false);
    ASSERT_TRUE(runFramesUntil([&] { return completionFrame != 0; }));
    // The update holds references to this test's locals, so it has to be removed before they go
    // out of scope.
    Director::getInstance().getScheduler().unscheduleUpdate(owner.get());
    // Even a load whose decoding ends within the requesting frame is delivered in a later one, so
    // a caller never gets its callback in the middle of the frame that asked.
    EXPECT_GT(completionFrame, requestFrame);
}

TEST_F(TextureCacheTest, DecodeOnRequestCompletesEachLoadInTheNextFrame) {
    writePng("a.png", 4, 4);
    TextureCache& cache = TextureCache::getInstance();
    // With decoding done at the request, no worker timing is involved, and one frame is enough to
    // deliver both results.
    cache.setDecodeOnRequest(true);
    std::vector<std::string> done;
    cache.addImageAsync("a.png", [&](Texture2D* t) { done.push_back(t ? "a" : "a-failed"); });
    cache.addImageAsync("missing.png", [&](Texture2D* t) { done.push_back(t ? "missing?" : "missing"); });
    // The image is already decoded by now, yet the callbacks still wait for the frame.
    EXPECT_TRUE(done.empty());
    ScopedLogCapture log;
    Director::getInstance().mainLoop(1.0f / 60);
    // Switched back at once because the shared cache would carry the setting into later tests.
    cache.setDecodeOnRequest(false);
    EXPECT_EQ(done, (std::vector<std::string>{"a", "missing"}));
    EXPECT_EQ(cache.getPendingAsyncCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncLoadOfACachedTextureGivesTheCachedOne) {
    writePng("cached.png", 2, 2);
    Texture2D* cached = TextureCache::getInstance().addImage("cached.png");
    Texture2D* result = nullptr;
    // A separate flag, because a null result is also a possible answer and could not show whether
    // the callback had run.
    bool called = false;
    TextureCache::getInstance().addImageAsync("cached.png", [&](Texture2D* texture) {
        result = texture;
        called = true;
    });
    ASSERT_TRUE(runFramesUntil([&] { return called; }));
    // The same object comes back, not a second copy, and it still arrives through a callback.
    EXPECT_EQ(result, cached);
}

TEST_F(TextureCacheTest, LoadListenerIsToldOfSyncAndAsyncLoads) {
    writePng("sync.png", 2, 2);
    writePng("async.png", 2, 2);
    std::vector<std::string> told;
    TextureCache& cache = TextureCache::getInstance();
    cache.setLoadListener([&](Texture2D* texture, const std::string& path) {
        EXPECT_EQ(texture->getPath(), path);
        told.push_back(path);
    });
    cache.addImage("sync.png");
    // The listener hears about textures being created, not about requests, so this second call
    // adds nothing to `told`.
    cache.addImage("sync.png");  // cached: not created again
    bool done = false;
    cache.addImageAsync("async.png", [&](Texture2D*) { done = true; });
    ASSERT_TRUE(runFramesUntil([&] { return done; }));
    EXPECT_EQ(told, (std::vector<std::string>{resources / "sync.png", resources / "async.png"}));

    cache.setLoadListener(nullptr);
    // The cache is emptied so that the next load really creates a texture again. The count staying
    // at 2 then shows that the listener is gone, not that the cache answered.
    cache.removeAllTextures();
    cache.addImage("sync.png");
    EXPECT_EQ(told.size(), 2u);
}

}  // namespace
}  // namespace engine
