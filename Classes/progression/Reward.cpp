/*
 * Builds rewards from payloads or dictionaries, decides by a random draw whether one pays, and
 * hands the payload over. A dictionary settles the kind and the chance once, at creation; paying
 * then switches on the kind. The two multipliers live outside the rewards and are read at the
 * moment of the draw or payment, so a modifier added or removed also affects rewards that already
 * exist.
 */
#include "progression/Reward.h"

#include <cmath>

#include "app/Collections.h"
#include "app/Random.h"
#include "base/Log.h"
#include "battle/ItemSpawnTarget.h"
#include "battle/SpawnItemInfo.h"
#include "entity/Modifier.h"
#include "progression/Inventory.h"
#include "progression/InventoryLoader.h"
#include "progression/Profile.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace ww {

namespace {

// A negative multiplier would turn a reward into a charge; such a value reads 0.
float usableMultiplier(const Attribute& multiplier, const char* what) {
    const float value = multiplier.getValue();
    // The finite test comes with the sign test because infinity would pass value >= 0 and then
    // spread into the amount or the threshold.
    if (WW_CHECK(std::isfinite(value) && value >= 0, "reward %s multiplier %f is not usable; reading 0", what,
                 value))
        return value;
    return 0;
}

}  // namespace

Reward::~Reward() = default;

// Takes whatever it is given: the factories pass one payload matching the kind and null for the
// other two, but a null payload is not refused here. That is why makeReward checks the payload
// again before it pays.
bool Reward::init(Kind kind, Money* money, InventoryItem* item, SpawnItemInfo* info) {
    kind_ = kind;
    money_ = money;
    item_ = item;
    spawnInfo_ = info;
    return true;
}

Reward* Reward::create(Money* money) {
    return engine::makeAutoreleased<Reward>(MONEY, money, nullptr, nullptr);
}

Reward* Reward::create(InventoryItem* item) {
    return engine::makeAutoreleased<Reward>(ITEM, nullptr, item, nullptr);
}

Reward* Reward::create(SpawnItemInfo* info) {
    return engine::makeAutoreleased<Reward>(SPAWN_ITEM, nullptr, nullptr, info);
}

Reward* Reward::create(const engine::VariantMap& dictionary) {
    Reward* reward = nullptr;
    // The branches exclude each other. With "Currency" present, a failed Money::create leaves the
    // reward null, and "Item" is not tried as a fallback.
    if (dictionary.count(CURRENCY_KEY)) {
        Money* money = Money::create(dictionary);
        if (money) reward = create(money);
    } else if (dictionary.count(ITEM_KEY)) {
        InventoryItem* item =
            InventoryLoader::getInstance().createInventoryItem(dictionaryGetString(dictionary, ITEM_KEY));
        if (item) reward = create(item);
    } else if (dictionary.count(SPAWN_ITEM_KEY)) {
        SpawnItemInfo* info = SpawnItemInfo::create();
        info->setItemPath(dictionaryGetString(dictionary, SPAWN_ITEM_KEY));
        // The location is set only when the data names one; otherwise the info keeps the state it
        // was created with.
        if (dictionary.count(POSITION_KEY)) info->setLocation(dictionaryGetPoint(dictionary, POSITION_KEY));
        info->setStayDuration(
            dictionaryGetFloat(dictionary, STAY_DURATION_KEY, SpawnItemInfo::DEFAULT_STAY_DURATION));
        reward = create(info);
    }
    // Read in one place for all three kinds. Without "Chance" the reward gets 100, which pays on
    // every draw while the multiplier is 1.
    if (reward) reward->setChance(dictionaryGetFloat(dictionary, CHANCE_KEY, DEFAULT_CHANCE));
    return reward;
}

RewardList Reward::create(const engine::VariantList& list) {
    RewardList rewards;
    rewards.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!WW_CHECK(list[i].isMap(), "reward %zu is not a dictionary", i)) continue;
        Reward* reward = create(list[i].asValueMap());
        // Null results stop here, so callers can use each entry of the list without testing it.
        if (WW_CHECK(reward, "reward %zu makes no reward", i)) rewards.emplace_back(reward);
    }
    return rewards;
}

