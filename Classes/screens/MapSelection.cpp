/*
 * Turns the chapter nodes of a layout into a strip of pages and reports which unlocked chapter the
 * player picks. While the layout is read, the nodes are only collected; once it has loaded they
 * are sorted, titled, locked where needed and handed to the page viewer, which then opens at the
 * last picked page. Page indices start at 0 and chapter numbers at 1, and the sorted order ties
 * the two together. From then on the viewer drives this class through its delegate calls.
 */
#include "screens/MapSelection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "media/TextureCache.h"
#include "progression/Profile.h"
#include "screens/ChapterLock.h"

namespace ww {

MapSelection* MapSelection::create() {
    return engine::makeAutoreleased<MapSelection>();
}

MapSelection* MapSelection::createFromLayout() {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<MapSelection>(LAYOUT_CLASS_NAME);
    library.registerClass<PageViewer>(PageViewer::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* selection = dynamic_cast<MapSelection*>(reader.read(LAYOUT));
    WW_CHECK(selection, "\"%s\" gives no chapter selection", LAYOUT);
    return selection;
}

// The viewer may have been given another delegate since, and that one must stay.
MapSelection::~MapSelection() {
    if (pageViewer_ && pageViewer_->getDelegate() == this) pageViewer_->setDelegate(nullptr);
}

// The cache entry goes while usedTexture_ still keeps the pointer valid. A second call finds
// nothing held and does nothing.
void MapSelection::releaseUsedTexture() {
    if (!usedTexture_) return;
    engine::TextureCache::getInstance().removeTexture(usedTexture_.get());
    usedTexture_ = nullptr;
}

// Stacks the lock at order 1 and the tagged child at order 2, so that child stays visible above
// the lock. The lock takes the page's size and sits at its origin, so it covers the page.
void MapSelection::addLockToChapter(engine::Node* page, int chapter) {
    if (ChapterLock* lock = ChapterLock::createFromLayout(page->getContentSize())) {
        lock->setChapterNumber(chapter);
        lock->setAnchorPoint({0, 0});
        lock->setPosition({0, 0});
        page->addChild(lock, 1);
    }
    engine::Node* raised = page->getChildByTag(RAISED_CHILD_TAG);
    if (WW_CHECK(raised, "chapter page %d has no child tagged %d", chapter, RAISED_CHILD_TAG))
        page->reorderChild(raised, 2);
}

// Index 2 is chapter 3, and the setting keeps the 2. The callback comes last and so finds the
// choice stored and the touches off; nothing in this class switches them on again.
void MapSelection::pageViewerOnSelectedPage(PageViewer* viewer, unsigned index) {
    const int chapter = static_cast<int>(index) + 1;
    if (!Profile::getInstance()->isChapterUnlocked(chapter)) return;
    Profile::getInstance()->setUserSetting(LAST_SELECTED_CHAPTER_SETTING,
                                           engine::Variant(static_cast<int>(index)));
    viewer->setUserInteractionEnabled(false);
    if (callback_) callback_(chapter);
}

// A page shrinks evenly with its distance to either side: 100 gives 0.98, and from 250 on it stays
// at 0.95.
void MapSelection::pageViewerUpdateTransform(float distance, engine::Node* page) {
    page->setScale(std::max(MIN_PAGE_SCALE, 1 - std::fabs(distance) / SCALE_DISTANCE));
}

bool MapSelection::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == PAGE_VIEWER_MEMBER) {
        pageViewer_ = dynamic_cast<PageViewer*>(node);
        return true;
    }
    if (name == CHAPTER_MEMBER) {
        // Pages arrive in layout order, which says nothing about their chapter numbers yet.
        chapters_.push_back(node);
        return true;
    }
    if (name == CHAPTER_MAP_MEMBER) {
        chapterMap_ = dynamic_cast<engine::Sprite*>(node);
        if (chapterMap_) usedTexture_ = chapterMap_->getTexture();
        return true;
    }
    return false;
}

// Fits the chapter picture to its parent's width, then builds the strip. A picture of 500 in a
// parent of 1000 is scaled by 2; a width of 0 is left out, as it cannot be divided by.
void MapSelection::onLayoutNodeLoaded(engine::Node*) {
    if (chapterMap_ && chapterMap_->getParent()) {
        const float width = chapterMap_->getContentSize().width;
        if (width > 0) chapterMap_->setScale(chapterMap_->getParent()->getContentSize().width / width);
    }
    if (!WW_CHECK(pageViewer_, "\"%s\" has no \"%s\"", LAYOUT, PAGE_VIEWER_MEMBER)) return;
    // Must come before the loop: the position in this order becomes the chapter number for title
    // and lock, and the page index in the viewer.
    NodeExtension::sortByXPosition(chapters_);
    Localization* texts = Localization::getInstance();
    for (std::size_t i = 0; i < chapters_.size(); ++i) {
        engine::Node* page = chapters_[i];
        const int chapter = static_cast<int>(i) + 1;
        if (auto* title =
                dynamic_cast<engine::Label*>(NodeExtension::getChildByTagRecursively(page, TITLE_TAG)))
            title->setString(texts->getString(CHAPTER_TITLE_KEY_PREFIX + std::to_string(chapter)));
        // Leaving the parent may drop the last reference to the page, so one is held here until
        // the viewer has been given it.
        heldChapters_.emplace_back(page);
        page->removeFromParentAndCleanup(false);
        if (!Profile::getInstance()->isChapterUnlocked(chapter)) addLockToChapter(page, chapter);
    }
    pageViewer_->setPagesMargin(PAGES_MARGIN);
    pageViewer_->setPages(chapters_);
    pageViewer_->updatePages(false);
    heldChapters_.clear();
    pageViewer_->setDelegate(this);
    // With no pages the upper bound below would be -1, and std::clamp is undefined when its bounds
    // are crossed.
    if (chapters_.empty()) return;
    // A stored page outside the strip (fewer chapters now, a damaged value) clamps to it.
    const int stored =
        Profile::getInstance()->getUserSetting(LAST_SELECTED_CHAPTER_SETTING, engine::Variant(0)).asInt();
    // With three chapters, a stored 7 opens page 2 and a stored -1 opens page 0.
    const int last = static_cast<int>(chapters_.size()) - 1;
    pageViewer_->moveToPageWithoutAnimation(static_cast<unsigned>(std::clamp(stored, 0, last)));
}

}  // namespace ww
