/*
 * Runs the shop screen: tabs choose a category, a scrolling row shows its items as cells, and a
 * pad describes the tapped cell and offers to buy it. Once the layout has assigned its nodes,
 * onLayoutNodeLoaded connects the pad and opens the first category. From there selectCategory
 * rebuilds the row out of pooled cells, onItemSelected fills the pad, and checkForBuy leads
 * through a confirmation to completePurchase. Item lists are shared by all shop screens in the
 * process, while the cells, the pool and the selection belong to one screen.
 */
#include "screens/ShopScene.h"

#include <algorithm>

#include "actions/IntervalActions.h"
#include "app/AudioHandler.h"
#include "app/DescriptionPad.h"
#include "app/GameEvent.h"
#include "app/Localization.h"
#include "app/MenuButton.h"
#include "app/MoneyNode.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "bridges/AnalyticsService.h"
#include "bridges/CurrencyScreen.h"
#include "entity/ScreenTrackerComponent.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "media/ScrollView.h"
#include "media/Sprite.h"
#include "progression/Cost.h"
#include "progression/InventoryActions.h"
#include "progression/InventoryItem.h"
#include "progression/InventoryLoader.h"
#include "progression/Money.h"
#include "progression/MoneyConverter.h"
#include "progression/Profile.h"
#include "render/ShaderRegistry.h"
#include "scene/Director.h"
#include "screens/SellBuyConfirmationDialog.h"
#include "screens/ShopItem.h"

namespace ww {

namespace {

struct Folder {
    const char* category;
    const char* folder;
};

// The first column must match the category part of a tab's member name. The miscellaneous category
// is absent because it is put together from the fixed lists below.
constexpr Folder CATEGORY_FOLDERS[] = {
    {"Armor", "Equip/Armor"},          {"Rings", "Equip/Ring"}, {"Amulets", "Equip/Amulet"},
    {"Crossbows", "Weapons/Crossbow"}, {"Axes", "Weapons/Axe"}, {"Staves", "Weapons/Staff"},
};

// These are sorted by price when loaded, so the order here only decides between potions of equal
// price.
constexpr const char* MISC_POTIONS[] = {"Potions/Health/large", "Potions/Damage/large",
                                        "Potions/AttackSpeed/large", "Potions/SpellRecharging/large",
                                        "Potions/BarrierArmor/large"};
constexpr const char* MISC_PACKS[] = {"Custom Items/KeysPack_1", "Custom Items/KeysPack_2",
                                      "Custom Items/KeysPack_3"};

const engine::Color3B SELECTED_CAPTION(86, 3, 25);

// Built on first use and kept for the process: every shop screen shows the same lists.
std::unordered_map<std::string, ShopScene::Items>& categories() {
    static std::unordered_map<std::string, ShopScene::Items> built;
    return built;
}

std::string text(const std::string& key) {
    return Localization::getInstance()->getString(key);
}

// Prices may be in different currencies, so they are converted to coins to be comparable. An item
// without a cost counts as 0 and therefore sorts to the front.
float priceInCoins(InventoryItem* item) {
    Cost* cost = item->getCost();
    if (!cost) return 0;
    return MoneyConverter::getDefault().getAmountInCurrency(*cost->getMoney(), Profile::CURRENCY_COINS);
}

// A path that yields no item is skipped, which makes the row shorter but leaves the rest in order.
void appendFiles(ShopScene::Items& items, const char* const* begin, const char* const* end) {
    for (const char* const* path = begin; path != end; ++path)
        if (InventoryItem* item = InventoryLoader::getInstance().createInventoryItem(std::string(*path)))
            items.emplace_back(item);
}

// The whole subtree is walked, because a tab's pictures may lie at any depth. Nodes that are not
// sprites are passed through unchanged. The node must not be null.
void setShaderRecursively(engine::Node* node, const char* shader) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setShaderName(shader);
    for (engine::Node* child : node->getChildren()) setShaderRecursively(child, shader);
}

}  // namespace

