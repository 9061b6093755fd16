/*
 * Checks how named packs of effects are added, timed out, replaced and saved by the profile's
 * StaticEffectsManager. Packs go in as dictionaries with a duration, and getEffects builds effect
 * objects from them, sweeping out expired packs on the way. The fixture counts the update events
 * in posted_, so a test can tell one change from two, and clock_ moves time by hand.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "Classes/progression/SkillTestSupport.h"
#include "ProfileTestFixture.h"
#include "app/GameEvent.h"
#include "base/Log.h"
#include "combat/Effect.h"
#include "progression/StaticEffectsManager.h"

using engine::RefPtr;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace ww::testing {
namespace {

// A value as text, numbers by value whatever their width (a float saved comes back a double).
std::string describe(const Variant& value) {
    // Lists and maps are walked to any depth. Numbers go through std::to_string as doubles with
    // six decimals, so 5 and 5.0 give the same text.
    if (value.isList()) {
        std::string text = "[";
        for (const Variant& element : value.asValueList()) text += describe(element) + ",";
        return text + "]";
    }
    if (value.isMap()) {
        std::string text = "{";
        for (const auto& [key, element] : value.asValueMap()) text += key + ":" + describe(element) + ",";
        return text + "}";
    }
    return value.isNumber() ? std::to_string(value.asDouble()) : value.asString();
}

class StaticEffectsTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        updates_ = listenEvent(StaticEffectsManager::EFFECTS_UPDATED_EVENT,
                               [this](StaticEffectsManager*) { ++posted_; });
    }
    // Asked of the profile on each call, because resetForTests and relaunch replace the manager.
    StaticEffectsManager& manager() { return *profile().getStaticEffectsManager(); }

    const VariantList twoEffects{summand("Damage", 5), summand("MaxHealth", 50, "Health")};
    const VariantList oneEffect{summand("CriticalChance", 0.1f)};
    int posted_ = 0;
    EventSubscription updates_;
};

TEST_F(StaticEffectsTest, NoFileGivesNoPacksAndWritesNothing) {
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty file" : "no file");
        Profile::resetForTests();
        std::filesystem::remove_all(dir_ / "Profiles");
        if (empty)
            engine::FileUtils::getInstance().writeValueMapToFile({},
                                                                 profilePath(Profile::STATIC_EFFECTS_FILE));
        EXPECT_TRUE(manager().getEffects().empty());
        EXPECT_EQ(posted_, 0);
        // Reading must leave the disk as it was: the file exists afterwards just when the row
        // wrote it.
        EXPECT_EQ(std::filesystem::exists(profilePath(Profile::STATIC_EFFECTS_FILE)), empty);
    }
}

TEST_F(StaticEffectsTest, EveryHandOutBuildsFreshEffectsPackByPack) {
    manager().addEffects("A", twoEffects, 60);
    manager().addEffects("B", oneEffect, 0);
    const std::vector<RefPtr<Effect>> first = manager().getEffects();
    const std::vector<RefPtr<Effect>> second = manager().getEffects();
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    const char* names[] = {"ModifierDamage", "ModifierHealthMaxHealth", "ModifierCriticalChance"};
    std::set<const Effect*> seen;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i]->getName(), names[i]);
        EXPECT_EQ(second[i]->getName(), names[i]);
        seen.insert(first[i].get());
        seen.insert(second[i].get());
        EXPECT_FALSE(first[i]->isRunning());
    }
    // Both lists are still alive, so no address can be used twice: 2 x 3 effects must give 6
    // pointers.
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(StaticEffectsTest, AnExpiredPackIsSweptWithOneWrite) {
    manager().addEffects("Short", oneEffect, 30);
    manager().addEffects("Long", twoEffects, 90);
    // The two adds have already posted, so the count starts again here.
    posted_ = 0;
    clock_.advance(30);  // "Short" ends exactly now: not later than now is expired
    EXPECT_EQ(manager().getEffects().size(), 2u);
    EXPECT_EQ(manager().getEffects().size(), 2u);
    // The first read dropped "Short" and posted; the second found nothing expired and stayed
    // silent. At 30 + 60 = 90 "Long" ends too, for a second post.
    EXPECT_EQ(posted_, 1);
    const VariantMap saved = readSaved(Profile::STATIC_EFFECTS_FILE);
    EXPECT_EQ(saved.count("Short"), 0u);
    EXPECT_EQ(saved.count("Long"), 1u);
    clock_.advance(60);
    EXPECT_TRUE(manager().getEffects().empty());
    EXPECT_EQ(posted_, 2);
}

TEST_F(StaticEffectsTest, AddingUnderAHeldNameReplacesThatPackAtTheEnd) {
    manager().addEffects("A", twoEffects, 60);
    manager().addEffects("B", oneEffect, 60);
    {
        engine::ScopedLogCapture log;
        manager().addEffects("A", oneEffect, 0);
        EXPECT_EQ(log.assertionCount(), 1u);
        EXPECT_TRUE(log.contains("static effects pack A added twice"));
    }
    ASSERT_EQ(manager().getEntries().size(), 2u);
    EXPECT_EQ(manager().getEntries()[0].name, "B");
    EXPECT_EQ(manager().getEntries()[1].name, "A");
    EXPECT_EQ(manager().getEntries()[1].effects, oneEffect);
    // A duration of 0 means no end, kept as the largest double.
    EXPECT_EQ(manager().getEntries()[1].expireTime, std::numeric_limits<double>::max());
    // Three adds, three posts: a replacement counts as one change, not as a removal and an add.
    EXPECT_EQ(posted_, 3);
}

TEST_F(StaticEffectsTest, SavingAndLoadingKeepsEveryPack) {
    manager().addEffects("A", twoEffects, 60);
    manager().addEffects("B", oneEffect, -1);
    // A copy, since relaunching replaces the manager these entries belong to; the loaded ones are
    // read by reference from the new manager.
    const std::vector<StaticEffectsManager::EffectEntryInfo> before = manager().getEntries();
    const std::vector<StaticEffectsManager::EffectEntryInfo>& after =
        relaunch().getStaticEffectsManager()->getEntries();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& pack : before) {
        // Packs are matched by name, so their order after loading is left open.
        auto same = std::find_if(after.begin(), after.end(),
                                 [&](const auto& loaded) { return loaded.name == pack.name; });
        ASSERT_NE(same, after.end()) << pack.name;
        // Expiry times are compared exactly, with no tolerance: saving must not round them.
        EXPECT_EQ(same->expireTime, pack.expireTime) << pack.name;
        EXPECT_EQ(describe(same->effects), describe(pack.effects)) << pack.name;
    }
}

}  // namespace
}  // namespace ww::testing
