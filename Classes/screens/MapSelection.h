#pragma once

#include <functional>
#include <vector>

#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "media/Texture2D.h"
#include "screens/PageViewer.h"

namespace engine {
class Sprite;
}

namespace ww {

// The chapter pages (layout LAYOUT): each "Chapter" node becomes a page of the "PageViewer" in
// x order, titled "Chapter_<n>"; a locked chapter carries a ChapterLock. A tap on an unlocked
// centred page stores its index as LAST_SELECTED_CHAPTER_SETTING, switches the strip's touches off
// and calls back with the chapter number (index + 1); a locked page does nothing.
//
// Ownership: the pages belong to the viewer; the chapter picture's texture is held until
// releaseUsedTexture(). The selection is the viewer's delegate and clears itself from it when it goes.
class MapSelection : public engine::Node,
                     public engine::LayoutMemberAssigner,
                     public engine::LayoutNodeLoadedListener,
                     public PageViewerDelegate {
public:
    using Callback = std::function<void(int chapter)>;
    static constexpr const char* LAYOUT = "Map/MapSelection";
    static constexpr const char* LAYOUT_CLASS_NAME = "MapSelection";
    static constexpr const char* PAGE_VIEWER_MEMBER = "PageViewer";
    static constexpr const char* CHAPTER_MEMBER = "Chapter";
    static constexpr const char* CHAPTER_MAP_MEMBER = "ChapterMap";
    static constexpr const char* LAST_SELECTED_CHAPTER_SETTING = "LastSelectedChapter";
    static constexpr const char* CHAPTER_TITLE_KEY_PREFIX = "Chapter_";
    static constexpr int TITLE_TAG = 121;
    static constexpr int RAISED_CHILD_TAG = 15;
    static constexpr float PAGES_MARGIN = 50;
    static constexpr float MIN_PAGE_SCALE = 0.95f;
    static constexpr float SCALE_DISTANCE = 5000;

    static MapSelection* create();
    // Registers its classes and reads the layout; nullptr (reported) when it gives no selection.
    static MapSelection* createFromLayout();
    ~MapSelection() override;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    PageViewer* getPageViewer() const { return pageViewer_; }
    const std::vector<engine::Node*>& getChapters() const { return chapters_; }
    // Drops the chapter picture from the texture cache (the map is open).
    void releaseUsedTexture();
    engine::Texture2D* getUsedTexture() const { return usedTexture_.get(); }
    void addLockToChapter(engine::Node* page, int chapter);

    void pageViewerOnSelectedPage(PageViewer* viewer, unsigned index) override;
    void pageViewerUpdateTransform(float distance, engine::Node* page) override;

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    Callback callback_;
    PageViewer* pageViewer_ = nullptr;  // in the layout
    std::vector<engine::Node*> chapters_;
    std::vector<engine::RefPtr<engine::Node>> heldChapters_;  // while they move from the layout to the viewer
    engine::Sprite* chapterMap_ = nullptr;
    engine::RefPtr<engine::Texture2D> usedTexture_;
};

}  // namespace ww