// Gives a bare screen without nodes; createFromLayout gives a filled one.
ShopScene* ShopScene::create() {
    return engine::makeAutoreleased<ShopScene>();
}

bool ShopScene::init() {
    addComponent(ScreenTrackerComponent::create(SCREEN_NAME));
    NodeExtension::setupPopSceneEscapePressHandler(this);
    return true;
}

ShopScene* ShopScene::createFromLayout() {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<ShopScene>(LAYOUT_CLASS_NAME);
    library.registerClass<ShopItem>(ShopItem::LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    library.registerClass<DescriptionPad>(DescriptionPad::LAYOUT_CLASS_NAME);
    library.registerClass<MoneyNode>(MoneyNode::LAYOUT_CLASS_NAME);
    // The sheets the item icons come from (weapons show their projectile's picture).
    NodeExtension::loadSpriteSheetsOnce({"Images/InventoryItems.plist", "Images/InventoryItems2.plist",
                                         "Images/InventoryItems3.plist", "Images/Potions.plist",
                                         "Images/MoneyPacks.plist", "Images/Combat.plist"});
    engine::LayoutReader reader;
    auto* shop = dynamic_cast<ShopScene*>(reader.read(LAYOUT));
    WW_CHECK(shop, "\"%s\" gives no shop", LAYOUT);
    return shop;
}

engine::Scene* ShopScene::createScene() {
    return NodeExtension::wrapInScene(createFromLayout());
}

// Builds a category's list on first request and returns the stored one afterwards. The reference
// stays valid while other categories are added, as unordered_map does not move its elements, but
// resetCategoriesForTests ends it. An unknown name gives an empty list, which is stored as well.
const ShopScene::Items& ShopScene::initCategory(const std::string& name) {
    auto found = categories().find(name);
    if (found != categories().end()) return found->second;
    Items items;
    if (name == CATEGORY_MISC) {
        appendFiles(items, std::begin(MISC_POTIONS), std::end(MISC_POTIONS));
        // The packs keep their numbered order after the potions, whatever they cost.
        sortItemsByCost(items);
        appendFiles(items, std::begin(MISC_PACKS), std::end(MISC_PACKS));
    } else {
        for (const Folder& entry : CATEGORY_FOLDERS)
            if (name == entry.category)
                items = InventoryLoader::getInstance().createItemsFromFolder(entry.folder);
        // Items without a cost are reported by file and then dropped, because the row shows a
        // price on each cell and buying needs one.
        for (const auto& item : items)
            WW_CHECK(item->getCost(), "shop item %s has no \"Cost\"", item->getFilePath().c_str());
        std::erase_if(items, [](const engine::RefPtr<InventoryItem>& item) { return !item->getCost(); });
        sortItemsByCost(items);
    }
    return categories().emplace(name, std::move(items)).first->second;
}

// The sort is stable, so items of equal price keep the order in which they were loaded.
void ShopScene::sortItemsByCost(Items& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const engine::RefPtr<InventoryItem>& a, const engine::RefPtr<InventoryItem>& b) {
                         return priceInCoins(a.get()) < priceInCoins(b.get());
                     });
}

// References returned by initCategory become invalid here. Cells hold their items themselves and
// keep them.
void ShopScene::resetCategoriesForTests() {
    categories().clear();
}

engine::Node* ShopScene::getTab(const std::string& category) const {
    auto found = tabs_.find(category);
    return found == tabs_.end() ? nullptr : found->second;
}

// The row itself is the only record of which cells are shown. Sorting by x gives them from left to
// right, whatever the order of the container's children. Without a scroll view the result is
// empty.
std::vector<ShopItem*> ShopScene::getShownCells() const {
    std::vector<ShopItem*> cells;
    if (!scrollView_) return cells;
    for (engine::Node* child : scrollView_->getContainer()->getChildren())
        if (auto* cell = dynamic_cast<ShopItem*>(child)) cells.push_back(cell);
    std::sort(cells.begin(), cells.end(),
              [](const ShopItem* a, const ShopItem* b) { return a->getPositionX() < b->getPositionX(); });
    return cells;
}

