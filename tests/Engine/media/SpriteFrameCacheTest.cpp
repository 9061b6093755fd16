/*
 * Writes small sprite sheets, a PNG page plus a plist of frames, into a temporary set of resources
 * and loads them through the shared frame cache. The checks follow a frame from its plist strings
 * to its pixel rectangle, then to the corners and texture coordinates of a sprite that shows it.
 * Other tests cover sheets that are partly or wholly unusable, removal by file or by texture, and
 * a page supplied by the caller. The frame cache and the texture cache are separate: the first
 * maps names to frames, the second holds the page they share.
 */
#include <gtest/gtest.h>

#include "Engine/media/MediaTestSupport.h"
#include "base/Log.h"
#include "media/Sprite.h"
#include "media/SpriteFrameCache.h"
#include "media/TextureCache.h"
#include "platform/Plist.h"

namespace engine {
namespace {

// Which key names a sprite sheet uses for its frames.
struct SheetLayout {
    const char* name;
    const char* rect;
    const char* offset;
    const char* rotated;
    const char* sourceSize;
};
// Both layouts describe the same four values under different keys. The loading test runs through
// both; the remaining tests that need valid entries use the first.
constexpr SheetLayout kLayouts[] = {
    {"classic", "frame", "offset", "rotated", "sourceSize"},
    {"format3", "textureRect", "spriteOffset", "textureRotated", "spriteSourceSize"},
};

// Builds one frame's entry under the layout's key names. Rectangles, offsets and sizes are passed
// as brace strings such as "{{2,4},{10,6}}", meaning x 2, y 4, width 10, height 6, so the loader's
// parsing is exercised as well.
VariantMap frameEntry(const SheetLayout& layout, const char* rect, const char* offset, bool rotated,
                      const char* sourceSize) {
    return {{layout.rect, rect},
            {layout.offset, offset},
            {layout.rotated, rotated},
            {layout.sourceSize, sourceSize}};
}

class SpriteFrameCacheTest : public testing::MediaTest {
protected:
    // A 64 x 32 page "Sheets/units.png" with a trimmed frame and a rotated one.
    void writeSheet(const SheetLayout& layout) {
        writePng("Sheets/units.png", 64, 32);
        VariantMap frames{
            {"plain.png", frameEntry(layout, "{{2,4},{10,6}}", "{1,-1}", false, "{14,10}")},
            {"turned.png", frameEntry(layout, "{{20,2},{8,12}}", "{0,0}", true, "{8,12}")},
        };
        // The page is named without a folder, and the loader has to look for it beside the plist:
        // "units.png" in "Sheets/units.plist" becomes "Sheets/units.png".
        writeSheetFile("Sheets/units.plist", frames, "units.png");
    }
    void writeSheetFile(const std::string& relative, const VariantMap& frames, const std::string& page) {
        VariantMap root{{"frames", frames},
                        {"metadata", VariantMap{{"textureFileName", page}, {"format", 2}}}};
        resources.write(relative, writePlist(Variant(root)));
    }
    // Turns page pixels into texture coordinates for the 64 x 32 page, for example (12, 4) into
    // (0.1875, 0.125). It holds only for pages of that size.
    static Vec2 uv(float x, float y) { return {x / 64, y / 32}; }
};

TEST_F(SpriteFrameCacheTest, FramesResolveToTheirRectsInBothLayouts) {
    for (const SheetLayout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        SpriteFrameCache& cache = SpriteFrameCache::getInstance();
        // The cache outlives each pass of the loop. Without this, frames from the first layout
        // could satisfy the lookups for the second.
        cache.removeSpriteFrames();
        writeSheet(layout);
        ASSERT_TRUE(cache.addSpriteFramesWithFile("Sheets/units.plist"));

        SpriteFrame* plain = cache.getSpriteFrameByName("plain.png");
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->getRectInPixels(), Rect(2, 4, 10, 6));
        EXPECT_FALSE(plain->isRotated());
        EXPECT_EQ(plain->getOffsetInPixels(), Vec2(1, -1));
        EXPECT_EQ(plain->getOriginalSizeInPixels(), Size(14, 10));

        SpriteFrame* turned = cache.getSpriteFrameByName("turned.png");
        ASSERT_NE(turned, nullptr);
        // A rotated frame reports its size as it looks upright, 8 x 12, although it occupies 12 x
        // 8 pixels on the page.
        EXPECT_EQ(turned->getRectInPixels(), Rect(20, 2, 8, 12));
        EXPECT_TRUE(turned->isRotated());
        // Both frames point at one texture, so the page is not loaded once per frame.
        EXPECT_EQ(turned->getTexture(), plain->getTexture());
        EXPECT_EQ(turned->getTexture()->getPath(), resources / "Sheets/units.png");
    }
}

TEST_F(SpriteFrameCacheTest, PlainFrameQuadIsTrimmedInsideTheUntrimmedSize) {
    writeSheet(kLayouts[0]);
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("Sheets/units.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(sprite, nullptr);
    // The sprite takes the untrimmed size, so layout does not change when a sheet trims the empty
    // border; the trimmed 10 x 6 only shows up in the quad.
    EXPECT_EQ(sprite->getContentSize(), Size(14, 10));
    // Corners come in the order bottom left, bottom right, top left, top right, and the index
    // checks below depend on it.
    auto quad = sprite->makeQuad(AffineTransform::identity());
    // Centred in 14 x 10, then moved by the offset (1, -1).
    EXPECT_EQ(quad[0].position, Vec2(3, 1));
    // The margins are (14 - 10) / 2 = 2 and (10 - 6) / 2 = 2. With the offset the lower left
    // corner is (2 + 1, 2 - 1) = (3, 1), and adding the trimmed size gives (13, 7).
    EXPECT_EQ(quad[3].position, Vec2(13, 7));
    EXPECT_EQ(quad[0].texCoord, uv(2, 10));  // bottom-left of the image: v grows downwards
    EXPECT_EQ(quad[1].texCoord, uv(12, 10));
    EXPECT_EQ(quad[2].texCoord, uv(2, 4));
    EXPECT_EQ(quad[3].texCoord, uv(12, 4));
}

TEST_F(SpriteFrameCacheTest, RotatedFrameSamplesTheTurnedRegion) {
    writeSheet(kLayouts[0]);
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("Sheets/units.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 12));
    auto quad = sprite->makeQuad(AffineTransform::identity());
    EXPECT_EQ(quad[0].position, Vec2(0, 0));
    EXPECT_EQ(quad[3].position, Vec2(8, 12));
    // On the page the frame covers x 20..32, y 2..10, turned clockwise.
    EXPECT_EQ(quad[0].texCoord, uv(20, 2));
    // Going right along the sprite's 8 units moves down the page from y 2 to 10, and going up its
    // 12 units moves right from x 20 to 32. Swapping either pair would mirror the image or turn it
    // the wrong way.
    EXPECT_EQ(quad[1].texCoord, uv(20, 10));
    EXPECT_EQ(quad[2].texCoord, uv(32, 2));
    EXPECT_EQ(quad[3].texCoord, uv(32, 10));
}

TEST_F(SpriteFrameCacheTest, LoadListenerSeesTheSheetPage) {
    writeSheet(kLayouts[0]);
    std::vector<std::string> told;
    TextureCache::getInstance().setLoadListener(
        [&](Texture2D*, const std::string& path) { told.push_back(path); });
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("Sheets/units.plist"));
    // The page is announced once, by its full path, although two frames use it.
    EXPECT_EQ(told, std::vector<std::string>{resources / "Sheets/units.png"});
}

TEST_F(SpriteFrameCacheTest, FramesWithMissingKeysAreReportedAndSkipped) {
    writePng("Sheets/units.png", 64, 32);
    VariantMap frames{
        {"good.png", frameEntry(kLayouts[0], "{{0,0},{4,4}}", "{0,0}", false, "{4,4}")},
        {"norect.png", VariantMap{{"offset", "{0,0}"}, {"sourceSize", "{4,4}"}}},
        {"nosize.png", VariantMap{{"frame", "{{0,0},{4,4}}"}}},
    };
    writeSheetFile("Sheets/units.plist", frames, "units.png");
    ScopedLogCapture log;
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    // One usable frame is enough for the load to succeed; bad entries are left out without
    // rejecting the whole sheet.
    EXPECT_TRUE(cache.addSpriteFramesWithFile("Sheets/units.plist"));
    // One report for each skipped frame: "nosize.png" lacks its offset as well as its source size
    // and still counts once.
    EXPECT_EQ(log.assertionCount(), 2u);
    EXPECT_NE(cache.getSpriteFrameByName("good.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("norect.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("nosize.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, UnusableSheetsAreReportedAndGiveNoFrames) {
    writePng("Sheets/units.png", 64, 32);
    // The page exists and the only frame has no rectangle, so the sheet fails because no frame is
    // left.
    writeSheetFile("Sheets/broken.plist", {{"bad.png", VariantMap{{"rotated", false}}}}, "units.png");
    // This plist is valid but has no "frames" entry at all.
    resources.write("Sheets/noframes.plist", writePlist(Variant(VariantMap{{"metadata", VariantMap{}}})));
    // Here the frame is complete and the page image is what cannot be found.
    writeSheetFile("Sheets/nopage.plist",
                   {{"a.png", frameEntry(kLayouts[0], "{{0,0},{4,4}}", "{0,0}", false, "{4,4}")}},
                   "missing.png");
    for (const char* plist :
         {"Sheets/broken.plist", "Sheets/noframes.plist", "Sheets/nopage.plist", "none.plist"}) {
        SCOPED_TRACE(plist);
        ScopedLogCapture log;
        EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist));
        EXPECT_GE(log.assertionCount(), 1u);
        // A failed sheet must not be marked as loaded, and the count after the loop shows that no
        // frame from it stayed behind either.
        EXPECT_FALSE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(plist));
    }
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, MissingFrameGivesNullWithoutAnAssertion) {
    ScopedLogCapture log;
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("nothing.png"), nullptr);
    // A lookup by name doubles as a test for existence, so a miss is not treated as an error.
    EXPECT_EQ(log.assertionCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, RemovalByFileAndByTexture) {
    writeSheet(kLayouts[0]);
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("Sheets/units.plist"));
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("Sheets/units.plist"));
    cache.removeSpriteFramesFromFile("Sheets/units.plist");
    EXPECT_EQ(cache.getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("Sheets/units.plist"));

    // Loading again after removal has to bring the frames back, which also sets up the second way
    // of removing them.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("Sheets/units.plist"));
    // The sprite's hold on the texture is what lets the page outlive its removal from both caches
    // below.
    RefPtr<Sprite> shown = Sprite::createWithSpriteFrameName("plain.png");
    Texture2D* page = TextureCache::getInstance().getTextureForKey("Sheets/units.png");
    cache.removeSpriteFramesFromTexture(page);
    TextureCache::getInstance().removeTexture(page);
    EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
    // Removing frames by texture must also clear the file's loaded mark; otherwise the sheet would
    // look loaded while having no frames.
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("Sheets/units.plist"));
    EXPECT_EQ(shown->getTexture(), page);  // still held by the sprite
}

TEST_F(SpriteFrameCacheTest, SheetWithAGivenTexture) {
    writeSheet(kLayouts[0]);
    writePng("other.png", 64, 32);
    Texture2D* other = TextureCache::getInstance().addImage("other.png");
    // The texture passed in takes the place of the page named in the plist, even though that page
    // exists. It has the same 64 x 32 size, so the frame rectangles still fit.
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("Sheets/units.plist", other));
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("plain.png")->getTexture(), other);
}

}  // namespace
}  // namespace engine
