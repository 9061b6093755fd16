/*
 * Maps each file path to its latest texture; a lookup leaves the held reference in place.
 */
#include "app/CapturedTextures.h"

namespace ww {

void CapturedTextures::capture(const std::string& filePath, engine::Texture2D* texture) {
    // A null texture leaves an earlier entry for the file untouched.
    if (!texture) return;
    textures_[filePath] = texture;
}

engine::Texture2D* CapturedTextures::get(const std::string& filePath) const {
    auto it = textures_.find(filePath);
    return it == textures_.end() ? nullptr : it->second.get();
}

}  // namespace ww