// The chosen tab is drawn in colour and the others in grey. A caption is not inside its tab but
// beside it, so it is looked up by tag through the tab's parent; a tab without one only changes
// its shader.
void ShopScene::showTabs() {
    for (const auto& [name, tab] : tabs_) {
        const bool chosen = name == category_;
        setShaderRecursively(
            tab, chosen ? engine::ShaderRegistry::POSITION_TEXTURE_COLOR : engine::ShaderRegistry::GRAYSCALE);
        engine::Node* caption = tab->getParent() ? tab->getParent()->getChildByTag(TAB_CAPTION_TAG) : nullptr;
        if (!caption) continue;
        // A quick change of tabs may find the last tint still running, and it would compete with
        // the new one.
        caption->stopAllActions();
        caption->runAction(
            engine::TintTo::create(TAB_SECONDS, chosen ? SELECTED_CAPTION : engine::Color3B::BLACK));
    }
}

// getShownCells returns its own list, so removing cells from the container does not disturb the
// loop.
void ShopScene::poolShownCells() {
    for (ShopItem* cell : getShownCells()) {
        // The pool takes its reference before the cell leaves the row, because the row's reference
        // may be the last one.
        pool_.emplace_back(cell);
        cell->removeFromParent();
    }
}

// The tap callback is set only on creation; a pooled cell keeps it, as setItem does not touch it.
// Returns null when the layout gives no cell.
ShopItem* ShopScene::createOrReuseShopItem() {
    if (pool_.empty()) {
        ShopItem* cell = ShopItem::createFromLayout();
        if (cell) cell->setCallback([this](ShopItem* tapped) { onItemSelected(tapped); });
        return cell;
    }
    ShopItem* cell = pool_.back().get();
    // Handed out like a new cell: alive until the frame ends unless the caller keeps it.
    cell->retain();
    cell->autorelease();
    pool_.pop_back();
    // A pooled cell may still carry the flag and colours of an earlier selection.
    cell->setSelected(false);
    return cell;
}

// Choosing the current category again is not skipped: the row is rebuilt and scrolls back to its
// start. Without a scroll view the category and the tabs still change.
void ShopScene::selectCategory(const std::string& name) {
    // This comes first, while the selected cell is still in the row, so that neither the selection
    // nor the pad refers to an item that is no longer shown.
    deselectItem();
    const Items& items = initCategory(name);
    category_ = name;
    showTabs();
    if (!scrollView_) return;
    poolShownCells();

    // One cell is needed to learn the width, since the container must be sized before the row is
    // filled. It goes into the pool straight away and serves as the first cell below, so nothing
    // is wasted. For an empty category it just waits there.
    ShopItem* probe = createOrReuseShopItem();
    if (!probe) return;
    const float width = probe->getBoundingBox().size.width;
    pool_.emplace_back(probe);
    const engine::Size view = scrollView_->getViewSize();
    scrollView_->setContainerSize({items.size() * width + 2 * ROW_MARGIN, view.height});

    // Each position is half a cell in from the cell's left edge. With a width of 100 and three
    // items, x is 50, 150 and 250 plus ROW_MARGIN, and the container is 300 plus two margins wide,
    // which leaves one margin at either end.
    float x = width * 0.5f + ROW_MARGIN;
    for (const auto& item : items) {
        ShopItem* cell = createOrReuseShopItem();
        // The row ends at the first cell that cannot be made; those already placed remain.
        if (!cell) break;
        cell->setItem(item.get());
        cell->setPosition({x, view.height * 0.5f});
        scrollView_->addChild(cell);
        x += width;
    }
    // The offset left from the previous category might lie beyond the end of a shorter row.
    scrollView_->setContentOffset({0, 0}, false);
}

