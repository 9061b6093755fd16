#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "media/Texture2D.h"

namespace engine {

class Texture2D;

struct AtlasPage {
    std::string imageName;  // as written in the atlas
    std::string imagePath;  // resolved next to the atlas file
    Size size;
    std::string format = "RGBA8888";
    std::string minFilter = "Linear", magFilter = "Linear";
    bool repeatX = false, repeatY = false;
    RefPtr<Texture2D> texture;  // null until loaded
};

struct AtlasRegion {
    std::string name;
    int pageIndex = 0;
    bool rotated = false;                       // stored turned 90° clockwise in the page
    int x = 0, y = 0;                           // top-left corner in the page, pixels
    int width = 0, height = 0;                  // packed (trimmed) size, before rotation
    int originalWidth = 0, originalHeight = 0;  // size before trimming
    int offsetX = 0, offsetY = 0;               // trimmed rect's bottom-left inside the original
    int index = -1;
    // Texture coordinates of the packed rect (v = 0 at the top of the page).
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

// A texture atlas in the common text format: pages (image, size, format, filter, repeat), each
// followed by its regions (rotate, xy, size, orig, offset, index).
class Atlas : public Ref {
public:
    using ReadyCallback = std::function<void(Atlas*)>;

    // Parses the atlas and loads its page textures synchronously. Returns nullptr (after the
    // assertion line) when the file is missing or malformed. Autoreleased.
    static Atlas* create(const std::string& atlasPath);
    // Parses the atlas at once and loads its page textures asynchronously; `onReady` runs on the
    // main thread when every page is loaded (at once when there are no pages). The atlas is kept
    // alive until then. Returns nullptr (no callback) when the atlas cannot be read.
    static Atlas* createAsync(const std::string& atlasPath, ReadyCallback onReady);
    // Parses atlas text without loading textures (tools and tests).
    static Atlas* createFromText(const std::string& text, const std::string& directory = "",
                                 const std::string& sourceName = "<memory>");
    static RefPtr<Atlas> load(const std::string& atlasPath) { return RefPtr<Atlas>(create(atlasPath)); }
    static RefPtr<Atlas> load(const std::string& atlasPath, ReadyCallback onReady) {
        return RefPtr<Atlas>(createAsync(atlasPath, std::move(onReady)));
    }

    const AtlasRegion* findRegion(const std::string& name) const;
    const std::vector<AtlasPage>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }
    const std::string& getPath() const { return path_; }
    Texture2D* getTexture(int pageIndex) const;
    bool isReady() const { return pagesPending_ == 0; }

private:
    Atlas() = default;
    ~Atlas() override;
    bool parse(const std::string& text, const std::string& directory, const std::string& sourceName);
    void updateTextureCoordinates();
    void pageLoaded(int pageIndex, Texture2D* texture);

    std::string path_;
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    int pagesPending_ = 0;
};

}  // namespace engine
