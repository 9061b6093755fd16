/*
 * Answers folder listings from an in-memory index of nested dictionaries and passes data-file
 * reads and writes on to the engine. A listing first makes sure the index is loaded, then walks
 * the path one component at a time. The kept roots and the loaded flag are the state held here;
 * cached reads live in ValueCache.
 */
#include "app/FileUtilsExtension.h"

#include "app/Collections.h"
#include "app/ValueCache.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace ww {

FileUtilsExtension& FileUtilsExtension::getInstance() {
    static FileUtilsExtension instance;
    return instance;
}

FileUtilsExtension::FileUtilsExtension() {
    ENGINE_LOG("Create new file utils extension");
}

void FileUtilsExtension::setDirectoryIndex(const engine::VariantMap& index,
                                           const std::vector<std::string>& searchPaths) {
    roots_.clear();
    // Set even when no root is kept, so an index that is missing or matches nothing is not read
    // again by each listing.
    indexLoaded_ = true;
    for (const auto& [rootName, tree] : index) {
        if (!tree.isMap()) continue;
        for (const std::string& searchPath : searchPaths) {
            if (findWholePathComponents(searchPath, rootName) != std::string::npos) {
                roots_.push_back(tree.asValueMap());
                break;
            }
        }
    }
}

void FileUtilsExtension::resetDirectoryIndex() {
    roots_.clear();
    indexLoaded_ = false;
}

void FileUtilsExtension::loadDirectoryIndexIfNeeded() {
    if (indexLoaded_) return;
    auto& fileUtils = engine::FileUtils::getInstance();
    setDirectoryIndex(fileUtils.getValueMapFromFile(DIRECTORY_INDEX_FILE), fileUtils.getSearchPaths());
}

// The reference may point into roots_, so it must not be kept across setDirectoryIndex or
// resetDirectoryIndex.
const engine::VariantMap& FileUtilsExtension::getDirectoryContents(const std::string& folderPath) {
    loadDirectoryIndexIfNeeded();
    engine::VariantList components = componentsFromString(folderPath, "/");
    if (components.empty()) return engine::Variant::EmptyMap;

    const engine::VariantMap* folder = nullptr;
    std::string first = components.front().asString();
    for (const engine::VariantMap& root : roots_) {
        // The first root that has the component decides, and later roots are not tried.
        // "Units/Bosses" finds "Units" here, then "Bosses" in the loop below.
        auto it = root.find(first);
        if (it != root.end()) {
            if (!it->second.isMap()) return engine::Variant::EmptyMap;
            folder = &it->second.asValueMap();
            break;
        }
    }
    if (!folder) return engine::Variant::EmptyMap;

    for (std::size_t i = 1; i < components.size(); ++i) {
        auto it = folder->find(components[i].asString());
        if (it == folder->end() || !it->second.isMap()) return engine::Variant::EmptyMap;
        folder = &it->second.asValueMap();
    }
    return *folder;
}

engine::VariantMap FileUtilsExtension::getValueMapFromFile(const std::string& path) const {
    return engine::FileUtils::getInstance().getValueMapFromFile(path);
}

bool FileUtilsExtension::writeToFile(const engine::VariantMap& dictionary, const std::string& path) const {
    return engine::FileUtils::getInstance().writeToFile(engine::Variant(dictionary), path);
}

engine::VariantMap FileUtilsExtension::getCachedValueMapFromFile(const std::string& path) const {
    ValueCache& cache = ValueCache::getInstance();
    if (!cache.containsValue(path)) cache.addValueMap(path, getValueMapFromFile(path));
    // Returned by value, so a caller's changes do not reach the cached dictionary.
    return cache.getCachedValue(path).asValueMap();
}

}  // namespace ww
