#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Variant.h"

namespace engine {

// File access for the whole program: resource lookup through ordered search paths and
// resolution folders, reading and writing files and property lists, and the writable directory
// where saved state lives. Main thread only.
//
// Lookup of a relative name such as "LayoutImages/Support/arrow.png": for each search path in
// order, for each resolution folder in order, "<search path>LayoutImages/Support/<folder>/arrow.png",
// then "<search path>LayoutImages/Support/arrow.png". The first existing file wins.
class FileUtils {
public:
    static FileUtils& getInstance();

    // Relative search paths are resolved against this folder (default: the working directory).
    // Tests point it at a temporary directory; the game at its resource folder.
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return defaultRoot_; }

    // Search paths are stored absolute, each ending with "/". Changing them purges the cache.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Folder names tried before the plain name inside each search path.
    void setSearchResolutionsOrder(const std::vector<std::string>& folders);
    const std::vector<std::string>& getSearchResolutionsOrder() const { return resolutionFolders_; }

    // The full path of an existing file, or "" when none is found. An absolute path is returned
    // unchanged when the file exists.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    // An absolute directory, or a relative one under any search path.
    bool isDirectoryExist(const std::string& path) const;
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

    // Whole-file reads through the lookup above; a missing file gives an empty result and a log line.
    std::vector<std::uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    // A property list as a dictionary or list: empty (with a log line) when the file is missing,
    // damaged or of the other kind. Files in the writable directory fall back to their backup
    // (see readPlistWithBackup).
    VariantMap getValueMapFromFile(const std::string& filename) const;
    VariantList getValueVectorFromFile(const std::string& filename) const;

    // Writes a property list through the safe path (temporary file, flush, backup, rename),
    // creating missing parent directories. `path` is used as given (relative to the working
    // directory when not absolute). Returns false with a log line on failure.
    bool writeToFile(const Variant& root, const std::string& path);
    bool writeValueMapToFile(const VariantMap& map, const std::string& path) {
        return writeToFile(Variant(map), path);
    }
    bool writeValueVectorToFile(const VariantList& list, const std::string& path) {
        return writeToFile(Variant(list), path);
    }
    // Safe write of raw bytes.
    bool writeStringToFile(const std::string& content, const std::string& path);

    // Creates the directory and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path);
    bool removeFile(const std::string& path);
    bool removeDirectory(const std::string& path);  // recursive

    // Where saved state goes; always ends with "/" and is created on first use. In order of
    // precedence: setWritablePath, the WW_DATA_DIR environment variable, $XDG_DATA_HOME/wallwarden/,
    // ~/.local/share/wallwarden/.
    const std::string& getWritablePath() const;
    void setWritablePath(const std::string& path);  // "" goes back to the default

    void purgeCachedEntries() const { fullPathCache_.clear(); }
    // Back to a fresh state: no search paths, no resolution folders, default root and writable path.
    void resetForTests();

private:
    FileUtils() = default;
    std::string absolutize(const std::string& path) const;
    std::string findInSearchPaths(const std::string& filename) const;
    bool isInWritablePath(const std::string& fullPath) const;
    Variant readPropertyList(const std::string& filename, const char* caller) const;

    std::string defaultRoot_;
    std::vector<std::string> searchPaths_;
    std::vector<std::string> resolutionFolders_;
    std::string writablePathOverride_;
    mutable std::string writablePath_;  // resolved and created on first use
    mutable std::unordered_map<std::string, std::string> fullPathCache_;
};

}  // namespace engine
