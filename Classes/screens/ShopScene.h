#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class Scene;
class ScrollView;
}  // namespace engine

namespace ww {

class DescriptionPad;
class InventoryItem;
class MenuButton;
class ShopItem;

// The shop (layout LAYOUT): a tab per category ("Tab/<category>"), a horizontal row of cells
// ("ScrollView") ordered by price, a pad describing the selected item with "Buy", and "Back".
//
// Categories are built from the item files the first time they are opened and kept for the rest
// of the process, shared by every shop screen. Cells are pooled per screen and reused across
// categories. A purchase is the economy's buy move (one grouped save); a price the player cannot
// pay opens the currency screen instead.
//
// Re-entrancy: selectCategory and onItemSelected run from touch callbacks of tabs and cells; they
// pool cells but never destroy one (the pool holds them). back() may run from the Back button.
class ShopScene : public engine::Node,
                  public engine::LayoutMemberAssigner,
                  public engine::LayoutNodeLoadedListener {
public:
    using Items = std::vector<engine::RefPtr<InventoryItem>>;

    static constexpr const char* LAYOUT_CLASS_NAME = "ShopScene";
    static constexpr const char* LAYOUT = "Shop/ShopScene";
    static constexpr const char* SCREEN_NAME = "GameShop";
    static constexpr const char* CATEGORY_MISC = "Misc";
    static constexpr const char* SCROLL_VIEW_MEMBER = "ScrollView";
    static constexpr const char* BACK_MEMBER = "BackButton";
    static constexpr const char* PAD_MEMBER = "DescriptionPad";
    static constexpr const char* TABS_HOLDER_MEMBER = "TabsHolder";
    static constexpr const char* TITLE_MEMBER = "Title";
    static constexpr const char* TITLE_TEXT_KEY = "ShopTitle";
    static constexpr const char* TAB_TEXT_PREFIX = "ShopTab/";
    static constexpr const char* TAB_PREFIX = "Tab";
    static constexpr int TAB_CAPTION_TAG = 3;
    static constexpr float TAB_SECONDS = 0.15f;
    static constexpr float ROW_MARGIN = 15;
    static constexpr float TABS_MAX_SCALE = 1.3f;
    static constexpr float DESIGN_WIDTH = 1024;
    static constexpr const char* BUY_SOUND = "spend_money.mp3";
    static constexpr const char* ANALYTICS_CATEGORY = "Shop";
    static constexpr const char* ANALYTICS_ACTION = "Buy";

    // Registers the layout classes, reads the layout and wraps it in a scene; Back/Escape pops it.
    // nullptr (reported) when the layout gives no shop.
    static engine::Scene* createScene();
    static ShopScene* createFromLayout();
    static ShopScene* create();
    bool init() override;

    // The category's items, built on first use (unknown categories have none).
    static const Items& initCategory(const std::string& name);
    // Ascending by price in coins (the default converter: a gem counts 1000 coins); stable.
    static void sortItemsByCost(Items& items);
    // Forgets every built category, so that the next visit reads the item files again.
    static void resetCategoriesForTests();

    void selectCategory(const std::string& name);
    void onItemSelected(ShopItem* cell);
    void deselectItem();
    // The pad's action: the confirmation when the price can be paid, else the currency screen.
    void checkForBuy();
    // Buys a fresh copy of `item`; false when nothing was bought.
    bool completePurchase(InventoryItem* item);
    ShopItem* createOrReuseShopItem();
    void back();

    const std::string& getCategory() const { return category_; }
    ShopItem* getSelectedItem() const { return selected_; }
    // The cells in the row, left to right.
    std::vector<ShopItem*> getShownCells() const;
    std::size_t getPoolSize() const { return pool_.size(); }
    engine::ScrollView* getScrollView() const { return scrollView_; }
    DescriptionPad* getDescriptionPad() const { return pad_; }
    engine::Node* getTab(const std::string& category) const;
    engine::Node* getTabsHolder() const { return tabsHolder_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void showTabs();
    void poolShownCells();

    std::string category_;
    engine::ScrollView* scrollView_ = nullptr;  // all in this node's subtree
    DescriptionPad* pad_ = nullptr;
    MenuButton* backButton_ = nullptr;
    engine::Node* tabsHolder_ = nullptr;
    std::unordered_map<std::string, engine::Node*> tabs_;
    ShopItem* selected_ = nullptr;  // a cell of the row
    std::vector<engine::RefPtr<ShopItem>> pool_;
};

}  // namespace ww
