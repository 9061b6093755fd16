#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/platform/TempDir.h"
#include "base/Types.h"

namespace engine::testing {

// RGBA8 pixels of one colour.
std::vector<uint8_t> solidPixels(int width, int height, Color4B color);
// PNG file bytes of RGBA8 pixels.
std::string encodePng(int width, int height, const std::vector<uint8_t>& rgba);

// A temporary resource folder as the only search path, and fresh caches and director.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a solid PNG under the resource folder; returns its full path.
    std::string writePng(const std::string& relative, int width, int height,
                         Color4B color = {255, 0, 0, 255});
    // Runs frames until `done` holds or `maxFrames` ran; true when it held. A frame pauses
    // briefly so that the texture loader's worker gets to run.
    bool runFramesUntil(const std::function<bool()>& done, int maxFrames = 2000);

    TempDir resources;
};

}  // namespace engine::testing
