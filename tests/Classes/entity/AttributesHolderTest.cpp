/*
 * Checks the name-to-attribute table that entities use, and the creation of modifiers from
 * dictionaries. The holder keeps one reference per registered attribute and passes modifier calls
 * on to the attribute found by name. Captured log output tells silent refusals from those that
 * raise an assertion.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "entity/AttributesHolder.h"
#include "entity/Modifier.h"
#include "entity/MultiplierModifier.h"
#include "entity/SummandModifier.h"

using namespace ww;
using engine::RefPtr;
using engine::ScopedLogCapture;

TEST(AttributesHolder, RegisteringAgainReleasesThePrevious) {
    AttributesHolder holder;
    RefPtr<Attribute> first = Attribute::create(1);
    const unsigned references = first->getReferenceCount();
    holder.registerAttribute("Speed", first);
    EXPECT_EQ(first->getReferenceCount(), references + 1);
    // The same name replaces the entry, and the old attribute's count drops back to the baseline
    // while the local RefPtr keeps it alive for the check.
    holder.registerAttribute("Speed", Attribute::create(2));
    EXPECT_EQ(first->getReferenceCount(), references);
    EXPECT_EQ(holder.getAttribute("Speed")->getValue(), 2);
    EXPECT_EQ(holder.getAttribute("Armor"), nullptr);
}

TEST(AttributesHolder, ModifiersByName) {
    AttributesHolder holder;
    holder.registerAttribute("Speed", Attribute::create(10));
    RefPtr<Modifier> slow = MultiplierModifier::create(-0.5f);
    holder.addModifier("Speed", slow);
    // The modifier contributes -0.5 * 10 = -5, so 5 is left.
    EXPECT_EQ(holder.getAttribute("Speed")->getValue(), 5);
    holder.removeModifier("Speed", slow);
    EXPECT_EQ(holder.getAttribute("Speed")->getValue(), 10);

    EXPECT_TRUE(holder.setValueForAttribute("Speed", 3));
    EXPECT_EQ(holder.getAttribute("Speed")->getValue(), 3);
    // An unknown name is signalled by the return value, and no attribute is created for it.
    EXPECT_FALSE(holder.setValueForAttribute("Armor", 3));
}

TEST(AttributesHolder, UnknownNameIsReportedButAnEmptyHolderIsQuiet) {
    RefPtr<Modifier> bonus = SummandModifier::create(1);
    const unsigned references = bonus->getReferenceCount();
    ScopedLogCapture log;
    AttributesHolder empty;
    empty.addModifier("Speed", bonus);
    empty.removeModifier("Speed", bonus);
    EXPECT_EQ(log.assertionCount(), 0u);

    // One registered attribute is enough to make an unknown name an error: each of the two calls
    // below logs one assertion, and neither keeps a reference to the modifier.
    AttributesHolder holder;
    holder.registerAttribute("Speed", Attribute::create(1));
    holder.addModifier("Armor", bonus);
    EXPECT_TRUE(log.contains("function:addModifier"));
    holder.removeModifier("Armor", bonus);
    EXPECT_TRUE(log.contains("function:removeModifier"));
    EXPECT_EQ(log.assertionCount(), 2u);
    EXPECT_EQ(bonus->getReferenceCount(), references);
}

TEST(ModifierCreate, FromDictionary) {
    RefPtr<Modifier> multiplier = Modifier::create({{"Type", "Multiplier"}, {"Value", "0.25"}});
    ASSERT_TRUE(multiplier);
    // The numeric string is converted, and apply returns only the contribution, 8 * 0.25 = 2, not
    // the new total of 10.
    EXPECT_FLOAT_EQ(multiplier->apply(8), 2);
    RefPtr<Modifier> summand = Modifier::create({{"Type", "Summand"}});
    ASSERT_TRUE(summand);
    EXPECT_EQ(summand->apply(8), 0);  // "Value" defaults to 0
    // Cloning hands back the same object, so holders of a clone share it.
    EXPECT_EQ(summand->clone(), summand.get());

    ScopedLogCapture log;
    EXPECT_EQ(Modifier::create({{"Type", "Divider"}, {"Value", 2}}), nullptr);
    EXPECT_TRUE(log.contains("Undefined modifier type: Divider"));
    // A missing type also gives null but logs no assertion, which is why the count stays at 1 from
    // the unknown type above.
    EXPECT_EQ(Modifier::create({{"Value", 2}}), nullptr);
    EXPECT_EQ(log.assertionCount(), 1u);
}