// With nothing selected, this only clears the pad.
void ShopScene::deselectItem() {
    if (selected_) selected_->setSelected(false);
    selected_ = nullptr;
    if (pad_) pad_->clear();
}

void ShopScene::onItemSelected(ShopItem* cell) {
    // The old selection goes before the new one is written, as it also clears the pad. A null or
    // empty cell therefore ends with nothing selected.
    deselectItem();
    if (!cell || !cell->getItem() || !pad_) return;
    InventoryItem* item = cell->getItem();
    const Localization* texts = Localization::getInstance();
    const std::string& name = item->getName();
    pad_->setBody(texts->getString(name, "Name"), texts->getString(name, "Description"));
    // Not every item has an effects text, so its key, such as "name/Effects", is checked first and
    // an empty message replaces a missing one.
    pad_->setSubMessage(texts->hasLocalization(name + "/Effects") ? texts->getString(name, "Effects") : "");
    pad_->setCost(item->getCost());
    cell->setSelected(true);
    selected_ = cell;
    pad_->setActionEnabled(true);
    pad_->setTitleColor(item->getTitleColor());
}

// Does nothing without a selection. A player who cannot afford the item gets the currency screen
// instead of the question, and has to press Buy again afterwards.
void ShopScene::checkForBuy() {
    if (!selected_ || !selected_->getItem()) return;
    // This reference is copied into the accept callback, so the item lives as long as the question
    // does, even if its cell is given another one.
    engine::RefPtr<InventoryItem> item(selected_->getItem());
    Cost* cost = item->getCost();
    if (!WW_CHECK(cost, "shop item %s has no price", item->getName().c_str())) return;
    if (!cost->hasEnoughMoney()) {
        CurrencyScreen::open();
        return;
    }
    SellBuyConfirmationDialog* dialog = SellBuyConfirmationDialog::createFromLayout();
    if (!dialog) return;
    dialog->setInventoryItem(item.get(), true);
    dialog->setDeclineButtonTitle(text("Cancel"));
    dialog->setAcceptButtonTitle(text("Buy"));
    // The item bought is the one asked about, whatever is selected when the answer comes.
    dialog->setAcceptedCallback([this, item](ConfirmationDialog*) { completePurchase(item.get()); });
    dialog->show();
}

// Returns true only when the purchase went through. The sound, the event and the analytics entry
// all come after buy() succeeds, so a failed purchase leaves no trace of them.
bool ShopScene::completePurchase(InventoryItem* item) {
    if (!item) return false;
    InventoryActions actions(*Profile::getInstance(), "", nullptr);
    // The balance was checked before the question was shown and may have changed by the time of
    // the answer, so failing to pay is handled here as well.
    actions.setCannotPay([] { CurrencyScreen::open(); });
    engine::RefPtr<InventoryItem> bought;
    if (!actions.buy(item, &bought)) return false;
    AudioHandler::getInstance()->playEffect(BUY_SOUND);
    // Listeners receive the item that buy() handed back, while the analytics entry below uses the
    // shop item's name and price.
    postEvent(GameEvents::BOUGHT_ITEM, bought.get());
    const Cost* cost = item->getCost();
    // The cast to a whole number cuts off any fraction of the price.
    AnalyticsService::getInstance().sendEvent(ANALYTICS_CATEGORY, ANALYTICS_ACTION, item->getName(),
                                              cost ? static_cast<long>(cost->getAmount()) : 0);
    return true;
}

// Pops only while this shop's scene is the running one, so a second press after leaving cannot pop
// the scene beneath. The first test keeps a shop outside any scene from matching when no scene
// runs.
void ShopScene::back() {
    engine::Director& director = engine::Director::getInstance();
    if (getScene() && getScene() == director.getRunningScene()) director.popScene();
}

