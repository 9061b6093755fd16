#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"
#include "media/SpriteFrame.h"

namespace engine {

// Sprite frames by name, filled from texture-packer property lists:
//   "frames": { name: { "frame", "offset", "rotated", "sourceSize" } }            (formats 1, 2)
//          or { name: { "textureRect", "spriteOffset", "textureRotated", "spriteSourceSize" } } (3)
//   "metadata": { "textureFileName" / "realTextureFileName" }
// The page texture is looked up next to the plist and loaded through the texture cache.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // False (with the assertion log line) when the file is missing or has no usable frames.
    // Frames with missing keys are reported and skipped. Loading a file twice does nothing.
    bool addSpriteFramesWithFile(const std::string& plist);
    // With a page texture given by the caller (already loaded, or a file name).
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // From an already parsed dictionary.
    bool addSpriteFramesWithDictionary(const VariantMap& dictionary, Texture2D* texture,
                                       const std::string& sourceForLog = {});
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when there is none.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    // Drops the frames nobody but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    std::size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool addFrames(const VariantMap& dictionary, Texture2D* texture, const std::string& source,
                   std::vector<std::string>* names);
    bool loadFile(const std::string& plist, Texture2D* texture, const std::string& textureFile);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::vector<std::string>> framesOfFile_;  // full plist path -> frame names
};

}  // namespace engine
