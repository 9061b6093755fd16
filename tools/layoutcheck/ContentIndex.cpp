/*
 * Finds layouts and property lists under a resource folder and feeds the sprite frames to the
 * shared cache. scan() picks files by extension alone, so atlases can also hold plain data files;
 * registerAtlasFrames() opens each one and skips those without a "frames" map. The paths are
 * relative, so both functions need the same root.
 */
#include "ContentIndex.h"

#include <algorithm>
#include <filesystem>

#include "base/Ref.h"
#include "media/SpriteFrameCache.h"
#include "media/Texture2D.h"
#include "platform/FileUtils.h"

namespace fs = std::filesystem;

ContentIndex ContentIndex::scan(const std::string& root) {
    ContentIndex index;
    std::error_code ec;
    // A root that is missing or not a folder gives an empty index, not an error.
    if (!fs::is_directory(root, ec)) return index;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec || !it->is_regular_file(ec)) continue;
        const std::string relative = fs::relative(it->path(), root, ec).generic_string();
        const std::string extension = it->path().extension().string();
        if (extension == ".layout") {
            index.layouts.push_back(relative);
        } else if (extension == ".plist") {
            index.atlases.push_back(relative);
        }
    }
    // Directory iteration has no fixed order; sorting makes the results repeatable.
    std::sort(index.layouts.begin(), index.layouts.end());
    std::sort(index.atlases.begin(), index.atlases.end());
    return index;
}

std::size_t registerAtlasFrames(const std::string& root, const std::vector<std::string>& atlases) {
    engine::Texture2D* placeholder = engine::Texture2D::createWithRGBA(std::vector<uint8_t>(4, 255), 1, 1);
    engine::RefPtr<engine::Texture2D> keep(placeholder);
    auto& cache = engine::SpriteFrameCache::getInstance();
    const std::size_t before = cache.getSpriteFrameCount();
    for (const std::string& file : atlases) {
        engine::VariantMap sheet = engine::FileUtils::getInstance().getValueMapFromFile(root + "/" + file);
        auto frames = sheet.find("frames");
        if (frames == sheet.end() || !frames->second.isMap()) continue;  // a data file, not a sheet
        cache.addSpriteFramesWithDictionary(sheet, placeholder, file);
    }
    return cache.getSpriteFrameCount() - before;
}