// Returns true for every name the shop knows, even if the node has the wrong type; that case is
// reported and its member stays null. False marks a name that is not the shop's.
bool ShopScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == SCROLL_VIEW_MEMBER) {
        scrollView_ = dynamic_cast<engine::ScrollView*>(node);
        WW_CHECK(scrollView_, "\"%s\" of the shop must be a scroll view", SCROLL_VIEW_MEMBER);
        if (scrollView_) scrollView_->setDirection(engine::ScrollView::Direction::Horizontal);
    } else if (name == BACK_MEMBER) {
        backButton_ = dynamic_cast<MenuButton*>(node);
        if (!WW_CHECK(backButton_, "\"%s\" of the shop must be a menu button", BACK_MEMBER)) return true;
        backButton_->setTitle(text("Back"));
        backButton_->setCallback([this] { back(); });
    } else if (name == PAD_MEMBER) {
        pad_ = dynamic_cast<DescriptionPad*>(node);
        if (!WW_CHECK(pad_, "\"%s\" of the shop must be a description pad", PAD_MEMBER)) return true;
    } else if (name == TABS_HOLDER_MEMBER) {
        tabsHolder_ = node;
    } else if (name == Profile::CURRENCY_COINS || name == Profile::CURRENCY_GEMS ||
               name == Profile::CURRENCY_KEYS) {
        // The balances follow the profile themselves.
    } else if (name == TITLE_MEMBER) {
        if (engine::Label* title = engine::Label::asLabel(node)) title->setString(text(TITLE_TEXT_KEY));
    } else {
        // Tab names are TAB_PREFIX, a slash and the category, so the part after the slash, such as
        // "Armor", becomes the category. A name without a slash, with another prefix or with
        // nothing after the slash is refused.
        const std::size_t slash = name.find('/');
        if (slash == std::string::npos || name.substr(0, slash) != TAB_PREFIX || slash + 1 == name.size())
            return false;
        const std::string category = name.substr(slash + 1);
        tabs_[category] = node;
        // A tab may be a menu button or a plain node, and both lead to the same call. The category
        // is captured by value because the callback outlives this function.
        if (auto* button = dynamic_cast<MenuButton*>(node))
            button->setCallback([this, category] { selectCategory(category); });
        else
            NodeExtension::setupButtonTouchHandlerWithCallback(
                node, [this, category] { selectCategory(category); });
    }
    return true;
}

// Only the shop's own node matters here. The pad, the tabs and the scroll view must already be
// assigned, since the first category uses all of them.
void ShopScene::onLayoutNodeLoaded(engine::Node* node) {
    if (node != this) return;
    WW_CHECK(scrollView_, "the shop needs \"%s\"", SCROLL_VIEW_MEMBER);
    WW_CHECK(pad_, "the shop needs \"%s\"", PAD_MEMBER);
    if (pad_) {
        pad_->setActionTitle(text("Buy"));
        pad_->setActionCallback([this] { checkForBuy(); });
        pad_->clear();
    }
    const float screenWidth = engine::Director::getInstance().getVisibleSize().width;
    // The tabs only ever grow. On a screen 1.1 times DESIGN_WIDTH wide the scale is 1.1, or
    // TABS_MAX_SCALE if that is smaller; narrower screens keep the layout's scale.
    if (tabsHolder_ && screenWidth > DESIGN_WIDTH)
        tabsHolder_->setScale(std::min(TABS_MAX_SCALE, screenWidth / DESIGN_WIDTH));
    // Captions are reached through the tab's parent, so they are set now that the tree is complete
    // and not while tabs are being assigned.
    for (const auto& [category, tab] : tabs_) {
        engine::Node* caption = tab->getParent() ? tab->getParent()->getChildByTag(TAB_CAPTION_TAG) : nullptr;
        if (engine::Label* label = engine::Label::asLabel(caption))
            label->setString(text(TAB_TEXT_PREFIX + category));
    }
    // This stays last, because it clears the pad, colours the tabs and fills the row.
    selectCategory(CATEGORY_MISC);
}

}  // namespace ww