// The chance is a plain value, so changing it on the copy leaves this reward alone. A change made
// inside a payload object shows in both.
Reward* Reward::clone() const {
    Reward* copy = engine::makeAutoreleased<Reward>(kind_, money_.get(), item_.get(), spawnInfo_.get());
    copy->setChance(chance_);
    return copy;
}

bool Reward::makeReward() const {
    switch (kind_) {
        case MONEY: {
            if (!WW_CHECK(money_, "money reward without money")) return false;
            // The scaling works on a local number because the Money object may be shared with
            // clones; writing the result back would scale it again at the next payment. With 50
            // coins and a multiplier of 1.5, 75 are paid, and the payload still says 50. Other
            // currencies skip the multiplier.
            float amount = money_->getAmount();
            if (money_->getCurrencyName() == Profile::CURRENCY_COINS)
                amount *= usableMultiplier(*getRewardCoinsMultiplier(), "coins");
            Profile::getInstance()->increaseCurrencyAmount(money_->getCurrencyName(), amount);
            return true;
        }
        case ITEM: {
            if (!WW_CHECK(item_, "item reward without an item")) return false;
            // The player gets a fresh load, never the prototype itself.
            InventoryItem* copy = item_->clone();
            if (!WW_CHECK(copy, "item reward \"%s\" cannot be copied", item_->getFilePath().c_str()))
                return false;
            Profile::getInstance()->getInventory()->addItem(copy);
            return true;
        }
        case SPAWN_ITEM:
            if (!WW_CHECK(spawnInfo_, "spawned-item reward without its item")) return false;
            return paySpawnedItem();
    }
    WW_ASSERT_FAIL("reward of unknown kind %d", static_cast<int>(kind_));
    return false;
}

bool Reward::paySpawnedItem() const {
    engine::Node* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return false;
    // Looks at the direct children of the scene only, not deeper, and the first spawn target found
    // takes the item, so one payment never places it twice.
    for (engine::Node* child : scene->getChildren()) {
        if (auto* target = dynamic_cast<ItemSpawnTarget*>(child)) {
            target->spawnItem(spawnInfo_.get());
            return true;
        }
    }
    return false;  // no battle running: the item is not placed
}

bool Reward::makeRewardWithChance() const {
    const float r = 100.0f * frand();
    if (!paysAtDraw(r)) return false;
    // The result of the payment is not passed on. The return value tells about the draw alone, so
    // a drawn battlefield item with no spawn target in the scene still gives true.
    makeReward();
    return true;
}

bool Reward::paysAtDraw(float r) const {
    // The multiplier scales the threshold, not the draw. Chance 20 with a multiplier of 1.5 gives
    // 30, so a draw of 30 pays and 30.5 does not. A product of 100 or more pays on every draw.
    return r <= chance_ * usableMultiplier(*getRewardChanceMultiplier(), "chance");
}

Attribute* Reward::getRewardChanceMultiplier() {
    static engine::RefPtr<Attribute> multiplier = Attribute::create(1);
    return multiplier.get();
}

Attribute* Reward::getRewardCoinsMultiplier() {
    static engine::RefPtr<Attribute> multiplier = Attribute::create(1);
    return multiplier.get();
}

void Reward::addRewardChanceModifier(Modifier* modifier) {
    getRewardChanceMultiplier()->addModifier(modifier, Attribute::DEFAULT_ORDER);
}

void Reward::removeRewardChanceModifier(Modifier* modifier) {
    getRewardChanceMultiplier()->removeModifier(modifier);
}

void Reward::addRewardCoinsCountModifier(Modifier* modifier) {
    getRewardCoinsMultiplier()->addModifier(modifier, Attribute::DEFAULT_ORDER);
}

void Reward::removeRewardCoinsCountModifier(Modifier* modifier) {
    getRewardCoinsMultiplier()->removeModifier(modifier);
}

}  // namespace ww
