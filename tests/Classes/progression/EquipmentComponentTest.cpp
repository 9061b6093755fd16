/*
 * Checks how items fill the slots of an equipment component, and what that does to the other
 * components of the same node. Item effects show up in the node's Armor attribute, and weapons are
 * handed to a recording weapon component. A slot's kind, its "Type" or else its "Name", decides
 * which items fit, and an item in a secondary slot has no effect until it is switched in. The
 * tests build equipment from dictionaries, read the node back, and take one saved form through a
 * profile relaunch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileTestFixture.h"
#include "base/Log.h"
#include "combat/EffectsComponent.h"
#include "entity/BaseComponent.h"
#include "progression/EquipmentComponent.h"
#include "progression/InventoryLoader.h"
#include "progression/WeaponItem.h"
#include "progression/WeaponUser.h"
#include "scene/Node.h"

using namespace ww;
using engine::RefPtr;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Stands in for the unit's weapon: records every weapon it is given, with its ammunition then.
class RecordingWeapon : public BaseComponent, public WeaponUser {
public:
    // The result is autoreleased, so the caller has to add it to a node or hold it. It carries the
    // component name that weapon users share.
    static RecordingWeapon* create() {
        auto* weapon = engine::makeAutoreleased<RecordingWeapon>();
        weapon->setName(WeaponUser::COMPONENT_NAME);
        return weapon;
    }
    bool init() { return true; }
    void setupWithWeaponInfo(WeaponItem* item) override {
        current = item;
        // The ammunition is copied into the text at the moment of the call, so later shots do not
        // change what was recorded.
        given.push_back(item->getItemName() + ":" + std::to_string(static_cast<int>(item->getAmmoCount())));
    }
    // Not owned: it is good only as long as a slot or the test holds the item.
    WeaponItem* current = nullptr;
    std::vector<std::string> given;
};

// The item adds bonus to the Armor attribute while it is worn. The type is what the filters
// compare, and most tests leave it empty.
VariantMap armour(const std::string& name, float bonus, const std::string& type = "") {
    return {{"Class", "Equip"},
            {"Name", name},
            {"Slot", "Armor"},
            {"Type", type},
            {"Effects",
             VariantList{VariantMap{
                 {"Class", "Modifier"}, {"Attribute", "Armor"}, {"Type", "Summand"}, {"Value", bonus}}}}};
}

VariantMap weapon(const std::string& name, int ammo) {
    return {{"Class", "Weapon"}, {"Name", name}, {"MaxAmmo", 10}, {"Ammo", ammo}};
}

class EquipmentTest : public ww::testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // Slot data can name these items by path without the extension, as in "Equip/Plate".
        writeData("Equip/Plate.plist", armour("Plate", 5));
        writeData("Equip/Cloth.plist", armour("Cloth", 1));
        node_ = engine::Node::create();
        weapon_ = RecordingWeapon::create();
        node_->addComponent(weapon_);
    }

    // The component joins the node before the setup, because the setup already equips items, and
    // those act on the node's other components.
    EquipmentComponent& equipment(const VariantMap& dictionary) {
        EquipmentComponent* component = EquipmentComponent::create();
        node_->addComponent(component);
        component->setupWithDictionary(dictionary);
        return *component;
    }

    // The fixture adds no effects component of its own. A missing component or attribute therefore
    // reads 0, the same as wearing nothing.
    float armor() const {
        EffectsComponent* effects = findComponent<EffectsComponent>(node_.get());
        Attribute* attribute = effects ? effects->getAttribute("Armor") : nullptr;
        return attribute ? attribute->getValue() : 0;
    }

    // An item of a class that cannot be equipped gives null here.
    static RefPtr<EquippableItem> item(const VariantMap& dictionary) {
        return dynamic_cast<EquippableItem*>(InventoryLoader::getInstance().createInventoryItem(dictionary));
    }

    RefPtr<engine::Node> node_;
    // Kept alive by the first node, so a test that replaces node_ must not use it afterwards.
    RecordingWeapon* weapon_ = nullptr;
};

TEST_F(EquipmentTest, SlotsOfOneKindFillTheFirstEmptyThenReplaceTheLast) {
    // The second slot differs in name, but its "Type" gives it the same kind as the first.
    EquipmentComponent& slots =
        equipment({{"Slots", VariantList{VariantMap{{"Name", "Armor"}},
                                         VariantMap{{"Name", "Armor2"}, {"Type", "Armor"}}}}});
    RefPtr<EquippableItem> plate = item(armour("Plate", 5));
    RefPtr<EquippableItem> cloth = item(armour("Cloth", 1));
    RefPtr<EquippableItem> spare = item(armour("Spare", 2));
    EXPECT_TRUE(slots.equipItem(plate));
    EXPECT_TRUE(slots.equipItem(cloth));
    EXPECT_EQ(slots.getItemForSlot("Armor"), plate.get());
    EXPECT_EQ(slots.getItemForSlot("Armor2"), cloth.get());
    EXPECT_FLOAT_EQ(armor(), 6);
    // With both slots taken, the last one gives up its item: 5 + 1 = 6 becomes 5 + 2 = 7.
    EXPECT_TRUE(slots.equipItem(spare));
    EXPECT_EQ(slots.getItemForSlot("Armor2"), spare.get());
    EXPECT_FLOAT_EQ(armor(), 7);  // the replaced item's effects went with it
    EXPECT_EQ(slots.getEquippedItems().size(), 2u);

    // Taking off the plate leaves the spare's 2.
    slots.removeItemFromSlot(slots.getSlot("Armor"));
    EXPECT_FLOAT_EQ(armor(), 2);
    EXPECT_FALSE(slots.getItemForSlot("Armor"));
}

TEST_F(EquipmentTest, AnItemNoSlotTakesChangesNothing) {
    EquipmentComponent& slots =
        equipment({{"Slots", VariantList{VariantMap{{"Name", "Armor"}, {"Item", "Equip/Plate"}}}}});
    RefPtr<EquippableItem> ring = item({{"Class", "Equip"}, {"Name", "Ring"}, {"Slot", "Ring"}});
    EXPECT_FALSE(slots.canEquipItem(ring));
    EXPECT_FALSE(slots.equipItem(ring));
    // Naming a slot does not get round the check of kinds. The plate that was there must stay,
    // along with its 5 armour.
    EXPECT_FALSE(slots.equipItem(ring, slots.getSlot("Armor")));
    EXPECT_EQ(slots.getItemForSlot("Armor")->getName(), "Plate");
    EXPECT_FLOAT_EQ(armor(), 5);
}

TEST_F(EquipmentTest, SecondaryWeaponWaitsUntilTheSwitchAndEachKeepsItsAmmunition) {
    EquipmentComponent& slots =
        equipment({{"Slots", VariantList{VariantMap{{"Name", "Weapon"}, {"Item", weapon("Bow", 3)}},
                                         VariantMap{{"Name", "SecondaryWeapon"},
                                                    {"Type", "Weapon"},
                                                    {"Item", weapon("Crossbow", 7)}}}}});
    EXPECT_TRUE(slots.getSlot("SecondaryWeapon")->isSecondary());
    EXPECT_TRUE(slots.hasSecondaryItem("Weapon"));
    // The setup hands over the bow alone. The crossbow waits in its slot and the weapon component
    // hears nothing of it.
    EXPECT_EQ(weapon_->given, (std::vector<std::string>{"Bow:3"}));

    // Written through to the item itself, so the count goes with the bow when it is switched out
    // and the last hand-over below reads "Bow:1" and not "Bow:3".
    weapon_->current->setAmmoCount(1);  // shots fired with the bow
    slots.switchToSecondaryItem("Weapon");
    EXPECT_EQ(slots.getItemForSlot("Weapon")->getName(), "Crossbow");
    weapon_->current->setAmmoCount(4);
    slots.switchToSecondaryItem("Weapon");
    EXPECT_EQ(weapon_->given, (std::vector<std::string>{"Bow:3", "Crossbow:7", "Bow:1"}));
    // After two switches the crossbow is back in the secondary slot with the 4 it had left.
    EXPECT_FLOAT_EQ(static_cast<WeaponItem*>(slots.getItemForSlot("SecondaryWeapon"))->getAmmoCount(), 4);
}

TEST_F(EquipmentTest, SetUpSlotsFromData) {
    struct Case {
        const char* name;
        VariantMap slot;
        const char* item;  // in the slot after setup, or nullptr
        bool secondary;
    };
    // Each row is one slot's data. An item can come from a path, an inline dictionary or a random
    // list, and a plain "Item" wins over the list. The last two rows show both ways to make a slot
    // secondary: by flag and by name.
    const Case cases[] = {
        {"item path", {{"Name", "Armor"}, {"Item", "Equip/Plate"}}, "Plate", false},
        {"inline item", {{"Name", "Armor"}, {"Item", armour("Inline", 1)}}, "Inline", false},
        {"random item of one",
         {{"Name", "Armor"}, {"RandomItem", VariantList{"Equip/Cloth"}}},
         "Cloth",
         false},
        {"empty random item", {{"Name", "Armor"}, {"RandomItem", VariantList{}}}, nullptr, false},
        {"item wins over random",
         {{"Name", "Armor"}, {"Item", "Equip/Plate"}, {"RandomItem", VariantList{"Equip/Cloth"}}},
         "Plate",
         false},
        {"not equippable",
         {{"Name", "Armor"}, {"Item", VariantMap{{"Class", "Consumable"}}}},
         nullptr,
         false},
        {"secondary flag",
         {{"Name", "Armor"}, {"Type", "Armor"}, {"Secondary", true}, {"Item", "Equip/Plate"}},
         "Plate",
         true},
        {"secondary by name",
         {{"Name", "SecondaryArmor"}, {"Type", "Armor"}, {"Item", "Equip/Plate"}},
         "Plate",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScopedLogCapture log;
        // A new node for each case, so the effects of the previous case do not add to this one's
        // armour.
        node_ = engine::Node::create();
        EquipmentComponent& slots = equipment({{"Slots", VariantList{c.slot}}});
        ASSERT_EQ(slots.getSlots().size(), 1u);
        const EquipmentSlot& slot = *slots.getSlots()[0];
        EXPECT_EQ(slot.isSecondary(), c.secondary);
        EXPECT_EQ(slot.getSlotKind(), "Armor");
        if (c.item) {
            ASSERT_TRUE(slot.getItem());
            EXPECT_EQ(slot.getItem()->getName(), c.item);
        } else {
            EXPECT_FALSE(slot.getItem());
        }
        // Plate gives 5; the other items in the table, Inline and Cloth, give 1.
        const float bonus = c.item ? (std::string(c.item) == "Plate" ? 5.0f : 1.0f) : 0.0f;
        // An item in a secondary slot is held but adds nothing.
        EXPECT_FLOAT_EQ(armor(), c.secondary ? 0 : bonus);
        // An empty random list leaves the slot empty without this message; only the item of the
        // wrong class is reported.
        EXPECT_EQ(log.contains("cannot be equipped"), std::string(c.name) == "not equippable");
    }
}

TEST_F(EquipmentTest, FiltersComeAfterTheSetUpItems) {
    writeData("Equip/Iron.plist", armour("Iron", 2, "Iron"));
    // The slot's own item would fail the filter. It stays because filters are applied after the
    // setup has filled the slots, so they bind later items only.
    EquipmentComponent& slots =
        equipment({{"Slots", VariantList{VariantMap{{"Name", "Armor"}, {"Item", "Equip/Iron"}}}},
                   {"Filters", VariantList{VariantMap{{"SlotType", "Armor"}, {"ItemType", "Gold"}}}}});
    EXPECT_EQ(slots.getItemForSlot("Armor")->getName(), "Iron");
    EXPECT_FALSE(slots.canEquipItem(item(armour("Iron2", 2, "Iron"))));
    EXPECT_TRUE(slots.canEquipItem(item(armour("Gold", 2, "Gold"))));
    // The filters are written back in the form they were read, or they would be lost on the next
    // save.
    EXPECT_EQ(slots.asValueMap().at("Filters"),
              Variant(VariantList{VariantMap{{"SlotType", "Armor"}, {"ItemType", "Gold"}}}));
}

TEST_F(EquipmentTest, SavedFormComesBackWithInlineItemsToo) {
    EquipmentComponent& slots = equipment(
        {{"Slots", VariantList{VariantMap{{"Name", "Armor"}, {"Item", armour("Inline", 1)}},
                               VariantMap{{"Name", "Body"}, {"Type", "Armor"}, {"Item", "Equip/Plate"}},
                               VariantMap{{"Name", "Ring"}}}}});
    const VariantMap original = slots.asValueMap();
    // Stores the node's equipment in the profile under the hero's name, from where the relaunched
    // profile reads it back.
    profile().updateHero("Witcher", node_.get());

    const VariantMap saved = relaunch().getHero("Witcher").at("Equipment").asValueMap();
    // A fresh node, so the armour below comes from the loaded items alone: 1 inline and 5 from the
    // plate.
    node_ = engine::Node::create();
    EquipmentComponent& loaded = equipment(saved);
    ASSERT_EQ(loaded.getSlots().size(), 3u);
    EXPECT_EQ(loaded.getItemForSlot("Armor")->getName(), "Inline");
    // The item was named without an extension, but its file path has one.
    EXPECT_EQ(loaded.getItemForSlot("Body")->getFilePath(), "Equip/Plate.plist");
    EXPECT_FALSE(loaded.getItemForSlot("Ring"));
    EXPECT_EQ(loaded.getSlot("Body")->getSlotKind(), "Armor");
    EXPECT_FLOAT_EQ(armor(), 6);
    const VariantList& before = original.at("Slots").asValueList();
    // Kept in a variable because the list below refers into it.
    const VariantMap resaved = loaded.asValueMap();
    const VariantList& after = resaved.at("Slots").asValueList();
    ASSERT_EQ(after.size(), before.size());
    // Compares the slots in order, by the keys that define them. The items were checked above.
    for (std::size_t i = 0; i < before.size(); ++i)
        for (const char* key : {"Name", "Type", "Secondary"})
            EXPECT_EQ(after[i].asValueMap().at(key), before[i].asValueMap().at(key)) << i << " " << key;
}

TEST_F(EquipmentTest, DataAndUsageErrorsAreReported) {
    engine::ScopedLogCapture log;
    // A dictionary without "Slots" gives a usable component with no slots, and one report.
    EquipmentComponent& none = equipment({});
    EXPECT_TRUE(none.getSlots().empty());
    EXPECT_TRUE(log.contains("\"Slots\""));

    node_ = engine::Node::create();
    // The slot without a name is dropped and the other one is kept.
    EquipmentComponent& slots =
        equipment({{"Slots", VariantList{VariantMap{{"Type", "Armor"}}, VariantMap{{"Name", "Armor"}}}}});
    EXPECT_EQ(slots.getSlots().size(), 1u);
    EXPECT_TRUE(log.contains("without \"Name\""));

    // Same name and kind as a real slot but another object: slots are told apart by identity, not
    // by name.
    RefPtr<EquipmentSlot> foreign = EquipmentSlot::create("Armor", "Armor", false);
    slots.removeItemFromSlot(foreign);
    EXPECT_TRUE(log.contains("not one of this equipment's"));
    // The capture spans both components: one report each for the missing slots, the missing name
    // and the foreign slot.
    EXPECT_EQ(log.assertionCount(), 3u);
}

}  // namespace
