/*
 * Checks three lookups: cutting a full path down to a relative image path, choosing a pixel format
 * for such a path, and listing the images of a battle field. The first yields paths in the form
 * the second takes, without search path or resolution folder.
 */
#include <gtest/gtest.h>

#include "app/Resources.h"
#include "base/Log.h"

using namespace ww;
using engine::PixelFormat;

TEST(ResourcesFormats, RelativePathMatchesWholeComponents) {
    // One search path ends in a slash and the other does not; both must give a result without a
    // leading slash.
    const std::vector<std::string> searchPaths = {"/data/GameResources", "/data/GameResources-Android/"};
    const std::vector<std::string> folders = {"HD"};
    struct Case {
        const char* fullPath;
        const char* relative;
    } cases[] = {
        {"/data/GameResources/LayoutImages/Support/HD/arrow.png", "LayoutImages/Support/arrow.png"},
        // "GameResources" must not cut inside "GameResources-Android".
        {"/data/GameResources-Android/LayoutImages/Support/arrow.png", "LayoutImages/Support/arrow.png"},
        // A folder merely containing the resolution name keeps it.
        {"/data/GameResources/LayoutImages/SHD/a.png", "LayoutImages/SHD/a.png"},
        {"LayoutImages/Support/arrow.png", "LayoutImages/Support/arrow.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Resources::Formats::relativeImagePath(c.fullPath, searchPaths, folders), c.relative)
            << c.fullPath;
}

TEST(ResourcesFormats, ByTableThenByRule) {
    // Returned when neither the table nor a rule matches. No other case expects this format, so
    // getting it shows that nothing matched.
    const PixelFormat fallback = PixelFormat::RGBA8888;
    struct Case {
        const char* path;
        PixelFormat expected;
    } cases[] = {
        {Resources::Images::CASTLE_WALL, PixelFormat::RGB888},
        {Resources::Images::CAVE_STENCIL, PixelFormat::A8},
        {"LayoutImages/Shadows/pause_shadow.png", PixelFormat::A8},
        {Resources::Images::GLOBAL_MAP, PixelFormat::RGB565},  // a .jpg the table overrides
        {Resources::Images::DESCRIPTION_PAD_BACKGROUND, PixelFormat::RGB565},
        {Resources::Images::HERO_SELECTION_BACKGROUND, PixelFormat::RGB5A1},
        {Resources::Images::BULLETS_ATLAS, PixelFormat::RGBA4444},
        {"LayoutImages/Support/finger.png", PixelFormat::AI88},
        {"LayoutImages/Game Scene.pvr.ccz", PixelFormat::PVRTC4},
        // By rule:
        {"Anywhere/shadow_big.png", PixelFormat::A8},
        {"Some/new_stencil.png", PixelFormat::A8},
        {"Some/photo.jpg", PixelFormat::RGB888},
        {"Some/Shadow.png", fallback},  // rules are case-sensitive
        {"Some/icon.png", fallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Resources::Formats::getFormatForRelativePath(c.path, fallback), c.expected) << c.path;
}

TEST(ResourcesBattleFields, ImagesInLoadOrder) {
    using I = Resources::Images;
    // The lists are compared in order, so the floor has to come before the wall and the stencil.
    EXPECT_EQ(Resources::getBattleFieldResources("Castle_1"),
              (std::vector<std::string>{I::CASTLE_FLOOR, I::CASTLE_1_WALL, I::CASTLE_1_STENCIL}));
    // Forest_1 uses the FOREST_2 images and has no wall.
    EXPECT_EQ(Resources::getBattleFieldResources("Forest_1"),
              (std::vector<std::string>{I::FOREST_2_BACKGROUND, I::FOREST_2_STENCIL}));

    // An unknown field gives an empty list and a log message; the capture has to be open before
    // the call to catch it.
    engine::ScopedLogCapture log;
    EXPECT_TRUE(Resources::getBattleFieldResources("Moon").empty());
    EXPECT_TRUE(log.contains("function:getBattleFieldResources"));
}
