#pragma once

#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace ww {

class Cost;
class MenuButton;
class MoneyNode;
class UnlockChapterDialog;

// The lock over a chapter page: its two prices and a button for each. An affordable price asks
// first (UnlockChapterDialog); an unaffordable one spends nothing and opens the shop's keys page
// (keys) or the currency screen (gems).
// Accepting pays only the chosen currency, together with the chapter's marker in one grouped save
// (a crash leaves both or neither); a chapter that is already open costs nothing. Once unlocked
// the buttons are off and the lock fades out over FADE_SECONDS and removes itself.
//
// Ownership: the question dialog is held until it has gone, so one is asked at a time.
class ChapterLock : public engine::Node,
                    public engine::LayoutMemberAssigner,
                    public engine::LayoutNodeLoadedListener {
public:
    static constexpr const char* LAYOUT = "Map/ChapterLock";
    static constexpr const char* LAYOUT_CLASS_NAME = "ChapterLock";
    static constexpr const char* COST_KEYS_MEMBER = "CostKeys";
    static constexpr const char* COST_GEMS_MEMBER = "CostGems";
    static constexpr const char* LOCKED_TITLE_MEMBER = "ChapterLockedTitle";
    static constexpr const char* BUY_TITLE_MEMBER = "BuyChapterTitle";
    static constexpr const char* OR_TITLE_MEMBER = "OrTitle";
    static constexpr const char* BUTTON_KEYS_MEMBER = "ButtonKeys";
    static constexpr const char* BUTTON_GEMS_MEMBER = "ButtonGems";
    static constexpr const char* KEYS = "Keys";
    static constexpr const char* GEMS = "Gems";
    static constexpr float FADE_SECONDS = 0.5f;

    struct Prices {
        float keys;
        float gems;
    };
    static Prices getPrices(int chapter);

    static ChapterLock* create();
    // Reads the layout at `size` (the page's content size); nullptr (reported) without one.
    static ChapterLock* createFromLayout(const engine::Size& size);

    void setChapterNumber(int chapter);
    int getChapterNumber() const { return chapter_; }
    const Cost* getKeysCost() const { return keysCost_.get(); }
    const Cost* getGemsCost() const { return gemsCost_.get(); }
    void updateCostLabels();

    // Too few keys push the shop, which opens on the keys packs' category.
    void unlockWithKeys();
    void unlockWithGems();
    void showConfirmationDialog(bool useKeys);
    // Pays with the chosen currency and opens the chapter; true when the chapter is open after it.
    bool buyChapter(bool useKeys);
    void unlockChapter();
    bool isUnlocking() const { return unlocking_; }
    UnlockChapterDialog* getDialog() const { return dialog_.get(); }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    int chapter_ = 0;
    engine::RefPtr<Cost> keysCost_;
    engine::RefPtr<Cost> gemsCost_;
    MoneyNode* costKeys_ = nullptr;  // children of the layout
    MoneyNode* costGems_ = nullptr;
    MenuButton* buttonKeys_ = nullptr;
    MenuButton* buttonGems_ = nullptr;
    engine::RefPtr<UnlockChapterDialog> dialog_;
    bool unlocking_ = false;
};

}  // namespace ww
