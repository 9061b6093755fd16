/*
 * Turns file names into full paths and does the program's file reading and writing on top of that.
 * Reads go through fullPathForFilename, which asks the path cache first and then walks the search
 * paths and resolution folders. Property lists under the writable directory take a separate route
 * through the backup-aware reader. The cache holds only paths that were found, so whatever can
 * change the outcome of a lookup, be it a setting or a file operation here, purges it. The
 * writable directory is resolved and created when first asked for.
 */
#include "platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Log.h"
#include "platform/Plist.h"
#include "platform/SafeFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    // The error_code overload does not throw for file system errors; such a path simply counts as
    // not being a regular file.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The size comes from seeking to the end, then one read fetches everything. An empty file
    // gives size 0 and succeeds with an empty string, while a stream that cannot report a position
    // gives -1 and fails.
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    in.read(out.data(), size);
    return static_cast<bool>(in) || in.gcount() == size;
}

std::string defaultWritablePath() {
    // A variable that is set but empty is skipped like one that is unset. The system's temporary
    // directory is the last resort when none of the three gives a path.
    if (const char* dir = std::getenv("WW_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/wallwarden";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/wallwarden";
    return (fs::temp_directory_path() / "wallwarden").string();
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

std::string FileUtils::absolutize(const std::string& path) const {
    if (isAbsolutePath(path)) return path;
    std::string root = defaultRoot_;
    // With no default root the working directory at the moment of the call is used. The root ends
    // with a slash in both cases, so plain concatenation below is enough.
    if (root.empty()) {
        std::error_code ec;
        root = withTrailingSlash(fs::current_path(ec).string());
    }
    return path.empty() ? root : root + path;
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    // Search paths already stored were made absolute with the former root and stay as they are;
    // only paths set afterwards use the new one.
    defaultRoot_ = path.empty() ? std::string() : withTrailingSlash(path);
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& path : paths) {
        std::string full = withTrailingSlash(absolutize(path));
        // Comparing the finished form catches different spellings: "img" and "img/" both become
        // "<root>img/" and are kept once, at the earlier position.
        if (std::find(searchPaths_.begin(), searchPaths_.end(), full) == searchPaths_.end())
            searchPaths_.push_back(std::move(full));
    }
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string full = withTrailingSlash(absolutize(path));
    // A path already in the list keeps its place, even when `front` asks for the first one.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), full) != searchPaths_.end()) return;
    searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), std::move(full));
    purgeCachedEntries();
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& folders) {
    resolutionFolders_.clear();
    for (const std::string& folder : folders) {
        // Trailing slashes go because findInSearchPaths adds its own: "hd/" becomes "hd", and "/"
        // becomes empty and is dropped.
        std::string name = folder;
        while (!name.empty() && name.back() == '/') name.pop_back();
        if (!name.empty()) resolutionFolders_.push_back(std::move(name));
    }
    purgeCachedEntries();
}

std::string FileUtils::findInSearchPaths(const std::string& filename) const {
    // The resolution folder goes between directory and name, so "ui/arrow.png" splits into "ui/"
    // and "arrow.png" and is tried as "<root>ui/hd/arrow.png" for a folder "hd".
    const std::size_t slash = filename.find_last_of('/');
    const std::string directory = slash == std::string::npos ? std::string() : filename.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? filename : filename.substr(slash + 1);
    // With no search path set, names are looked up under the root itself.
    const std::vector<std::string> fallback{withTrailingSlash(absolutize(""))};
    const std::vector<std::string>& roots = searchPaths_.empty() ? fallback : searchPaths_;
    for (const std::string& root : roots) {
        for (const std::string& folder : resolutionFolders_) {
            std::string candidate = root + directory + folder + "/" + name;
            if (isRegularFile(candidate)) return candidate;
        }
        std::string candidate = root + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    // Absolute paths bypass both the search paths and the cache, so they are checked on disk at
    // each call.
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : std::string();
    // A cached hit is returned without looking at the disk again; that is why the writing and
    // removing methods purge the cache.
    if (auto it = fullPathCache_.find(filename); it != fullPathCache_.end()) return it->second;
    std::string full = findInSearchPaths(filename);
    // Only hits are cached: a missing file may be written later.
    if (!full.empty()) fullPathCache_.emplace(filename, full);
    return full;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty()) return false;
    if (isAbsolutePath(path)) return isDirectory(path);
    // Mirrors findInSearchPaths: with no search path set, the name is looked up under the default
    // root. Resolution folders play no part for directories.
    if (searchPaths_.empty()) return isDirectory(absolutize(path));
    for (const std::string& root : searchPaths_)
        if (isDirectory(root + path)) return true;
    return false;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    std::string content;
    if (full.empty()) {
        Log::warning("File not found: " + filename);
        return content;
    }
    if (!readWholeFile(full, content)) {
        Log::error("Could not read file: " + full);
        // (none)
        content.clear();
    }
    return content;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string content = getStringFromFile(filename);
    return std::vector<std::uint8_t>(content.begin(), content.end());
}

