/*
 * Builds the end-of-battle screen from a layout, pays the rewards while filling it, and turns the
 * first accepted tap into the caller's action. During loading, onAssignLayoutMember stores the
 * nodes that later calls fill. setRewards then takes each reward through paidRewardOf, its chance
 * roll and an addReward method, and layoutNodes spreads what became visible. The delay begun in
 * init ends in enableTouch, and from then on tapped can remove the screen. Paying does not depend
 * on display: a reward without a node to show it is still credited.
 */
#include "screens/GameOverScene.h"

#include <cmath>

#include "actions/Actions.h"
#include "app/Localization.h"
#include "app/MoneyNode.h"
#include "app/NodeExtension.h"
#include "base/Log.h"
#include "bridges/AdvertisingService.h"
#include "input/EventDispatcher.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "media/Sprite.h"
#include "media/TextureCache.h"
#include "progression/InventoryItem.h"
#include "progression/Money.h"
#include "progression/Reward.h"
#include "progression/StatisticTracker.h"
#include "scene/Director.h"

namespace ww {

GameOverScene* GameOverScene::create() {
    return engine::makeAutoreleased<GameOverScene>();
}

// Both classes are registered before reading, since the reader makes nodes by their layout class
// name. A root of another class fails the cast and yields null, so callers must test the result.
GameOverScene* GameOverScene::readLayout(const char* layout) {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<GameOverScene>(LAYOUT_CLASS_NAME);
    library.registerClass<MoneyNode>(MoneyNode::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* screen = dynamic_cast<GameOverScene*>(reader.read(layout));
    WW_CHECK(screen, "\"%s\" gives no game-over screen", layout);
    return screen;
}

GameOverScene* GameOverScene::createAsVictory() {
    return readLayout(VICTORY_LAYOUT);
}

GameOverScene* GameOverScene::createAsDefeat() {
    return readLayout(DEFEAT_LAYOUT);
}

GameOverScene::GameOverScene() = default;

GameOverScene::~GameOverScene() {
    // The title picture is shown once per battle end: it is not kept in the cache.
    if (title_ && title_->getTexture())
        engine::TextureCache::getInstance().removeTexture(title_->getTexture());
}

bool GameOverScene::init() {
    setupTouchHandler();
    // The screen's own one-shot delay: it goes with the screen.
    runAction(engine::Sequence::create(engine::DelayTime::create(TOUCH_DELAY_SECONDS),
                                       engine::CallFunc::create([this] { enableTouch(); })));
    return true;
}

// The listener claims touches from the start, also while touchEnabled_ is still false, so early
// taps neither reach the battle below nor dismiss the screen.
void GameOverScene::setupTouchHandler() {
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [](engine::Touch*, engine::Event&) { return true; };
    touchListener_->onTouchEnded = [this](engine::Touch*, engine::Event&) { tapped(); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void GameOverScene::enableTouch() {
    if (showAdvertise_) {
        AdvertisingService& adverts = AdvertisingService::getInstance();
        adverts.showInterstitial();
        adverts.cacheInterstitial();  // for the next end
    }
    touchEnabled_ = true;
    if (hint_) {
        hint_->setVisible(true);
        hint_->runAction(engine::FadeTo::create(HINT_FADE_SECONDS, 255));
    }
}

void GameOverScene::tapped() {
    if (!touchEnabled_) return;
    // Cleared before anything else runs, so a second tap or a nested call during the removal or
    // the press action returns at once.
    touchEnabled_ = false;
    // Removal may free the screen and the press may pop its scene: both live until we return.
    engine::RefPtr<GameOverScene> keepAlive(this);
    engine::RefPtr<engine::Node> keepParent(getParent());
    engine::RefPtr<engine::EventListenerTouchOneByOne> keepListener(touchListener_);
    // Copied because the callback may replace the stored one while it runs.
    Function press = pressCallback_;
    removeFromParent();
    if (!WW_CHECK(press, "the game-over screen was tapped without a press action")) {
        engine::Director::getInstance().popScene();
        return;
    }
    press();
}

// Builds a new reward and leaves the given one as it was, so the factor is not applied twice if
// the same list is used again. 25 coins become ceil(37.5) = 38, and 10 become 15. Null comes back
// as an empty pointer, which setRewards skips.
engine::RefPtr<Reward> GameOverScene::paidRewardOf(Reward* reward) {
    if (!reward || reward->getKind() != Reward::MONEY || !reward->getMoney())
        return engine::RefPtr<Reward>(reward);
    Money* money = reward->getMoney();
    engine::RefPtr<Reward> paid(Reward::create(
        Money::create(money->getCurrencyName(), std::ceil(money->getAmount() * MONEY_REWARD_FACTOR))));
    paid->setChance(reward->getChance());
    return paid;
}

void GameOverScene::setRewards(const std::vector<engine::RefPtr<Reward>>& rewards) {
    for (const engine::RefPtr<Reward>& given : rewards) {
        engine::RefPtr<Reward> reward = paidRewardOf(given.get());
        // This call rolls the chance and pays on success, so it must run just once per reward; a
        // lost roll leaves nothing to show.
        if (!reward || !reward->makeRewardWithChance()) continue;
        switch (reward->getKind()) {
            case Reward::ITEM:
                addRewardItem(reward->getItem());
                break;
            case Reward::MONEY:
                if (reward->getMoney()) addRewardMoney(*reward->getMoney());
                break;
            default:
                WW_ASSERT_FAIL("a spawned item is no game-over reward (paid, not shown)");
                break;
        }
    }
    layoutNodes();
}

void GameOverScene::addRewardMoney(const Money& money) {
    addRewardMoney(money.getCurrencyName(), money.getAmount());
}

// The threshold is tested per amount, not on the sum: two amounts of 0.5 show nothing. With 38
// already shown, another 15 sets the display to 53. A currency the layout has no display for is
// passed over.
void GameOverScene::addRewardMoney(const std::string& currency, float amount) {
    if (amount < MIN_SHOWN_AMOUNT) return;
    const auto found = moneyNodes_.find(currency);
    if (found == moneyNodes_.end()) return;
    // Two rewards of one currency show their sum; the coin multiplier is credited, not shown.
    const float total = (shownAmounts_[currency] += amount);
    found->second->setAmount(total, true);
    found->second->setVisible(true);
}

void GameOverScene::addRewardItem(InventoryItem* item) {
    // The item is paid already: without its row or its picture it is only not shown.
    if (!item || !WW_CHECK(itemsNode_, "no \"%s\" for a won item", ITEMS_MEMBER)) return;
    engine::Sprite* icon =
        engine::Sprite::createWithSpriteFrameName(item->getIcon());  // reports a missing frame
    if (!icon) return;
    const float scale = iconScaleFor(icon->getContentSize());
    icon->setScale(scale);
    icon->setPosition({0, scale * itemsNode_->getContentSize().height * 0.5f});
    itemsNode_->addChild(icon);
}

// The tighter side decides: 270 x 180 gives 135 / 270 = 0.5, and the height's 0.75 is not smaller,
// so 0.5 stays. An icon of 100 x 80 keeps scale 1. Dividing only by sides over ICON_BOX also rules
// out a zero divisor.
float GameOverScene::iconScaleFor(const engine::Size& size) {
    float scale = 1;
    if (size.width > ICON_BOX) scale = ICON_BOX / size.width;
    if (size.height > ICON_BOX && ICON_BOX / size.height < scale) scale = ICON_BOX / size.height;
    return scale;
}

void GameOverScene::setStatistic(const StatisticTracker* statistics) {
    if (!statistics || !scoreLabel_ || !scoreNode_) return;
    scoreLabel_->setString(std::to_string(statistics->getEarnedScore()));
    scoreNode_->setVisible(true);
    scoreNode_->setOpacity(0);
    scoreNode_->runAction(engine::FadeTo::create(SCORE_FADE_SECONDS, 255));
}

// Hidden displays are left out, so currencies that were not won take no place in the row.
void GameOverScene::layoutNodes() {
    std::vector<engine::Node*> displays;
    for (const auto& [currency, node] : moneyNodes_)
        if (node->isVisible()) displays.push_back(node.get());
    NodeExtension::distributeHorizontallyInsideParent(displays, true, -1);
    if (itemsNode_) NodeExtension::distributeHorizontallyInsideParent(itemsNode_->getChildren(), true, -1);
}

MoneyNode* GameOverScene::getMoneyNode(const std::string& currency) const {
    const auto found = moneyNodes_.find(currency);
    return found == moneyNodes_.end() ? nullptr : found->second.get();
}

// Laying out again places whatever was added directly through addRewardItem or addRewardMoney,
// which do not lay out themselves. The advert is requested ahead of enableTouch, which shows it,
// so setShowAdvertise must come before the screen enters a scene.
void GameOverScene::onEnter() {
    Node::onEnter();
    layoutNodes();
    if (showAdvertise_) AdvertisingService::getInstance().cacheInterstitial();
}

// True means the name was handled, even when the node has the wrong type and was only reported.
// The fixed names are tested first, so none of them can serve as a currency.
bool GameOverScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == ITEMS_MEMBER) {
        itemsNode_ = node;
        return true;
    }
    if (name == TITLE_MEMBER) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        WW_CHECK(sprite, "game-over member \"%s\" is no sprite", TITLE_MEMBER);
        title_ = sprite;
        return true;
    }
    if (name == SCORE_NODE_MEMBER) {
        scoreNode_ = node;
        return true;
    }
    if (name == SCORE_LABEL_MEMBER) {
        scoreLabel_ = engine::Label::asLabel(node);
        WW_CHECK(scoreLabel_, "game-over member \"%s\" is no label", SCORE_LABEL_MEMBER);
        return true;
    }
    if (name == TITLE_TEXT_MEMBER || name == SCORE_TITLE_MEMBER || name == HINT_MEMBER) {
        engine::Label* label = engine::Label::asLabel(node);
        if (!WW_CHECK(label, "game-over member \"%s\" is no label", name.c_str())) return true;
        label->setString(
            Localization::getInstance()->getString(name == HINT_MEMBER ? HINT_TEXT_KEY : label->getString()));
        if (name == HINT_MEMBER) {
            hint_ = label;
            hint_->setVisible(false);
            hint_->setOpacity(0);
        }
        return true;
    }
    auto* display = dynamic_cast<MoneyNode*>(node);
    if (!display) return false;
    display->setCurrency(name);
    display->setVisible(false);
    moneyNodes_[name] = display;  // replaces (and releases) an earlier display of that currency
    return true;
}

// Acts only on the call for the screen itself. The checks report and go on; the methods that use
// these nodes test the pointers again.
void GameOverScene::onLayoutNodeLoaded(engine::Node* node) {
    if (node != this) return;
    WW_CHECK(itemsNode_, "a game-over layout needs its \"%s\"", ITEMS_MEMBER);
    WW_CHECK(title_, "a game-over layout needs its \"%s\" sprite", TITLE_MEMBER);
    WW_CHECK(scoreNode_, "a game-over layout needs its \"%s\"", SCORE_NODE_MEMBER);
    WW_CHECK(scoreLabel_, "a game-over layout needs its \"%s\" label", SCORE_LABEL_MEMBER);
    if (scoreNode_) scoreNode_->setVisible(false);
}

}  // namespace ww
