/*
 * Turns sprite sheet property lists into named frames that share one page texture, and remembers
 * which names came from which file. The file overloads all go through loadFile, which resolves the
 * path, finds or loads the page and passes the dictionary to addFrames; an already parsed
 * dictionary goes to addFrames directly and leaves no file record. Frames live in one map for all
 * sheets, so names are global and a later frame replaces an earlier one of the same name. The
 * removal methods that prune by texture or by use must update both maps, because a recorded file
 * is not read again.
 */
#include "media/SpriteFrameCache.h"

#include "base/Log.h"
#include "media/TextureCache.h"
#include "platform/FileUtils.h"

namespace engine {

namespace {

const Variant* find(const VariantMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // Keeps the trailing slash so that a file name can be appended directly: "ui/sheet.plist"
    // gives "ui/", and a path without a slash gives an empty prefix.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string replaceExtension(const std::string& path, const std::string& extension) {
    auto dot = path.find_last_of('.');
    auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory, not to an extension: "v1.2/sheet"
    // becomes "v1.2/sheet.png", while "ui/sheet.plist" becomes "ui/sheet.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
    return path.substr(0, dot) + extension;
}

// The keys of one frame, in either layout.
struct FrameKeys {
    const char* rect;
    const char* offset;
    const char* rotated;
    const char* sourceSize;
};
constexpr FrameKeys kClassicKeys{"frame", "offset", "rotated", "sourceSize"};
constexpr FrameKeys kFormat3Keys{"textureRect", "spriteOffset", "textureRotated", "spriteSourceSize"};

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return *instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return loadFile(plist, nullptr, {});
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // Checked here because loadFile takes a null texture to mean that it should find the page
    // itself.
    if (!WW_CHECK(texture, "no texture for '%s'", plist.c_str())) return false;
    return loadFile(plist, texture, {});
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return loadFile(plist, nullptr, textureFile);
}

bool SpriteFrameCache::loadFile(const std::string& plist, Texture2D* texture,
                                const std::string& textureFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(plist);
    if (fullPath.empty()) {
        WW_ASSERT_FAIL("sprite sheet not found: '%s'", plist.c_str());
        return false;
    }
    // Keyed by full path, so two spellings that resolve to the same file count as one. The return
    // comes before any parsing or page loading.
    if (framesOfFile_.count(fullPath)) return true;

    const VariantMap dictionary = files.getValueMapFromFile(fullPath);
    // addFrames repeats this test for callers that bring their own dictionary; doing it here as
    // well keeps a malformed sheet from loading its page texture first.
    if (!WW_CHECK(find(dictionary, "frames") && find(dictionary, "frames")->isMap(),
                  "sprite sheet '%s' has no \"frames\" dictionary", plist.c_str())) {
        return false;
    }

    RefPtr<Texture2D> page(texture);
    if (!page) {
        std::string pagePath = textureFile;  // given by the caller: looked up like any image
        if (pagePath.empty()) {
            std::string pageName;
            if (const Variant* metadata = find(dictionary, "metadata"); metadata && metadata->isMap()) {
                const VariantMap& meta = metadata->asValueMap();
                const Variant* name = find(meta, "realTextureFileName");
                // "realTextureFileName" wins when it is present and not empty. An empty
                // "textureFileName" leaves pageName empty too, which leads to the namesake below.
                if (!name || name->asString().empty()) name = find(meta, "textureFileName");
                if (name) pageName = name->asString();
            }
            // Without a name the page is the plist's namesake; a name is relative to the plist.
            pagePath = pageName.empty()                      ? replaceExtension(fullPath, ".png")
                       : FileUtils::isAbsolutePath(pageName) ? pageName
                                                             : directoryOf(fullPath) + pageName;
        }
        page = TextureCache::getInstance().addImage(pagePath);
        if (!page) {
            WW_ASSERT_FAIL("sprite sheet '%s': page texture '%s' not loaded", plist.c_str(),
                           pagePath.c_str());
            return false;
        }
    }

    std::vector<std::string> names;
    // The file is recorded only after at least one frame was added, so a failed load can be tried
    // again.
    if (!addFrames(dictionary, page.get(), plist, &names)) return false;
    framesOfFile_[fullPath] = std::move(names);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const VariantMap& dictionary, Texture2D* texture,
                                                     const std::string& sourceForLog) {
    if (!WW_CHECK(texture, "no texture for sprite frames of '%s'", sourceForLog.c_str())) return false;
    return addFrames(dictionary, texture, sourceForLog, nullptr);
}

bool SpriteFrameCache::addFrames(const VariantMap& dictionary, Texture2D* texture, const std::string& source,
                                 std::vector<std::string>* names) {
    const Variant* frames = find(dictionary, "frames");
    if (!WW_CHECK(frames && frames->isMap(), "sprite sheet '%s' has no \"frames\" dictionary",
                  source.c_str())) {
        return false;
    }
    std::size_t added = 0;
    for (const auto& [name, value] : frames->asValueMap()) {
        if (!WW_CHECK(value.isMap(), "sprite sheet '%s': frame '%s' is not a dictionary", source.c_str(),
                      name.c_str())) {
            continue;
        }
        const VariantMap& frame = value.asValueMap();
        // The layout is chosen for each frame by the presence of "frame", not from a format number
        // in the metadata. A frame with neither rect key falls to the format 3 names, so its log
        // line mentions "textureRect".
        const FrameKeys& keys = find(frame, kClassicKeys.rect) ? kClassicKeys : kFormat3Keys;
        const Variant* rect = find(frame, keys.rect);
        const Variant* sourceSize = find(frame, keys.sourceSize);
        // Only the rect and the source size are required. A missing offset becomes zero and a
        // missing rotation flag means not rotated.
        if (!WW_CHECK(rect && sourceSize, "sprite sheet '%s': frame '%s' lacks \"%s\" or \"%s\"",
                      source.c_str(), name.c_str(), keys.rect, keys.sourceSize)) {
            continue;
        }
        const Variant* offset = find(frame, keys.offset);
        const Variant* rotated = find(frame, keys.rotated);
        SpriteFrame* spriteFrame = SpriteFrame::create(
            texture, Rect::fromString(rect->asString()), rotated && rotated->asBool(),
            offset ? Vec2::fromString(offset->asString()) : Vec2(), Size::fromString(sourceSize->asString()));
        if (!spriteFrame) continue;
        // A duplicate name replaces the cached frame; the old one lives on for as long as someone
        // else holds a reference to it.
        frames_[name] = spriteFrame;
        if (names) names->push_back(name);
        ++added;
    }
    return WW_CHECK(added > 0, "sprite sheet '%s' has no usable frames", source.c_str());
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    return !fullPath.empty() && framesOfFile_.count(fullPath);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!WW_CHECK(frame, "null sprite frame '%s'", name.c_str())) return;
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        // Callers often probe for a frame before falling back to a file, so this is not an error.
        Log::write(LogLevel::Debug, "engine", "no sprite frame '" + name + "'");
        return nullptr;
    }
    return it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    // Records are keyed by full path. When the file can no longer be resolved, the argument itself
    // is tried, which matches if the caller passed that full path.
    auto it = framesOfFile_.find(fullPath.empty() ? plist : fullPath);
    if (it == framesOfFile_.end()) return;
    for (const std::string& name : it->second) frames_.erase(name);
    // Dropping the record is what lets loadFile read the sheet again.
    framesOfFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = frames_.begin(); it != frames_.end();) {
        it = it->second->getTexture() == texture ? frames_.erase(it) : std::next(it);
    }
    // A file whose frames all went away can be loaded again.
    for (auto it = framesOfFile_.begin(); it != framesOfFile_.end();) {
        // Prunes the names that are no longer cached, whichever file they came from. A file keeps
        // its record while at least one of its names remains.
        std::erase_if(it->second, [this](const std::string& name) { return !frames_.count(name); });
        it = it->second.empty() ? framesOfFile_.erase(it) : std::next(it);
    }
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the cache's own reference. Each frame also holds its page texture, so
        // call this before TextureCache::removeUnusedTextures, or pages used only by idle frames
        // still look used there.
        it = it->second->getReferenceCount() == 1 ? frames_.erase(it) : std::next(it);
    }
    for (auto it = framesOfFile_.begin(); it != framesOfFile_.end();) {
        std::erase_if(it->second, [this](const std::string& name) { return !frames_.count(name); });
        it = it->second.empty() ? framesOfFile_.erase(it) : std::next(it);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both maps are cleared together; file records left behind would make loadFile report success
    // without adding frames.
    frames_.clear();
    framesOfFile_.clear();
}

}  // namespace engine