bool FileUtils::isInWritablePath(const std::string& fullPath) const {
    const std::string& writable = getWritablePath();
    // The writable path ends with a slash, so this prefix test on the text does not mistake
    // "/data/save2/x" for a file inside "/data/save/".
    return fullPath.compare(0, writable.size(), writable) == 0;
}

Variant FileUtils::readPropertyList(const std::string& filename, const char* caller) const {
    std::string full = fullPathForFilename(filename);
    // Saved files may be missing while their backup survives (a crash between two renames).
    if (full.empty() && isAbsolutePath(filename) && isInWritablePath(filename)) full = filename;
    if (full.empty()) {
        Log::warning(std::string(caller) + ": file not found: " + filename);
        return {};
    }
    // Files in the writable directory are read with their backup as a fallback; anything else is
    // read once, directly.
    if (isInWritablePath(full)) {
        BackedUpPlist saved = readPlistWithBackup(full);
        if (saved.status == PlistReadStatus::Missing)
            Log::warning(std::string(caller) + ": file not found: " + full);
        // A member of a local is not moved by a plain return, so the move is spelled out to spare
        // copying the whole tree.
        return std::move(saved.value);
    }
    std::string content;
    if (!readWholeFile(full, content)) {
        Log::error(std::string(caller) + ": could not read " + full);
        return {};
    }
    PlistResult result = PlistReader::parse(content);
    // A failed parse carries a null value, so callers recognise it by isNull alone.
    if (!result.ok) Log::error(std::string(caller) + ": damaged property list " + full + ": " + result.error);
    return std::move(result.value);
}

VariantMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    Variant root = readPropertyList(filename, "getValueMapFromFile");
    // Null means nothing was read, which is a different case from a root of the wrong type,
    // checked next.
    if (root.isNull()) return {};
    if (!WW_CHECK(root.isMap(), "%s: root is %s, not a dictionary", filename.c_str(),
                  variantTypeName(root.getType())))
        return {};
    return root.asValueMap();
}

VariantList FileUtils::getValueVectorFromFile(const std::string& filename) const {
    Variant root = readPropertyList(filename, "getValueVectorFromFile");
    if (root.isNull()) return {};
    if (!WW_CHECK(root.isList(), "%s: root is %s, not a list", filename.c_str(),
                  variantTypeName(root.getType())))
        return {};
    return root.asValueList();
}

bool FileUtils::writeStringToFile(const std::string& content, const std::string& path) {
    if (path.empty()) {
        WW_ASSERT_FAIL("writing to an empty path");
        return false;
    }
    const std::size_t slash = path.find_last_of('/');
    // A path without a slash goes to the working directory, and one like "/file" sits in the root,
    // so neither has a folder to create.
    if (slash != std::string::npos && slash > 0 && !createDirectory(path.substr(0, slash))) {
        Log::error("Could not create the folder of " + path);
        return false;
    }
    bool written = writeFileSafely(path, content);
    // The new file may now win a lookup that is cached with a file from a later search path, so
    // the cached paths cannot stay.
    purgeCachedEntries();
    return written;
}

bool FileUtils::writeToFile(const Variant& root, const std::string& path) {
    return writeStringToFile(PlistWriter::write(root), path);
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // The directory itself is tested, not the return value of create_directories, which is also
    // false when the directory was there before.
    if (isDirectory(path)) return true;
    Log::error("Could not create directory " + path + ": " + ec.message());
    return false;
}

bool FileUtils::removeFile(const std::string& path) {
    std::error_code ec;
    bool removed = fs::remove(path, ec);
    purgeCachedEntries();
    // Removing a file that does not exist returns false, since fs::remove then reports that it
    // removed nothing.
    return removed && !ec;
}

bool FileUtils::removeDirectory(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    purgeCachedEntries();
    // Unlike removeFile, a missing directory counts as success: remove_all sets no error for it.
    return !ec;
}

const std::string& FileUtils::getWritablePath() const {
    if (writablePath_.empty()) {
        std::string path = writablePathOverride_.empty() ? defaultWritablePath() : writablePathOverride_;
        std::error_code ec;
        // Normalising gives the path one spelling for the prefix test in isInWritablePath:
        // "/a/./b/../c" becomes "/a/c/". Once set it is not resolved again until setWritablePath
        // or resetForTests clears it, even if creating the folder failed.
        writablePath_ = withTrailingSlash(fs::absolute(path, ec).lexically_normal().string());
        fs::create_directories(writablePath_, ec);
        if (!isDirectory(writablePath_)) Log::error("Could not create the writable folder " + writablePath_);
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePathOverride_ = path;
    // Clearing the resolved path makes the next getWritablePath resolve and create the new one;
    // nothing touches the disk here.
    writablePath_.clear();
    purgeCachedEntries();
}

void FileUtils::resetForTests() {
    defaultRoot_.clear();
    searchPaths_.clear();
    resolutionFolders_.clear();
    writablePathOverride_.clear();
    writablePath_.clear();
    purgeCachedEntries();
}

}  // namespace engine
