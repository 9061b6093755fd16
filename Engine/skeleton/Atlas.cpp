/*
 * Reads a text description of packed images into pages and regions, works out texture coordinates
 * and attaches the page textures. The create functions go through createFromText and parse, then
 * request each page image from the texture cache, and pageLoaded stores the result. Coordinates
 * need a page size, so they are computed after parsing and again when a size first becomes known
 * from a loaded image. In the asynchronous path pagesPending_ counts the pages still unanswered,
 * and an extra reference keeps the atlas alive until it reaches zero.
 */
#include "skeleton/Atlas.h"

#include <sstream>

#include "base/Log.h"
#include "media/TextureCache.h"
#include "platform/FileUtils.h"

namespace engine {

namespace {

// Carriage returns are stripped too, so Windows line ends parse the same and a line of only spaces
// counts as blank.
std::string trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// "a, b" → {a, b}; false when the values are not integers.
bool parsePair(const std::string& value, int& first, int& second) {
    // The stream skips spaces around the comma, and a number too large for int fails the read.
    std::istringstream in(value);
    char comma = 0;
    return static_cast<bool>(in >> first >> comma >> second) && comma == ',';
}

PixelFormat pixelFormatFromName(const std::string& name) {
    static const std::pair<const char*, PixelFormat> formats[] = {{"Alpha", PixelFormat::A8},
                                                                  {"Intensity", PixelFormat::A8},
                                                                  {"LuminanceAlpha", PixelFormat::AI88},
                                                                  {"RGB565", PixelFormat::RGB565},
                                                                  {"RGBA4444", PixelFormat::RGBA4444},
                                                                  {"RGB888", PixelFormat::RGB888},
                                                                  {"RGBA8888", PixelFormat::RGBA8888}};
    for (const auto& [text, format] : formats)
        if (name == text) return format;
    // An unrecognised name is not an error: the page is loaded as RGBA8888.
    return PixelFormat::RGBA8888;
}

// Keeps the slash so a file name can be appended directly: "ui/hero.atlas" gives "ui/".
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

Atlas::~Atlas() = default;

// A line without a colon is a name: of a page at the start or after a blank line, of a region
// otherwise. A line with a colon sets a key of the current region or, before the page's first
// region, of the page. A failure returns at once and leaves the atlas half filled, so the caller
// must discard it.
bool Atlas::parse(const std::string& text, const std::string& directory, const std::string& sourceName) {
    std::istringstream in(text);
    std::string raw;
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        WW_ASSERT_FAIL("atlas %s line %d: %s", sourceName.c_str(), lineNumber, what.c_str());
        return false;
    };
    bool expectPage = true;
    while (std::getline(in, raw)) {
        ++lineNumber;
        std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;  // a blank line ends a page's regions
            region = nullptr;
            continue;
        }
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (expectPage) {
                pages_.push_back({});
                // push_back can move the elements, so the pointer is taken anew after each one.
                page = &pages_.back();
                page->imageName = line;
                page->imagePath = directory + line;
                region = nullptr;
                expectPage = false;
            } else {
                if (!page) return fail("region before any page");
                regions_.push_back({});
                region = &regions_.back();
                region->name = line;
                region->pageIndex = static_cast<int>(pages_.size()) - 1;
            }
            continue;
        }
        expectPage = false;
        std::string key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
        if (!page) return fail("\"" + key + "\" before any page");
        int a = 0, b = 0;
        if (!region) {
            if (key == "size") {
                if (!parsePair(value, a, b)) return fail("bad size");
                page->size = Size(static_cast<float>(a), static_cast<float>(b));
            } else if (key == "format") {
                page->format = value;
            } else if (key == "filter") {
                // A single value serves as both the min and the mag filter.
                std::size_t comma = value.find(',');
                page->minFilter = trim(value.substr(0, comma));
                page->magFilter =
                    comma == std::string::npos ? page->minFilter : trim(value.substr(comma + 1));
            } else if (key == "repeat") {
                page->repeatX = value == "x" || value == "xy";
                page->repeatY = value == "y" || value == "xy";
            } else if (key != "pma") {
                // The pma key is accepted without a warning, but has no effect here.
                Log::warning(format("atlas %s: page key \"%s\" is not supported, ignored", sourceName.c_str(),
                                    key.c_str()));
            }
            continue;
        }
        if (key == "rotate") {
            region->rotated = value == "true" || value == "90";
        } else if (key == "xy") {
            if (!parsePair(value, region->x, region->y)) return fail("bad xy");
        } else if (key == "size") {
            if (!parsePair(value, region->width, region->height)) return fail("bad size");
        } else if (key == "orig") {
            if (!parsePair(value, region->originalWidth, region->originalHeight)) return fail("bad orig");
        } else if (key == "offset") {
            if (!parsePair(value, region->offsetX, region->offsetY)) return fail("bad offset");
        } else if (key == "index") {
            try {
                // stoi throws both for text that is not a number and for values outside int;
                // either becomes an ordinary parse failure.
                region->index = std::stoi(value);
            } catch (...) {
                return fail("bad index");
            }
        } else {
            Log::warning(format("atlas %s: region key \"%s\" is not supported, ignored", sourceName.c_str(),
                                key.c_str()));
        }
    }
    // Without an orig line a region counts as untrimmed, with its packed size as its original
    // size.
    for (AtlasRegion& r : regions_) {
        if (r.originalWidth == 0 && r.originalHeight == 0)
            r.originalWidth = r.width, r.originalHeight = r.height;
    }
    updateTextureCoordinates();
    return true;
}

