#pragma once

#include <map>
#include <string>

#include "base/Ref.h"
#include "media/Texture2D.h"

namespace ww {

// Textures a loading screen saw being created, by the file that was loading at the time, each
// held with one reference so that the screen that follows finds them still cached. A newer
// texture for the same file replaces (and releases) the older one.
class CapturedTextures {
public:
    using Map = std::map<std::string, engine::RefPtr<engine::Texture2D>>;

    void capture(const std::string& filePath, engine::Texture2D* texture);
    engine::Texture2D* get(const std::string& filePath) const;
    std::size_t size() const { return textures_.size(); }
    // Hands every reference over to the caller (the battle scene keeps them for the battle).
    Map takeAll() { return std::exchange(textures_, {}); }
    void clear() { textures_.clear(); }

private:
    Map textures_;
};

}  // namespace ww
