#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ww {

// The files a loading screen still has to load, in two ordered sets of full paths: images, then
// sprite-sheet plists and skeleton atlases. Sets, so a file queued twice loads once; ordered by
// path, so the loading order does not depend on the order of queueing.
class PreloadQueue {
public:
    enum class Kind { Image, Frames, Ignored };

    // By the text after the last '.': "png", "jpg", "jpeg", "pvr" (either case) are images,
    // "plist" and "atlas" frame files; anything else (".pvr.ccz" too) is not loaded by itself.
    static Kind kindOf(const std::string& path);

    // Resolves the path through the search paths (an unresolved path is kept as given, so that
    // its failed load is reported) and files it by kind.
    void add(const std::string& path);
    // Every file of the folder in the directory index with the extension (all files when it is
    // empty), then the same for the first resolution folder of the search order found inside it.
    void addFilesFromFolder(const std::string& folder, const std::string& extension);

    // Takes a frame file out of the queue (it is loaded some other way); false when it was not there.
    bool removeFrameFile(const std::string& fullPath);

    std::optional<std::string> takeNextImage();
    std::optional<std::string> takeNextFrameFile();

    std::size_t getImageCount() const { return images_.size(); }
    std::size_t getFrameFileCount() const { return frameFiles_.size(); }
    bool empty() const { return images_.empty() && frameFiles_.empty(); }
    const std::set<std::string>& getImages() const { return images_; }
    const std::set<std::string>& getFrameFiles() const { return frameFiles_; }

    static std::string resolve(const std::string& path);

private:
    std::set<std::string> images_;
    std::set<std::string> frameFiles_;
};

}  // namespace ww
