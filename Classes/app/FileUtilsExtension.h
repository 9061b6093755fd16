#pragma once

#include <string>
#include <vector>

#include "base/Variant.h"

namespace ww {

// Data-file access on top of the engine's file utility: folder listing through the directory index
// "files_list.plist" (an application package cannot be listed at run time), cached data-file
// reads and property-list writes for saved state.
//
// The index is a dictionary of search-path roots ("GameResources", ...); each root is a tree in
// which a dictionary is a folder and any other value a file. Only the roots that name a whole
// component of one of the current search paths are kept.
class FileUtilsExtension {
public:
    static constexpr const char* DIRECTORY_INDEX_FILE = "files_list.plist";

    static FileUtilsExtension& getInstance();

    // The folder's entries from the index, or a shared empty dictionary. "Units/Bosses" and
    // "Units/Bosses/" name the same folder.
    const engine::VariantMap& getDirectoryContents(const std::string& folderPath);
    // True when the folder is in the index and not empty.
    bool isDirectoryExists(const std::string& folderPath) {
        return !getDirectoryContents(folderPath).empty();
    }

    engine::VariantMap getValueMapFromFile(const std::string& path) const;
    bool writeToFile(const engine::VariantMap& dictionary, const std::string& path) const;
    // The cached read data code uses: the file's dictionary from ValueCache, read and stored there
    // on first use.
    engine::VariantMap getCachedValueMapFromFile(const std::string& path) const;

    // Replaces the index (the first listing otherwise loads DIRECTORY_INDEX_FILE through the search
    // paths). Tests give a small fixture; `searchPaths` decides which roots are kept.
    void setDirectoryIndex(const engine::VariantMap& index, const std::vector<std::string>& searchPaths);
    // Forgets the index; the next listing loads DIRECTORY_INDEX_FILE again.
    void resetDirectoryIndex();

private:
    FileUtilsExtension();
    void loadDirectoryIndexIfNeeded();

    std::vector<engine::VariantMap> roots_;  // kept roots, in the index's key order
    bool indexLoaded_ = false;
};

}  // namespace ww
