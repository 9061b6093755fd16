/*
 * Runs purchases, sales, equipment moves and paid energy refills against a real profile and checks
 * what a relaunch finds, also when saving breaks off midway. startOver() sets up a known player, a
 * move runs through InventoryActions or EnergyRefill, and holdingsAfterRelaunch() reads the result
 * back as one comparable value. checkCrashes() repeats a move for a list of crash points and
 * accepts only the complete old or the complete new state. The swap tests build on the same
 * fixture with a hero who has four slots. Slots are always looked up on the current node_, which
 * is replaced whenever the hero is rebuilt.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProfileTestFixture.h"
#include "base/Log.h"
#include "progression/EnergyHandler.h"
#include "progression/EnergyRefill.h"
#include "progression/EquipmentComponent.h"
#include "progression/Inventory.h"
#include "progression/InventoryActions.h"
#include "progression/InventoryLoader.h"
#include "scene/Node.h"

using namespace ww;
using engine::RefPtr;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

constexpr const char* HERO = "Witcher";
// Stands in for a hero whose saved data has no "Equipment" entry, and is the base that startOver()
// fills in.
const VariantMap DEFAULT_EQUIPMENT{
    {"Slots", VariantList{VariantMap{{"Name", "Weapon"}}, VariantMap{{"Name", "Ring"}}}}};

// What the player owns, as a relaunch finds it.
struct Holdings {
    float coins = 0;
    float gems = 0;
    // Names in inventory order with repeats kept, so two rings are listed twice and a changed
    // order makes two holdings differ.
    std::vector<std::string> inventory;
    std::string ring;  // the item in the hero's ring slot
    float energy = 0;
    bool operator==(const Holdings&) const = default;
};

// GoogleTest prints values with this operator when a comparison fails; without it the message
// would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    out << "coins " << h.coins << ", gems " << h.gems << ", energy " << h.energy << ", ring '" << h.ring
        << "', inventory [";
    for (const auto& name : h.inventory) out << name << " ";
    return out << "]";
}

class PaymentTest : public ww::testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The 1000 here is the data price. Buying charges 70 percent of it, 700, and selling pays
        // a tenth of it, 100.
        writeData("Equip/Ring.plist", {{"Class", "Equip"},
                                       {"Name", "Ring"},
                                       {"Slot", "Ring"},
                                       {"Cost", VariantMap{{"Currency", "Coins"}, {"Amount", 1000}}}});
        // With no "Cost" the opal sells for nothing, which the sale from the slot relies on.
        writeData("Equip/Opal.plist", {{"Class", "Equip"}, {"Name", "Opal"}, {"Slot", "Ring"}});
    }

    // A new player with 1000 coins, 1 gem, a ring in the bag, an opal on the hero and 0 energy.
    void startOver() {
        // The profile is dropped from memory before its folder is deleted, so the next profile()
        // call starts from an empty disk.
        Profile::resetForTests();
        std::filesystem::remove_all(dir_ / "Profiles");
        const std::string store = engine::UserDefault::getInstance().getFilePath();
        std::filesystem::remove(store);
        // The store and its backup are both removed before the reload, so no value of an earlier
        // run can come back from either file.
        std::filesystem::remove(engine::backupPathFor(store));
        engine::UserDefault::getInstance().reload();
        Profile& p = profile();
        p.increaseCurrencyAmount("Coins", 1000);
        p.increaseCurrencyAmount("Gems", 1);
        p.getInventory()->addItems(VariantList{"Equip/Ring"});
        p.getEnergyHandler()->decreaseEnergy(HERO, 3);
        // Marks the free refills as used up, so that a refill in these tests has to be paid in
        // gems.
        p.setUserSetting(EnergyRefill::COUNT_FREE_REFILL, EnergyRefill::FREE_REFILL_COUNT);
        VariantMap equipment = DEFAULT_EQUIPMENT;
        // The slot list is replaced as a whole, so the empty weapon slot has to be listed again
        // next to the ring slot.
        equipment["Slots"] =
            VariantList{VariantMap{{"Name", "Weapon"}}, VariantMap{{"Name", "Ring"}, {"Item", "Equip/Opal"}}};
        p.updateHero(HERO, "Equipment", equipment);
        // Comes last because the node is built from the equipment saved just above.
        heroNode();
    }

    // The hero as the inventory screen builds it.
    engine::Node* heroNode() {
        // Assigning node_ lets go of the previous node, so slot and item pointers taken from it
        // must not be used after a rebuild.
        node_ = engine::Node::create();
        EquipmentComponent* equipment = EquipmentComponent::create();
        node_->addComponent(equipment);
        const VariantMap hero = profile().getHero(HERO);
        equipment->setupWithDictionary(hero.count("Equipment") ? hero.at("Equipment").asValueMap()
                                                               : DEFAULT_EQUIPMENT);
        return node_.get();
    }
    // Looks the slot up at each call instead of storing it, since heroNode() replaces the
    // component that holds it.
    EquipmentSlot* ringSlot() { return findComponent<EquipmentComponent>(node_.get())->getSlot("Ring"); }
    // Built anew for each call, so the actions work on the profile and node that are current after
    // a relaunch or rebuild.
    InventoryActions actions() { return InventoryActions(profile(), HERO, node_.get()); }

    Holdings holdingsAfterRelaunch() {
        // The relaunch has to come first: everything below is then read from what was saved. As a
        // side effect the test goes on with the relaunched profile and a new node_.
        Profile& p = relaunch();
        Holdings h;
        h.coins = p.getCurrencyAmount("Coins");
        h.gems = p.getCurrencyAmount("Gems");
        for (const auto& item : p.getInventory()->getItems()) h.inventory.push_back(item->getName());
        heroNode();
        // An empty slot leaves h.ring as the empty string, which is how the expected values write
        // it.
        if (EquippableItem* ring = ringSlot()->getItem()) h.ring = ring->getName();
        h.energy = p.getEnergyHandler()->getEnergy(HERO);
        return h;
    }

    // Runs `move` on a fresh start with each crash in turn and checks the state the next launch
    // finds: the old one when the crash hit the pending-saves file, the new one after it.
    void checkCrashes(const std::function<void()>& move, const Holdings& before, const Holdings& after) {
        struct Crash {
            std::string name;
            std::function<void()> arm;
            bool completes;  // false: the crash hits the pending-saves file
        };
        std::vector<Crash> crashes{
            {"no crash", [] {}, true},
            {"pending saves half written",
             [] {
                 engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::DuringTemporaryWrite);
             },
             false},
            {"pending saves not renamed",
             [] { engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::BeforeRename); },
             false},
        };
        // Counts 0 to 4 let the crash fall before the first file of the group and after later
        // ones. Even with 0 the move counts as complete, because the pending-saves file is already
        // in place and the next launch finishes from it.
        for (int writes = 0; writes < 5; ++writes)
            crashes.push_back({"after " + std::to_string(writes) + " writes",
                               [writes] { ProfileStorage::setCrashAfterGroupWritesForTests(writes); }, true});
        for (const Crash& crash : crashes) {
            SCOPED_TRACE(crash.name);
            startOver();
            // Confirms the starting state itself survives a relaunch, so a later mismatch can be
            // blamed on the move. A failing ASSERT leaves this helper, not the calling test.
            ASSERT_EQ(holdingsAfterRelaunch(), before);
            heroNode();
            {
                // A crash inside the safe write looks like a failed write to the code that goes on.
                engine::ScopedLogCapture log;
                crash.arm();
                move();
                // The message must appear in exactly the cases where the pending-saves file was
                // not completed. The moves still expect true there, so a failed save is visible in
                // the log and after a relaunch, not in the result.
                EXPECT_EQ(log.contains("could not write the pending saves"), !crash.completes);
            }
            // Both hooks are cleared before the relaunch, which may itself have to finish saves;
            // an armed crash would hit that work instead. -1 means no crash.
            engine::setSafeWriteCrashPointForTests(engine::SafeWriteCrashPoint::None);
            ProfileStorage::setCrashAfterGroupWritesForTests(-1);
            EXPECT_EQ(holdingsAfterRelaunch(), crash.completes ? after : before);
            // The file must be gone after one launch, or its saves would be applied again at the
            // next.
            EXPECT_FALSE(std::filesystem::exists(profilePath(ProfileStorage::PENDING_SAVES_FILE)));
            // A second launch changes nothing more (nothing is charged twice).
            EXPECT_EQ(holdingsAfterRelaunch(), crash.completes ? after : before);
        }
    }

    RefPtr<engine::Node> node_;
};

// The fields follow the order of Holdings: coins, gems, inventory, ring slot, energy. It must
// match what startOver() sets up.
const Holdings START{1000, 1, {"Ring"}, "Opal", 0};

TEST_F(PaymentTest, BuyingSurvivesACrashAnywhere) {
    Holdings bought = START;
    // 1000 coins less 70 percent of the data price of 1000.
    bought.coins = 300;
    bought.inventory = {"Ring", "Ring"};
    // The item is looked up inside the lambda, since each crash case starts over and relaunches,
    // which replaces the inventory an earlier pointer came from.
    checkCrashes([this] { EXPECT_TRUE(actions().buy(profile().getInventory()->getFirstItem("Ring"))); },
                 START, bought);
}

TEST_F(PaymentTest, SellingSurvivesACrashAnywhere) {
    Holdings sold = START;
    sold.coins = 1100;  // a tenth of the data price
    sold.inventory = {};
    checkCrashes(
        [this] { EXPECT_TRUE(actions().sellFromInventory(profile().getInventory()->getFirstItem("Ring"))); },
        START, sold);
}

TEST_F(PaymentTest, SellingFromASlotSurvivesACrashAnywhere) {
    Holdings sold = START;
    // The coins stay at 1000 because the opal has no price; the only trace of the sale is the
    // empty slot.
    sold.ring = "";
    checkCrashes([this] { EXPECT_TRUE(actions().sellFromSlot(ringSlot())); }, START, sold);
}

TEST_F(PaymentTest, EquippingFromTheInventorySurvivesACrashAnywhere) {
    Holdings equipped = START;
    // The ring leaves the bag and the opal it displaces goes into it. A half-saved move would lose
    // one item or hold it twice.
    equipped.inventory = {"Opal"};
    equipped.ring = "Ring";
    checkCrashes(
        [this] {
            EXPECT_TRUE(
                actions().equipFromInventory(profile().getInventory()->getFirstItem("Ring"), ringSlot()));
        },
        START, equipped);
}

TEST_F(PaymentTest, PaidRefillSurvivesACrashAnywhere) {
    Holdings refilled = START;
    // 1 gem, plus the 2 added in the move, less the 2 charged. In the two cases where the move is
    // lost, the added gems must be gone as well, since START is expected again.
    refilled.gems = 1;
    refilled.energy = 3;
    checkCrashes(
        [this] {
            // 3 gems: the refill takes 2.
            profile().increaseCurrencyAmount("Gems", 2);
            EnergyRefill refill(profile());
            EXPECT_TRUE(refill.refill());
        },
        START, refilled);
}

TEST_F(PaymentTest, DoubleSellPaysOnceAndReadsNoReleasedItem) {
    startOver();
    RefPtr<InventoryItem> ring = profile().getInventory()->getFirstItem("Ring");
    // The raw pointer adds no reference, so selling may release the ring while sellFromInventory
    // is still at work on it. After that call `raw` must not be used.
    InventoryItem* raw = ring.get();
    ring = nullptr;  // only the inventory holds it now
    EXPECT_TRUE(actions().sellFromInventory(raw));
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), 1100);
    // The only ring has been sold, so one newly loaded from the same file is not in the inventory
    // and must bring no coins.
    RefPtr<InventoryItem> stranger = InventoryLoader::getInstance().createInventoryItem("Equip/Ring");
    EXPECT_FALSE(actions().sellFromInventory(stranger));
    EXPECT_FLOAT_EQ(profile().getCurrencyAmount("Coins"), 1100);
}

TEST_F(PaymentTest, MovesThatCannotHappenChangeNothing) {
    startOver();
    int cannotPay = 0;
    InventoryActions moves = actions();
    moves.setCannotPay([&cannotPay] { ++cannotPay; });
    // Leaves 500 coins, below the 700 charged for the ring.
    profile().reduceCurrencyAmount("Coins", 500);
    EXPECT_FALSE(moves.buy(profile().getInventory()->getFirstItem("Ring")));  // 700 coins charged, 500 held
    EXPECT_EQ(cannotPay, 1);

    // A priced item whose file is gone costs nothing.
    RefPtr<InventoryItem> ghost = InventoryLoader::getInstance().createInventoryItem(
        VariantMap{{"Class", "Equip"}, {"Name", "Ghost"}, {"Cost", VariantMap{{"Amount", 1}}}});
    // An item made from a dictionary has no path of its own, so one is set by hand that points to
    // a file the test never wrote.
    ghost->setFilePath("Equip/Ghost.plist");
    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(moves.buy(ghost));
        EXPECT_TRUE(log.contains("Equip/Ghost.plist"));
    }
    // The weapon slot is empty, so there is nothing to take off.
    EXPECT_FALSE(moves.takeOff(findComponent<EquipmentComponent>(node_.get())->getSlot("Weapon")));
    EXPECT_FALSE(moves.equipFromInventory(ghost));  // not in the inventory
    // Only the 500 coins removed by the test itself are missing; the refused moves left everything
    // else as it was.
    EXPECT_EQ(holdingsAfterRelaunch(), (Holdings{500, 1, {"Ring"}, "Opal", 0}));
}

TEST_F(PaymentTest, TakingOffPutsTheItemBack) {
    startOver();
    EXPECT_TRUE(actions().takeOff(ringSlot()));
    // The opal is added behind the ring, and the order counts in the comparison.
    EXPECT_EQ(holdingsAfterRelaunch(), (Holdings{1000, 1, {"Ring", "Opal"}, "", 0}));
}

TEST_F(PaymentTest, AFailedGroupIsSupersededByLaterSavesOfItsFiles) {
    startOver();
    ProfileStorage::setFailGroupWritesForTests(true);
    {
        engine::ScopedLogCapture log;
        // The purchase still returns true, because it took effect in memory and its pending-saves
        // file was written; only the writes of the group's own files fail.
        EXPECT_TRUE(actions().buy(profile().getInventory()->getFirstItem("Ring")));
    }
    // Normal writing must be back before the inventory is saved again, or that later save would
    // not reach its file.
    ProfileStorage::setFailGroupWritesForTests(false);
    ASSERT_TRUE(std::filesystem::exists(profilePath(ProfileStorage::PENDING_SAVES_FILE)));
    // A later save of the inventory holds everything the failed group had and more.
    profile().getInventory()->addItems(VariantList{"Equip/Opal"});
    // Replaying the older inventory over the newer one would lose the opal, while dropping the
    // whole group would give the 700 coins back. The expected state has both the charge and the
    // later item.
    EXPECT_EQ(holdingsAfterRelaunch(), (Holdings{300, 1, {"Ring", "Ring", "Opal"}, "Opal", 0}));
}

// A hero with a weapon slot, a spare-weapon slot that takes only crossbows and two ring slots.
class SwapTest : public PaymentTest {
protected:
    void SetUp() override {
        PaymentTest::SetUp();
        // The four items all go into weapon slots and differ in "Type", which is what the filter
        // of the spare slot looks at.
        writeData("Weapons/Bow.plist",
                  {{"Class", "Equip"}, {"Name", "Bow"}, {"Slot", "Weapon"}, {"Type", "Bow"}});
        writeData("Weapons/Crossbow.plist",
                  {{"Class", "Equip"}, {"Name", "Crossbow"}, {"Slot", "Weapon"}, {"Type", "Crossbow"}});
        writeData("Weapons/Repeater.plist",
                  {{"Class", "Equip"}, {"Name", "Repeater"}, {"Slot", "Weapon"}, {"Type", "Crossbow"}});
        writeData("Weapons/Axe.plist",
                  {{"Class", "Equip"}, {"Name", "Axe"}, {"Slot", "Weapon"}, {"Type", "Axe"}});
        startOver();
    }
    void equip(const VariantList& slots) {
        profile().updateHero(HERO, "Equipment",
                             VariantMap{{"Slots", slots},
                                        {"Filters", VariantList{VariantMap{{"SlotType", "SecondaryWeapon"},
                                                                           {"ItemType", "Crossbow"}}}}});
        heroNode();
    }
    // `kind` says which items fit, so Ring and Ring2 both take rings. Without an item the "Item"
    // key is left out, which makes an empty slot.
    static VariantMap slot(const char* name, const char* kind, const char* item = nullptr) {
        VariantMap result{{"Name", name}, {"Type", kind}};
        if (item) result["Item"] = item;
        return result;
    }
    EquipmentSlot* slotNamed(const char* name) {
        return findComponent<EquipmentComponent>(node_.get())->getSlot(name);
    }
    // The item names of the four slots, as a relaunch finds them ("-" for an empty one).
    std::vector<std::string> slotsAfterRelaunch() {
        relaunch();
        heroNode();
        std::vector<std::string> names;
        for (const char* name : {"Weapon", "SecondaryWeapon", "Ring", "Ring2"}) {
            EquippableItem* item = slotNamed(name)->getItem();
            names.push_back(item ? item->getName() : "-");
        }
        return names;
    }
};

TEST_F(SwapTest, SwapsOnlyWhenEachSlotAcceptsWhatItReceives) {
    struct Case {
        const char* name;
        const char* weapon;
        const char* spare;
        const char* first;
        const char* second;
        bool swaps;
        std::vector<std::string> after;
    };
    // A swap is refused if either item would land in a slot that does not take it. Empty slots
    // differ: the opal may move into the empty Ring2, but a crossbow may not leave the weapon slot
    // for the empty spare one, though its type would fit there.
    const Case cases[] = {
        {"two crossbows",
         "Weapons/Repeater",
         "Weapons/Crossbow",
         "Weapon",
         "SecondaryWeapon",
         true,
         {"Crossbow", "Repeater", "Opal", "-"}},
        {"an axe would land in the crossbow slot",
         "Weapons/Axe",
         "Weapons/Crossbow",
         "SecondaryWeapon",
         "Weapon",
         false,
         {"Axe", "Crossbow", "Opal", "-"}},
        {"the weapon into an empty spare slot",
         "Weapons/Crossbow",
         nullptr,
         "Weapon",
         "SecondaryWeapon",
         false,
         {"Crossbow", "-", "Opal", "-"}},
        {"a ring into the empty second ring slot",
         "Weapons/Bow",
         nullptr,
         "Ring",
         "Ring2",
         true,
         {"Bow", "-", "-", "Opal"}},
        {"a ring onto the weapon slot",
         "Weapons/Bow",
         nullptr,
         "Ring",
         "Weapon",
         false,
         {"Bow", "-", "Opal", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over because an accepted swap is saved and would carry into the next
        // one.
        startOver();
        equip(VariantList{slot("Weapon", "Weapon", c.weapon), slot("SecondaryWeapon", "Weapon", c.spare),
                          slot("Ring", "Ring", "Equip/Opal"), slot("Ring2", "Ring")});
        EXPECT_EQ(actions().swap(slotNamed(c.first), slotNamed(c.second)), c.swaps);
        EXPECT_EQ(slotsAfterRelaunch(), c.after);
    }
}

// A swap is one hero save: a crash anywhere leaves each item in exactly one slot.
TEST_F(SwapTest, SwapSurvivesACrashAnywhere) {
    // -1 is the run without a crash; 0 to 2 break off after that many writes. The swap must be
    // complete after the relaunch in each run.
    for (int writes = -1; writes < 3; ++writes) {
        SCOPED_TRACE(writes);
        startOver();
        equip(VariantList{slot("Weapon", "Weapon", "Weapons/Bow"), slot("SecondaryWeapon", "Weapon"),
                          slot("Ring", "Ring", "Equip/Opal"), slot("Ring2", "Ring", "Equip/Ring")});
        ProfileStorage::setCrashAfterGroupWritesForTests(writes);
        EXPECT_TRUE(actions().swap(slotNamed("Ring"), slotNamed("Ring2")));
        ProfileStorage::setCrashAfterGroupWritesForTests(-1);
        EXPECT_EQ(slotsAfterRelaunch(), (std::vector<std::string>{"Bow", "-", "Ring", "Opal"}));
    }
}

}  // namespace
