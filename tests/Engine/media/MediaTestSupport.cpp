/*
 * Builds test images in memory and gives media tests a clean engine to run in. The fixture points
 * the file search at a temporary folder and resets the shared director and caches before and after
 * a test. `runFramesUntil` drives the main loop, both for tests that wait on asynchronous loads
 * and for the teardown, which waits for pending loads before it resets anything.
 */
#include "Engine/media/MediaTestSupport.h"

#include <chrono>
#include <thread>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "media/FrameAnimation.h"
#include "media/SpriteFrameCache.h"
#include "media/TextureCache.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"

namespace engine::testing {

std::vector<uint8_t> solidPixels(int width, int height, Color4B color) {
    std::vector<uint8_t> pixels;
    pixels.reserve(std::size_t(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    }
    return pixels;
}

std::string encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::string out;
    // The encoder passes its output to the callback, which appends it to `out` through the context
    // pointer. `rgba` must hold width * height * 4 bytes, since rows are read width * 4 bytes
    // apart.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

namespace {
// These singletons outlive a test, so whatever a test may have set in them is put back here.
void resetMediaState() {
    Director::getInstance().reset();
    TextureCache& textures = TextureCache::getInstance();
    textures.setLoadListener(nullptr);
    textures.removeAllTextures();
    textures.setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    SpriteFrameCache::getInstance().removeSpriteFrames();
    AnimationCache::getInstance().removeAllAnimations();
}
}  // namespace

void MediaTest::SetUp() {
    FileUtils::getInstance().resetForTests();
    FileUtils::getInstance().setSearchPaths({resources.path()});
    resetMediaState();
}

void MediaTest::TearDown() {
    // Leave no request behind for the next test.
    runFramesUntil([] { return TextureCache::getInstance().getPendingAsyncCount() == 0; });
    resetMediaState();
    FileUtils::getInstance().resetForTests();
}

std::string MediaTest::writePng(const std::string& relative, int width, int height, Color4B color) {
    return resources.write(relative, encodePng(width, height, solidPixels(width, height, color)));
}

bool MediaTest::runFramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Checked before a frame runs, so a condition that already holds costs no frame. The check
        // after the loop covers the last frame.
        if (done()) return true;
        Director::getInstance().mainLoop(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace engine::testing
