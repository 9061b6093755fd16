/*
 * Checks how inventory items are made from data files or inline dictionaries, and what they report
 * about names, prices, effects and weapon values. The fixture writes a few item files, the loader
 * turns them into objects of the class their "Class" key names, and the tests compare getters and
 * key paths with the values written. Input that makes no item must give null or be left out of a
 * list. Cases with bad input also read the captured log, so the message is part of what is tested.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ProfileTestFixture.h"
#include "base/Log.h"
#include "combat/DamageEffect.h"
#include "entity/Prefab.h"
#include "progression/ConsumableItem.h"
#include "progression/Cost.h"
#include "progression/EquippableItem.h"
#include "progression/InventoryLoader.h"
#include "progression/MoneyPackItem.h"
#include "progression/WeaponItem.h"

using namespace ww;
using engine::RefPtr;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

// An effect entry that does `value` damage. The tests use it both for an item's "Effects" and for
// a weapon's "WeaponImpacts".
VariantMap damage(float value) {
    return {{"Class", "Damage"}, {"Value", value}};
}

class InventoryItemTest : public ww::testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // Priced in gems, unlike items priced in coins, so the sale price also needs a conversion
        // between currencies.
        writeData("Equip/Ring.plist", {{"Class", "Equip"},
                                       {"Name", "Ring"},
                                       {"Slot", "Ring"},
                                       {"Type", "Gold"},
                                       {"Icon", "ring.png"},
                                       {"TitleColor", "255,0,0"},
                                       {"Resources", VariantList{"Rings"}},
                                       {"Cost", VariantMap{{"Currency", "Gems"}, {"Amount", 10}}},
                                       {"Effects", VariantList{damage(4)}}});
        writeData("Weapons/Bow.plist", {{"Class", "Weapon"}, {"Name", "Bow"}, {"Slot", "Ring"}});
        writeData("Potions/Health/small.plist", {{"Class", "Consumable"}, {"Name", "HealthSmall"}});
        // Lies where a medium potion is looked for but has the class Equip, so creating that
        // potion has to fail.
        writeData("Potions/Health/medium.plist", {{"Class", "Equip"}, {"Name", "NotAPotion"}});
        writeData("Packs/Gems.plist", {{"Class", "MoneyPack"}, {"Currency", "Gems"}, {"Amount", 50}});
    }

    static InventoryLoader& loader() { return InventoryLoader::getInstance(); }
};

TEST_F(InventoryItemTest, ClassPicksTheItemClassAndThePathIsCompleted) {
    // A null className means that no item may come out. An empty filePath belongs to an inline
    // item, which has no file.
    struct Case {
        const char* name;
        Variant source;  // a path or an inline dictionary
        const char* className;
        const char* filePath;
    };
    const Case cases[] = {
        {"equip without extension", "Equip/Ring", "Equip", "Equip/Ring.plist"},
        {"weapon with extension", "Weapons/Bow.plist", "Weapon", "Weapons/Bow.plist"},
        {"consumable", "Potions/Health/small", "Consumable", "Potions/Health/small.plist"},
        {"money pack", "Packs/Gems", "MoneyPack", "Packs/Gems.plist"},
        {"inline", VariantMap{{"Class", "Equip"}, {"Name", "Cap"}}, "Equip", ""},
        {"unknown class", VariantMap{{"Class", "Hat"}}, nullptr, nullptr},
        {"missing file", "Equip/Nothing", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for each case keeps the assertion counts apart: one for a source that makes no
        // item, none for a good one.
        engine::ScopedLogCapture log;
        RefPtr<InventoryItem> item = c.source.isString()
                                         ? loader().createInventoryItem(c.source.asString())
                                         : loader().createInventoryItem(c.source.asValueMap());
        if (!c.className) {
            EXPECT_FALSE(item);
            EXPECT_EQ(log.assertionCount(), 1u);
            // A file that does not exist is reported as a missing "Class" key, whereas a
            // dictionary with an unfamiliar class gets its own message.
            EXPECT_TRUE(log.contains(c.source.isString() ? "missing key Class" : "unknown item class"));
            continue;
        }
        ASSERT_TRUE(item);
        // Held as a std::string so that the comparisons below compare text and not pointers.
        const std::string className = c.className;
        EXPECT_EQ(dynamic_cast<WeaponItem*>(item.get()) != nullptr, className == "Weapon");
        // A weapon is an equippable item too, so this cast must succeed for both classes while the
        // weapon cast succeeds for one.
        EXPECT_EQ(dynamic_cast<EquippableItem*>(item.get()) != nullptr,
                  className == "Weapon" || className == "Equip");
        EXPECT_EQ(dynamic_cast<ConsumableItem*>(item.get()) != nullptr, className == "Consumable");
        EXPECT_EQ(dynamic_cast<MoneyPackItem*>(item.get()) != nullptr, className == "MoneyPack");
        EXPECT_EQ(item->getFilePath(), c.filePath);
        EXPECT_EQ(log.assertionCount(), 0u);
    }
}

TEST_F(InventoryItemTest, ItemKeysAndDefaults) {
    RefPtr<InventoryItem> ring = loader().createInventoryItem("Equip/Ring");
    auto* equippable = dynamic_cast<EquippableItem*>(ring.get());
    EXPECT_EQ(ring->getName(), "Ring");
    EXPECT_EQ(ring->getIcon(), "ring.png");
    EXPECT_EQ(ring->getTitleColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(ring->getResources(), std::vector<std::string>{"Rings"});
    EXPECT_EQ(ring->getEffects().size(), 1u);
    EXPECT_EQ(equippable->getSlotKind(), "Ring");
    EXPECT_EQ(equippable->getItemType(), "Gold");

    // Only "Class" is given, so the values below are the defaults. The item has no cost object,
    // yet getSellPrice() still returns one, with the amount 0.
    RefPtr<InventoryItem> bare = loader().createInventoryItem(VariantMap{{"Class", "Consumable"}});
    EXPECT_EQ(bare->getName(), "NONE");
    EXPECT_EQ(bare->getIcon(), "NONE");
    EXPECT_EQ(bare->getTitleColor(), engine::Color3B::BLACK);
    EXPECT_FALSE(bare->getCost());
    EXPECT_FLOAT_EQ(bare->getSellPrice()->getAmount(), 0);

    engine::ScopedLogCapture log;
    // A cost that is a plain number does not stop the item from being made; it ends up without a
    // price and the mistake is logged.
    RefPtr<InventoryItem> badCost =
        loader().createInventoryItem(VariantMap{{"Class", "Equip"}, {"Name", "Odd"}, {"Cost", 30}});
    EXPECT_FALSE(badCost->getCost());
    EXPECT_TRUE(log.contains("\"Cost\" is not a dictionary"));
}

TEST_F(InventoryItemTest, ChargedPriceIsSeventyPercentOnceAndSellPriceReadsTheDataPrice) {
    RefPtr<InventoryItem> ring = loader().createInventoryItem("Equip/Ring");
    // Read before getCost() is called, to show that the reduced price does not reach the sale
    // price.
    const float sellBefore = ring->getSellPrice()->getAmount();
    RefPtr<Cost> first = ring->getCost();
    RefPtr<Cost> second = ring->getCost();
    // Both calls give the same object, so the reduction is applied once: 10 becomes 7. Applied
    // again at the second call, it would give 4.9.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(second->getCurrencyName(), "Gems");
    EXPECT_FLOAT_EQ(second->getAmount(), 10 * (1.0f - 0.3f));
    // A tenth of 10 gems in coins, before and after the price was shown.
    EXPECT_FLOAT_EQ(sellBefore, 1000);
    // One gem, a tenth of the data price, brings 1000 coins. Worked out from the charged 7 gems,
    // it would be 700.
    EXPECT_FLOAT_EQ(ring->getSellPrice()->getAmount(), 1000);
    EXPECT_EQ(ring->getSellPrice()->getCurrencyName(), "Coins");
}

TEST_F(InventoryItemTest, KeyPaths) {
    RefPtr<InventoryItem> ring = loader().createInventoryItem("Equip/Ring");
    // The weapon gets two impacts, 3.7 from "WeaponImpacts" and 2.9 from "Damage", next to a
    // separate effect of 6. This shows which of them each path reads.
    RefPtr<InventoryItem> weapon = loader().createInventoryItem(VariantMap{
        {"Class", "Weapon"},
        {"AttackSpeed", 1.5},
        {"ReloadTime", 2},
        {"Damage", 2.9},
        {"WeaponImpacts", VariantList{damage(3.7f)}},
        {"Effects", VariantList{damage(6)}},
    });
    struct Case {
        const char* path;
        const InventoryItem* item;
        Variant value;
    };
    // A path gives a value only if it ends exactly at one: stopping at "Effect/Damage" or going on
    // past "Value" gives null. "Damage" alone adds up a weapon's impacts, 3.7 and 2.9 cut to 3 and
    // 2, and is null for the ring. "Impact/Damage/Value" gives the 3.7 of the listed impact, not
    // the 2.9.
    const Case cases[] = {
        {"Effect/Damage/Value", ring.get(), 4.0f},
        {"Effect/Damage", ring.get(), {}},
        {"Effect", ring.get(), {}},
        {"Effect/Damage/Value/More", ring.get(), {}},
        {"Effect/Heal/Value", ring.get(), {}},
        {"Damage", ring.get(), {}},
        {"Damage", weapon.get(), 5},  // 3 + 2, each impact truncated
        {"Impact/Damage/Value", weapon.get(), 3.7f},
        {"Impact/Damage", weapon.get(), {}},
        {"AttackSpeed", weapon.get(), 1.5f},
        {"ReloadTime", weapon.get(), 2.0f},
        {"Effect/Damage/Value", weapon.get(), 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Variant value = c.item->getValueForKeyPath(c.path);
        // Null is compared separately, so that a missing value cannot pass as the number 0.
        EXPECT_EQ(value.isNull(), c.value.isNull());
        if (!c.value.isNull()) EXPECT_FLOAT_EQ(value.asFloat(), c.value.asFloat());
    }
}

TEST_F(InventoryItemTest, WeaponDefaultsChainAndItsSlotIsAlwaysWeapon) {
    struct Case {
        const char* name;
        VariantMap keys;
        // The text expected from getName(), which for a weapon is its attachment and not the item
        // name.
        const char* attachment;
        float minRange;
        float ammo;
        std::size_t impacts;
    };
    // Missing keys fall back on others: the attachment on "Name", the minimum range on "Range" and
    // the ammo on "MaxAmmo". With "Range" 300 and no "MinRange" the minimum is 300; with
    // "MinRange" 40 it is 40.
    const Case cases[] = {
        {"nothing given", {}, "", 0, 0, 0},
        {"name, range and capacity", {{"Name", "Bow"}, {"Range", 300}, {"MaxAmmo", 6}}, "Bow", 300, 6, 0},
        {"own attachment, minimum and ammo",
         {{"Name", "Bow"},
          {"AttachmentName", "bow_2"},
          {"Range", 300},
          {"MinRange", 40},
          {"MaxAmmo", 6},
          {"Ammo", 2}},
         "bow_2",
         40,
         2,
         0},
        {"damage 0 adds no impact", {{"Damage", 0}}, "", 0, 0, 0},
        {"damage adds one impact", {{"Damage", 12}, {"DamageType", 2}}, "", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VariantMap dictionary = c.keys;
        dictionary["Class"] = "Weapon";
        // Asks for the ring slot in each case; the weapon must still report Weapon as its slot
        // kind.
        dictionary["Slot"] = "Ring";
        RefPtr<WeaponItem> weapon = dynamic_cast<WeaponItem*>(loader().createInventoryItem(dictionary));
        ASSERT_TRUE(weapon);
        EXPECT_EQ(weapon->getSlotKind(), "Weapon");
        EXPECT_EQ(weapon->getName(), c.attachment);
        // The item name has its own getter and default: without "Name" it is NONE, while the
        // attachment name stays empty.
        EXPECT_EQ(weapon->getItemName(), c.keys.count("Name") ? "Bow" : "NONE");
        EXPECT_FLOAT_EQ(weapon->getMinRange(), c.minRange);
        EXPECT_FLOAT_EQ(weapon->getAmmoCount(), c.ammo);
        EXPECT_FLOAT_EQ(weapon->getAttackSpeed(), 1);
        EXPECT_FLOAT_EQ(weapon->getReloadDuration(), -1);
        EXPECT_FALSE(weapon->getShouldPenetrate());
        ASSERT_EQ(weapon->getImpacts().size(), c.impacts);
        // Only the last case has an impact, made from "Damage" 12 and "DamageType" 2, which must
        // come out as fire damage.
        if (c.impacts) {
            auto* hit = dynamic_cast<DamageEffect*>(weapon->getImpacts().back().get());
            ASSERT_TRUE(hit);
            EXPECT_FLOAT_EQ(hit->getDamageValue(), 12);
            EXPECT_EQ(hit->getDamageType(), DamageType::Fire);
        }
        // Without "Projectile" every shot is an instant one.
        const Prefab* projectile = weapon->getProjectilePrefab();
        ASSERT_TRUE(projectile);
        EXPECT_TRUE(projectile->hasComponent("InstantProjectile"));
        EXPECT_EQ(projectile->getComponentInfo("Renderer"), (VariantMap{{"Type", "Node"}}));
    }
}

TEST_F(InventoryItemTest, WeaponByNameAndPotionsBySize) {
    // A bare name is completed to Weapons/Bow.plist, while the full path given below is used as it
    // is, without a second folder or extension.
    RefPtr<WeaponItem> bow = WeaponItem::create("Bow");
    ASSERT_TRUE(bow);
    EXPECT_EQ(bow->getFilePath(), "Weapons/Bow.plist");
    EXPECT_EQ(RefPtr<WeaponItem>(WeaponItem::create("Weapons/Bow.plist"))->getFilePath(),
              "Weapons/Bow.plist");

    RefPtr<ConsumableItem> small = ConsumableItem::createPotion("Health", ConsumableItem::SMALL);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->getFilePath(), "Potions/Health/small.plist");
    // The file exists and makes an item, but one of the wrong class, so the result is null and not
    // some other kind of item.
    EXPECT_FALSE(ConsumableItem::createPotion("Health", ConsumableItem::MEDIUM));  // not a consumable
}

TEST_F(InventoryItemTest, CloneIsAFreshLoad) {
    RefPtr<WeaponItem> bow = WeaponItem::create("Bow");
    // These changes are made on the object alone, so they tell a copy of its state apart from a
    // new load.
    bow->setAmmoCount(1);
    bow->setRange(999);
    RefPtr<WeaponItem> copy = dynamic_cast<WeaponItem*>(bow->clone());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), bow.get());
    EXPECT_EQ(copy->getFilePath(), "Weapons/Bow.plist");
    // Bow.plist gives no "Range", so a new load has 0; a copy of the object would have 999.
    EXPECT_FLOAT_EQ(copy->getRange(), 0);

    // This item has no file to load again, so its clone must come from the dictionary it was made
    // with.
    RefPtr<InventoryItem> inline_ =
        loader().createInventoryItem(VariantMap{{"Class", "Equip"}, {"Name", "Cap"}});
    RefPtr<InventoryItem> inlineCopy = inline_->clone();
    ASSERT_TRUE(inlineCopy);
    EXPECT_EQ(inlineCopy->getName(), "Cap");
}

TEST_F(InventoryItemTest, ListsAndFoldersSkipWhatMakesNoItem) {
    engine::ScopedLogCapture log;
    // The 7 is neither a path nor a dictionary and Equip/Nothing has no file, so two of the four
    // entries remain. Cap at index 1 shows that the others keep their order and leave no gaps.
    const auto items = loader().createInventoryItems(
        VariantList{"Equip/Ring", 7, VariantMap{{"Class", "Equip"}, {"Name", "Cap"}}, "Equip/Nothing"});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->getName(), "Cap");
    EXPECT_TRUE(log.contains("Equip/Nothing"));

    // Folders are listed from this index and not from the disk: medium.plist was written by the
    // fixture but is not named here, so it must not turn up.
    FileUtilsExtension::getInstance().setDirectoryIndex(
        {{"res", VariantMap{{"Potions", VariantMap{{"Health", VariantMap{{"small.plist", true}}}}},
                            {"Weapons", VariantMap{{"Bow.plist", true}}}}}},
        engine::FileUtils::getInstance().getSearchPaths());
    std::set<std::string> paths;
    // The potion lies one folder further down, in Health, so the search has to enter subfolders.
    // The set makes the check independent of the order of the files.
    for (const auto& item : loader().createItemsFromFolder("Potions")) paths.insert(item->getFilePath());
    EXPECT_EQ(paths, (std::set<std::string>{"Potions/Health/small.plist"}));
}

}  // namespace
