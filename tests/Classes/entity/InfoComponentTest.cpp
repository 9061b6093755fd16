/*
 * Pins down which write wins when InfoComponent meets the same key more than once: setup and
 * export fill only the gaps, while addValue overwrites.
 */
#include <gtest/gtest.h>

#include "entity/InfoComponent.h"

using namespace ww;
using engine::RefPtr;
using engine::Variant;
using engine::VariantMap;

TEST(InfoComponent, FirstWriteWinsInSetup) {
    RefPtr<InfoComponent> info = InfoComponent::create();
    info->setupWithDictionary({{"Name", "Goblin"}, {"Score", 10}});
    info->setupWithDictionary({{"Name", "Troll"}, {"IsSmall", true}});
    EXPECT_EQ(info->getValue("Name").asString(), "Goblin");
    EXPECT_EQ(info->getValue("Score").asInt(), 10);
    EXPECT_TRUE(info->getValue("IsSmall").asBool());

    info->addValue(Variant("Troll"), "Name");  // an explicit write replaces
    EXPECT_EQ(info->getValue("Name").asString(), "Troll");
}

TEST(InfoComponent, AbsentKeyGivesTheSharedNull) {
    RefPtr<InfoComponent> info = InfoComponent::create();
    EXPECT_FALSE(info->containsValue("Resources"));
    // Compares addresses, not values: a missing key must yield a reference to Variant::Null
    // itself, not to a temporary or a freshly inserted entry.
    EXPECT_EQ(&info->getValue("Resources"), &Variant::Null);
}

TEST(InfoComponent, ToValueMapKeepsWhatTheDictionaryHas) {
    RefPtr<InfoComponent> info = InfoComponent::create();
    info->setupWithDictionary({{"Name", "Goblin"}, {"Score", 10}});
    // Name is already taken, so the export may add Score but must leave "Kept" in place.
    VariantMap saved{{"Name", "Kept"}};
    info->toValueMap(saved);
    EXPECT_EQ(saved, (VariantMap{{"Name", "Kept"}, {"Score", 10}}));
}
