#pragma once

#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"
#include "entity/Attribute.h"
#include "progression/InventoryItem.h"
#include "progression/Money.h"

namespace ww {

class Modifier;
class SpawnItemInfo;

// Something the player may receive: money, an item, or an item dropped on the battlefield, each
// with a chance in percent. Two process-wide attributes scale every chance and every paid amount
// of coins while effects hold modifiers on them.
//
// A reward shares its payload (money, item prototype, spawn info) with its clones; paying an item
// gives the player a copy of the prototype.
class Reward : public engine::Ref {
public:
    enum Kind { MONEY = 0, ITEM = 1, SPAWN_ITEM = 2 };

    static constexpr const char* CURRENCY_KEY = "Currency";
    static constexpr const char* ITEM_KEY = "Item";
    static constexpr const char* SPAWN_ITEM_KEY = "SpawnItem";
    static constexpr const char* CHANCE_KEY = "Chance";
    static constexpr const char* POSITION_KEY = "Position";
    static constexpr const char* STAY_DURATION_KEY = "StayDuration";
    static constexpr float DEFAULT_CHANCE = 100;

    // The kind comes from the first of "Currency", "Item", "SpawnItem" present; with none of them
    // (or a payload that cannot be made) there is no reward.
    static Reward* create(const engine::VariantMap& dictionary);
    // One reward per element, in order; an element that makes no reward is reported and skipped.
    static std::vector<engine::RefPtr<Reward>> create(const engine::VariantList& list);
    static Reward* create(Money* money);
    static Reward* create(InventoryItem* item);
    static Reward* create(SpawnItemInfo* info);

    ~Reward() override;

    Kind getKind() const { return kind_; }
    float getChance() const { return chance_; }
    void setChance(float percent) { chance_ = percent; }
    Money* getMoney() const { return money_.get(); }
    InventoryItem* getItem() const { return item_.get(); }
    SpawnItemInfo* getSpawnItemInfo() const { return spawnInfo_.get(); }

    Reward* clone() const;

    // Pays now: money into the profile (coins scaled by the coins multiplier), a copy of the item
    // into the inventory, a spawned item onto the running battlefield. Returns whether something
    // was paid; a reward without its payload is reported and pays nothing.
    bool makeReward() const;
    // Draws r in [0, 100) and, when r <= chance x the chance multiplier, pays; true when drawn.
    bool makeRewardWithChance() const;
    // Whether a draw of r (in [0, 100)) pays: r <= chance x the chance multiplier.
    bool paysAtDraw(float r) const;

    // The process-wide multipliers (base 1), created on first use and kept for the whole run.
    static Attribute* getRewardChanceMultiplier();
    static Attribute* getRewardCoinsMultiplier();
    static void addRewardChanceModifier(Modifier* modifier);
    static void removeRewardChanceModifier(Modifier* modifier);
    static void addRewardCoinsCountModifier(Modifier* modifier);
    static void removeRewardCoinsCountModifier(Modifier* modifier);

    bool init(Kind kind, Money* money, InventoryItem* item, SpawnItemInfo* info);

private:
    bool paySpawnedItem() const;

    Kind kind_ = MONEY;
    float chance_ = DEFAULT_CHANCE;
    engine::RefPtr<Money> money_;
    engine::RefPtr<InventoryItem> item_;
    engine::RefPtr<SpawnItemInfo> spawnInfo_;  // complete only in the source (out-of-line destructor)
};

using RewardList = std::vector<engine::RefPtr<Reward>>;

}  // namespace ww
