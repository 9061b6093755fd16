/*
 * Files paths into two sets by extension and hands them back one at a time, lowest path first.
 * Both ways of queueing end in add(), which resolves a path before storing it, so the sets hold
 * the resolved form. Taking an entry erases it, so the counts shrink while loading goes on.
 */
#include "app/PreloadQueue.h"

#include "app/Collections.h"
#include "app/FileUtilsExtension.h"
#include "platform/FileUtils.h"

namespace ww {

namespace {

std::optional<std::string> takeFirst(std::set<std::string>& set) {
    if (set.empty()) return std::nullopt;
    auto first = set.begin();
    // Copied before the erase, which destroys the string in the set.
    std::string path = *first;
    set.erase(first);
    return path;
}

}  // namespace

PreloadQueue::Kind PreloadQueue::kindOf(const std::string& path) {
    static const std::set<std::string> imageExtensions{"png", "jpg", "jpeg", "pvr",
                                                       "PNG", "JPG", "JPEG", "PVR"};
    const std::string extension = getFileExtension(path);
    if (imageExtensions.count(extension)) return Kind::Image;
    if (extension == "plist" || extension == "atlas") return Kind::Frames;
    return Kind::Ignored;
}

std::string PreloadQueue::resolve(const std::string& path) {
    std::string fullPath = engine::FileUtils::getInstance().fullPathForFilename(path);
    return fullPath.empty() ? path : fullPath;
}

void PreloadQueue::add(const std::string& path) {
    switch (kindOf(path)) {
        case Kind::Image:
            images_.insert(resolve(path));
            break;
        case Kind::Frames:
            frameFiles_.insert(resolve(path));
            break;
        case Kind::Ignored:
            break;
    }
}

void PreloadQueue::addFilesFromFolder(const std::string& folder, const std::string& extension) {
    // "a" becomes "a/", while "a/" and the empty folder stay as they are.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const engine::VariantMap& entries = FileUtilsExtension::getInstance().getDirectoryContents(prefix);
    for (const auto& [name, value] : entries) {
        if (value.isMap()) continue;
        // add() still filters by kind, so an empty extension does not queue files of an ignored
        // kind.
        if (extension.empty() || getFileExtension(name) == extension) add(prefix + name);
    }
    for (const std::string& resolution : engine::FileUtils::getInstance().getSearchResolutionsOrder()) {
        const engine::VariantMap::const_iterator sub = entries.find(resolution);
        if (sub != entries.end() && sub->second.isMap()) {
            // Only the first resolution folder found is followed; the break keeps the same files
            // of other resolutions out of the queue.
            addFilesFromFolder(prefix + resolution, extension);
            break;
        }
    }
}

bool PreloadQueue::removeFrameFile(const std::string& fullPath) {
    // Matches the stored string exactly, so pass a path that went through resolve().
    return frameFiles_.erase(fullPath) != 0;
}

std::optional<std::string> PreloadQueue::takeNextImage() {
    return takeFirst(images_);
}

std::optional<std::string> PreloadQueue::takeNextFrameFile() {
    return takeFirst(frameFiles_);
}

}  // namespace ww