// Works from the pixel values each time, so it can be repeated whenever a page size becomes known.
void Atlas::updateTextureCoordinates() {
    for (AtlasRegion& r : regions_) {
        const Size size = pages_[r.pageIndex].size;
        // The atlas gave no size for this page. Its regions keep zero coordinates until pageLoaded
        // takes the size from the image, and the division by zero is avoided.
        if (size.width <= 0 || size.height <= 0) continue;
        // A rotated region occupies height × width pixels of the page.
        const int w = r.rotated ? r.height : r.width, h = r.rotated ? r.width : r.height;
        // Example: on a 256 × 128 page, a rotated 32 × 16 region at 64, 32 covers 16 × 32 pixels,
        // so u = 0.25, v = 0.25, u2 = 80 / 256 = 0.3125 and v2 = 64 / 128 = 0.5.
        r.u = r.x / size.width;
        r.v = r.y / size.height;
        // In floats: huge values from a damaged file must not overflow int.
        r.u2 = (static_cast<float>(r.x) + static_cast<float>(w)) / size.width;
        r.v2 = (static_cast<float>(r.y) + static_cast<float>(h)) / size.height;
    }
}

void Atlas::pageLoaded(int pageIndex, Texture2D* texture) {
    AtlasPage& page = pages_[pageIndex];
    page.texture = texture;
    if (!texture) {
        WW_ASSERT_FAIL("atlas %s: page image %s could not be loaded", path_.c_str(), page.imagePath.c_str());
        return;
    }
    // A size written in the atlas wins over the image's, so an image stored at another resolution
    // still maps correctly: the coordinates are fractions of the declared page.
    if (page.size.width <= 0 || page.size.height <= 0) {
        page.size = texture->getContentSizeInPixels();
        updateTextureCoordinates();
    }
}

// With duplicate names the first region in the file is returned; index plays no part. The pointer
// refers into regions_ and is valid only while the atlas lives.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& region : regions_)
        if (region.name == name) return &region;
    return nullptr;
}

Texture2D* Atlas::getTexture(int pageIndex) const {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[pageIndex].texture.get();
}

Atlas* Atlas::createFromText(const std::string& text, const std::string& directory,
                             const std::string& sourceName) {
    auto* atlas = new Atlas();
    atlas->path_ = sourceName;
    if (!atlas->parse(text, directory, sourceName)) {
        // No autorelease has happened yet on this path, so the new object must be released by
        // hand.
        atlas->release();
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

namespace {

Atlas* readAtlasFile(const std::string& atlasPath) {
    FileUtils& files = FileUtils::getInstance();
    // Empty text parses without error into an atlas with no pages, so a missing file has to be
    // caught here.
    if (files.fullPathForFilename(atlasPath).empty()) {
        WW_ASSERT_FAIL("atlas file %s not found", atlasPath.c_str());
        return nullptr;
    }
    return Atlas::createFromText(files.getStringFromFile(atlasPath), directoryOf(atlasPath), atlasPath);
}

}  // namespace

Atlas* Atlas::create(const std::string& atlasPath) {
    Atlas* atlas = readAtlasFile(atlasPath);
    if (!atlas) return nullptr;
    TextureCache& cache = TextureCache::getInstance();
    for (int i = 0; i < static_cast<int>(atlas->pages_.size()); ++i) {
        const AtlasPage& page = atlas->pages_[i];
        // A page whose image fails is reported by pageLoaded and left without a texture; the atlas
        // is still returned.
        atlas->pageLoaded(i, cache.addImage(page.imagePath, pixelFormatFromName(page.format)));
    }
    return atlas;
}

Atlas* Atlas::createAsync(const std::string& atlasPath, ReadyCallback onReady) {
    Atlas* atlas = readAtlasFile(atlasPath);
    if (!atlas) return nullptr;
    // Set in full before the first request, so a page answered early cannot bring the count to
    // zero while others are still to be requested.
    atlas->pagesPending_ = static_cast<int>(atlas->pages_.size());
    if (atlas->pagesPending_ == 0) {
        // Runs before this function returns, so the callback must use its argument rather than the
        // caller's result.
        if (onReady) onReady(atlas);
        return atlas;
    }
    atlas->retain();  // until the last page arrives
    auto callback = std::make_shared<ReadyCallback>(std::move(onReady));
    TextureCache& cache = TextureCache::getInstance();
    for (int i = 0; i < static_cast<int>(atlas->pages_.size()); ++i) {
        const AtlasPage& page = atlas->pages_[i];
        cache.addImageAsync(
            page.imagePath,
            [atlas, i, callback](Texture2D* texture) {
                atlas->pageLoaded(i, texture);
                // Failed pages count as well, so onReady means that each page was answered, not
                // that each has a texture.
                if (--atlas->pagesPending_ == 0) {
                    if (*callback) (*callback)(atlas);
                    // Balances the retain above. It comes after the callback because it may drop
                    // the last reference.
                    atlas->release();
                }
            },
            pixelFormatFromName(page.format));
    }
    return atlas;
}

}  // namespace engine
