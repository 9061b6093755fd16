/*
 * Offers a dialog of chests at intervals and gives the player the reward of the one picked.
 * requestShow loads the sprite sheet asynchronously; its callback builds the dialog from the
 * layout and shows it. Reading the layout collects the chests and their touch handlers, then sorts
 * them. The first pick opens all chests, each with its own weighted draw, but only the chosen one
 * pays out; a later touch closes the dialog. The pending request, the shown dialog and the reward
 * table are static, shared by all calls.
 */
#include "progression/TreasuresDialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/IntervalActions.h"
#include "app/AudioHandler.h"
#include "app/Localization.h"
#include "app/NodeExtension.h"
#include "app/Random.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "layout/LayoutAnimationManager.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"
#include "media/SpriteFrameCache.h"
#include "media/TextureCache.h"
#include "platform/UserDefault.h"
#include "progression/EnergyHandler.h"
#include "progression/InventoryItem.h"
#include "progression/InventoryLoader.h"
#include "progression/Money.h"
#include "progression/Profile.h"
#include "scene/Director.h"

namespace ww {

namespace {

// One row of the draw: with a currency it gives money, without one the item at itemPath. The
// weight is a share of the total, not a percentage, so 60 of 279 is about 21.5 percent.
struct TableEntry {
    const char* currency;  // nullptr: an item
    int base;              // coins: the base of recalcRewardSize; other money: the amount
    const char* itemPath;
    int weight;
};

// In draw order; the weights add up to TOTAL_WEIGHT.
constexpr TableEntry TABLE[] = {
    {"Coins", 200, nullptr, 60},
    {"Coins", 400, nullptr, 30},
    {"Coins", 500, nullptr, 20},
    {"Coins", 800, nullptr, 10},
    {"Gems", 1, nullptr, 16},
    {"Gems", 3, nullptr, 7},
    {"Keys", 1, nullptr, 6},
    {nullptr, 0, "Potions/AttackSpeed/large", 20},
    {nullptr, 0, "Potions/Damage/large", 30},
    {nullptr, 0, "Potions/Health/large", 30},
    {nullptr, 0, "Potions/BarrierArmor/large", 30},
    {nullptr, 0, "Potions/SpellRecharging/large", 20},
};

constexpr int sumOfWeights() {
    int sum = 0;
    for (const TableEntry& entry : TABLE) sum += entry.weight;
    return sum;
}
// Stops the build when a weight changes but the constant does not. The roll is drawn against
// TOTAL_WEIGHT, so too small a value would take chances away from the last rows.
static_assert(sumOfWeights() == TreasuresDialog::TOTAL_WEIGHT);

// Empty until first use. Once filled it matches TABLE row by row, with null for an item that did
// not load.
std::vector<engine::RefPtr<Reward>>& rewardTable() {
    static std::vector<engine::RefPtr<Reward>> table;
    return table;
}

// The scene that asked for the dialog while its sheet loads (null: no request).
engine::RefPtr<engine::Scene>& pendingRequest() {
    static engine::RefPtr<engine::Scene> scene;
    return scene;
}

// Not an owning pointer: show sets it, and onExit and the destructor clear it.
TreasuresDialog*& shownDialog() {
    static TreasuresDialog* dialog = nullptr;
    return dialog;
}

std::string shortestDecimal(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// Uses the energy handler's time when there is a profile with one, else the clock rounded down to
// whole seconds.
double TreasuresDialog::getNow() {
    if (Profile* profile = Profile::getInstance(); profile && profile->getEnergyHandler())
        return static_cast<double>(profile->getEnergyHandler()->getTrustedNow());
    return std::floor(engine::Clock::get().now());
}

// Seconds left until the next offer, zero or less once the interval has passed. Before the first
// showing the wait counts from the first launch; with neither time saved, the full interval is
// returned.
double TreasuresDialog::getTimeBeforeNextShow() {
    const double now = getNow();
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    const double firstLaunch = settings.getDoubleForKey(FIRST_LAUNCH_TIME, now);
    double lastShown = settings.getDoubleForKey(LAST_TIME_TREASURES_SHOWN, firstLaunch);
    if (lastShown > now) {
        // The clock went back since: waiting for the old date would hold the chest that long.
        ENGINE_LOG("treasures: last shown %.0f is after now %.0f, counted as now", lastShown, now);
        // Saved as well as used: otherwise each later call would start again from its own now
        // while the clock is behind the stored date, and the wait would not shrink.
        settings.setDoubleForKey(LAST_TIME_TREASURES_SHOWN, now);
        settings.flush();
        lastShown = now;
    }
    return lastShown + TIME_BETWEEN_TREASURES_REWARDS - now;
}

void TreasuresDialog::updateLastTimeShown() {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setDoubleForKey(LAST_TIME_TREASURES_SHOWN, getNow());
    settings.flush();
}

bool TreasuresDialog::isRequestPending() {
    return pendingRequest() != nullptr;
}

bool TreasuresDialog::isDialogShown() {
    return shownDialog() != nullptr;
}

void TreasuresDialog::resetRequestsForTests() {
    pendingRequest() = nullptr;
    shownDialog() = nullptr;
}

void TreasuresDialog::requestShow() {
    if (isRequestPending() || isDialogShown() || !shouldShow()) return;
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return;
    // Set before loading starts, because the callback reads it and a second request is turned away
    // while it is set.
    pendingRequest() = scene;
    // This sheet only is loaded at full colour depth, whatever the cache's default.
    engine::TextureCache::getInstance().addImageAsync(
        TEXTURE_FILE,
        [](engine::Texture2D* texture) {
            // The request is cleared before the early return below, so a failed load does not
            // block later requests. The local reference keeps the scene alive until it has been
            // compared.
            engine::RefPtr<engine::Scene> asking = std::move(pendingRequest());
            pendingRequest() = nullptr;
            if (!WW_CHECK(texture, "treasures: %s did not load", TEXTURE_FILE)) return;
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(FRAMES_FILE, texture);
            // Only over the screen that asked: after it was left the offer waits for the next visit.
            if (asking && asking.get() == engine::Director::getInstance().getRunningScene())
                showOver(asking.get());
            // Reached whether or not the dialog was shown, so the texture cache does not go on
            // holding the sheet.
            engine::TextureCache::getInstance().removeTexture(texture);
        },
        engine::PixelFormat::RGBA8888);
}

void TreasuresDialog::showOver(engine::Scene* /*scene*/) {
    TreasuresDialog* dialog = createFromLayout();
    if (!dialog) return;
    dialog->show();
    // Stamped only after a dialog was built, so a layout that fails does not use up the offer.
    updateLastTimeShown();
}

TreasuresDialog* TreasuresDialog::createFromLayout() {
    // Must come before the read, since the reader needs the class to build the layout's root.
    engine::NodeClassLibrary::getShared().registerClass<TreasuresDialog>(LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* dialog = dynamic_cast<TreasuresDialog*>(reader.read(LAYOUT));
    WW_CHECK(dialog, "\"%s\" gives no treasures dialog", LAYOUT);
    return dialog;
}

bool TreasuresDialog::init() {
    if (!Dialog::init()) return false;
    setAppearSound(APPEAR_SOUND);
    // Escape stays off until a chest is opened; openChest turns it on.
    setAllowHideOnEscape(false);
    return true;
}

TreasuresDialog::~TreasuresDialog() {
    // The comparison keeps a dying dialog from erasing the record of another one shown since.
    if (shownDialog() == this) shownDialog() = nullptr;
}

void TreasuresDialog::show(bool animated) {
    Dialog::show(animated);
    shownDialog() = this;
}

void TreasuresDialog::onExit() {
    Dialog::onExit();
    // Cleared here too, because a reference held elsewhere can delay the destructor long after the
    // dialog has left the scene.
    if (shownDialog() == this) shownDialog() = nullptr;
}

int TreasuresDialog::recalcRewardSize(int base, int step) {
    return recalcRewardSize(base, step,
                            Profile::getInstance() ? Profile::getInstance()->getCompletedLevelsCount() : 0);
}

int TreasuresDialog::recalcRewardSize(int base, int step, int levels) {
    // A step of 0 would divide by zero below, so the base is returned unscaled.
    if (!WW_CHECK(step > 0, "reward step %d is not above 0", step)) return base;
    const float product = static_cast<float>(base) * (1.0f + static_cast<float>(levels) / LEVEL_DIVISOR);
    // Drops the fraction, then rounds down to a multiple of step: a product of 237.5 with step 50
    // gives 50 * (237 / 50) = 200.
    return step * (static_cast<int>(product) / step);
}

const std::vector<engine::RefPtr<Reward>>& TreasuresDialog::getRewardTable() {
    std::vector<engine::RefPtr<Reward>>& table = rewardTable();
    // Built once and then reused, so the coin amounts follow the level count at the time of the
    // first call.
    if (!table.empty()) return table;
    for (const TableEntry& entry : TABLE) {
        Reward* reward = nullptr;
        if (entry.currency) {
            const bool coins = std::string_view(entry.currency) == "Coins";
            const int amount = coins ? recalcRewardSize(entry.base, COIN_STEP) : entry.base;
            reward = Reward::create(Money::create(entry.currency, static_cast<float>(amount)));
        } else {
            InventoryItem* item = InventoryLoader::getInstance().createInventoryItem(entry.itemPath);
            // A missing potion keeps its place (and weight) as a money-less nothing.
            if (WW_CHECK(item, "treasures: no item %s", entry.itemPath)) reward = Reward::create(item);
        }
        if (reward) reward->setChance(100);
        table.emplace_back(reward);
    }
    return table;
}

// Walks the running sums to the first one above the roll: 0 to 59 give row 0, 60 to 89 row 1, 90
// to 109 row 2. A roll at or beyond the total falls to the last row.
std::size_t TreasuresDialog::getRewardIndexForRoll(int roll) {
    int sum = 0;
    for (std::size_t i = 0; i < std::size(TABLE); ++i) {
        sum += TABLE[i].weight;
        if (sum > roll) return i;
    }
    return std::size(TABLE) - 1;
}

Reward* TreasuresDialog::getRandomReward() {
    const auto& table = getRewardTable();
    const Reward* drawn = table[getRewardIndexForRoll(ww::rand(TOTAL_WEIGHT))].get();
    // A clone, so whatever happens to the drawn reward leaves the shared table alone, even when
    // two chests draw the same row.
    return drawn ? drawn->clone() : nullptr;
}

void TreasuresDialog::resetRewardTableForTests() {
    rewardTable().clear();
}

std::string TreasuresDialog::getRewardText(const Reward& reward) {
    Localization* texts = Localization::getInstance();
    if (reward.getKind() == Reward::MONEY && reward.getMoney()) {
        const Money* money = reward.getMoney();
        // An amount of 400 gives "+400 ", then the localised currency name and "!".
        return "+" + shortestDecimal(money->getAmount()) + " " + texts->getString(money->getCurrencyName()) +
               "!";
    }
    if (reward.getKind() == Reward::ITEM && reward.getItem()) {
        // Items with a description keep their title under "Name" in their own group.
        const std::string& name = reward.getItem()->getName();
        const std::string titled = name + "/Name";
        return texts->getString(texts->hasLocalization(titled) ? titled : name) + "!";
    }
    WW_ASSERT_FAIL("a treasure chest cannot hold a spawned item");
    return {};
}

std::string TreasuresDialog::getTimelineName(const Reward& reward, bool chosen) {
    const std::string prefix = chosen ? OPEN_PREFIX : HALF_OPEN_PREFIX;
    if (reward.getKind() == Reward::MONEY && reward.getMoney())
        return prefix + reward.getMoney()->getCurrencyName();
    // All items share one timeline per prefix, so a new item row needs no animation of its own,
    // while a new currency needs one for each prefix.
    return prefix + POTIONS_TIMELINE;
}

void TreasuresDialog::chooseChest(std::size_t index) {
    if (opened_) {
        // Opened: a touch anywhere, a chest too, closes the dialog.
        if (isShown()) hide(true);
        return;
    }
    if (!isShown() || index >= chests_.size()) return;
    // Set before any chest opens, so a further touch takes the closing branch above and cannot
    // draw a second paid reward.
    opened_ = true;
    for (std::size_t i = 0; i < chests_.size(); ++i) openChest(i, i == index);
}

void TreasuresDialog::openChest(std::size_t index, bool chosen) {
    if (!WW_CHECK(index < chests_.size(), "no chest %zu of %zu", index, chests_.size())) return;
    // Stamped again at the pick, so the next wait counts from here and not from the showing.
    if (chosen) updateLastTimeShown();
    // Both ways of closing are enabled before the early return below, so the dialog can be left
    // even when the draw gives nothing.
    setHideOnAnyTouch(true);
    setAllowHideOnEscape(true);

    engine::RefPtr<Reward> reward(getRandomReward());
    // Keeps shownRewards_ index for index with chests_; a chest whose draw gave nothing holds
    // null.
    if (shownRewards_.size() < chests_.size()) shownRewards_.resize(chests_.size());
    shownRewards_[index] = reward;
    if (!reward) return;
    // The other chests only show what they drew; their rewards are not given.
    if (chosen) {
        reward->makeReward();
        AudioHandler::getInstance()->playEffect(OPEN_SOUND);
    }
    const std::string text = getRewardText(*reward);
    if (chosen && rewardDescription_) {
        rewardDescription_->setString(text);
        rewardDescription_->setVisible(true);
        // Starts at nothing, so the fade and the growth below run together from zero; EaseBackOut
        // overshoots the final scale a little before settling.
        rewardDescription_->setScale(0);
        rewardDescription_->setOpacity(0);
        rewardDescription_->runAction(
            engine::Spawn::create(engine::FadeIn::create(DESCRIPTION_FADE_SECONDS),
                                  engine::EaseBackOut::create(engine::ScaleTo::create(
                                      DESCRIPTION_SCALE_SECONDS, DESCRIPTION_SCALE))));
    }
    if (auto* animations = engine::LayoutAnimationManager::getFor(chests_[index]))
        animations->runAnimation(getTimelineName(*reward, chosen));
}

// Takes the names this dialog knows and leaves the rest to Dialog. A label member of another node
// type fails the cast and returns false.
bool TreasuresDialog::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == DESCRIPTION_MEMBER) {
        rewardDescription_ = dynamic_cast<engine::Label*>(node);
        return rewardDescription_ != nullptr;
    }
    if (name == DAILY_REWARD_MEMBER || name == CHOOSE_CHEST_MEMBER) {
        auto* label = dynamic_cast<engine::Label*>(node);
        // The member name doubles as the localisation key, so renaming it in the layout also needs
        // a matching text.
        if (label) label->setString(Localization::getInstance()->getString(name));
        return label != nullptr;
    }
    if (name == CHEST_MEMBER) {
        // Several nodes share this member name, so each one is appended and not assigned.
        chests_.push_back(node);
        NodeExtension::setupSimpleTouchHandlerWithCallback(
            node, [this, node](NodeExtension::TouchState state, bool inside) {
                if (state != NodeExtension::TouchState::Ended || !inside) return;
                // Looked up at the time of the touch: the list is sorted after the handlers are
                // set, so an index captured here could point to another chest.
                auto found = std::find(chests_.begin(), chests_.end(), node);
                if (found != chests_.end()) chooseChest(static_cast<std::size_t>(found - chests_.begin()));
            });
        return true;
    }
    return Dialog::onAssignLayoutMember(name, node);
}

void TreasuresDialog::onLayoutNodeLoaded(engine::Node* node) {
    // Orders the chests from left to right, whatever their order in the layout; equal positions
    // keep the layout's order.
    std::stable_sort(chests_.begin(), chests_.end(),
                     [](engine::Node* a, engine::Node* b) { return a->getPositionX() < b->getPositionX(); });
    WW_CHECK(rewardDescription_, "\"%s\" has no %s", LAYOUT, DESCRIPTION_MEMBER);
    // Hidden until openChest fills in the chosen reward's text.
    if (rewardDescription_) rewardDescription_->setVisible(false);
    Dialog::onLayoutNodeLoaded(node);
}

}  // namespace ww
