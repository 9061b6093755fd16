/*
 * Builds prefabs from component dictionaries and checks three things: the merged data, the nodes
 * made from it, and the cached files it came from. A prefab may derive from another through
 * "Prefab", given as a path or an inline map, with "Overrides" applied on top by slash-separated
 * key path. LoaderTest supplies the component factories and the data-file cache, and SetUp adds
 * one base file that the tests derive from. Because cached dictionaries are shared, several tests
 * read the cache again after changing a prefab to prove that nothing leaked back.
 */
#include <gtest/gtest.h>

#include "EntityTestSupport.h"
#include "app/ValueCache.h"
#include "base/Log.h"
#include "entity/Prefab.h"
#include "skeleton/SkeletonAnimation.h"

using namespace ww;
using engine::RefPtr;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

class PrefabTest : public entitytest::LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        // Shots is a list of two maps so that override paths can be tried with a list index, both
        // in range and out of range.
        cacheFile(
            "Units/Base.plist",
            {{"Renderer", entitytest::nodeRenderer()},
             {"Health", VariantMap{{"MaxHealth", 100}}},
             {"Weapon",
              VariantMap{{"Shots", VariantList{VariantMap{{"Damage", 10}}, VariantMap{{"Damage", 20}}}}}}});
    }
    static const Variant& cached(const std::string& path) {
        return ValueCache::getInstance().getCachedValue(path);
    }
};

}  // namespace

TEST_F(PrefabTest, DerivedOverridesLeaveTheCachedBaseUntouched) {
    registerPlain("Weapon");
    // In "Weapon/Shots/1/Damage" the 1 is a list index, so the second shot goes from 20 to 99.
    // Once "Prefab" is present, sibling keys such as "Ignored" do not become components.
    RefPtr<Prefab> prefab = Prefab::create(
        VariantMap{{"Prefab", "Units/Base.plist"},
                   {"Overrides", VariantMap{{"Health/MaxHealth", 250}, {"Weapon/Shots/1/Damage", 99}}},
                   {"Ignored", VariantMap{}}});
    ASSERT_TRUE(prefab);
    EXPECT_FALSE(prefab->hasComponent("Ignored"));
    EXPECT_FALSE(prefab->hasComponent("Overrides"));
    EXPECT_EQ(getValueForKeyPath(prefab->getComponentsInfo(), "Weapon/Shots").asValueList()[1],
              Variant(VariantMap{{"Damage", 99}}));

    RefPtr<engine::Node> unit = prefab->instantiate();
    ASSERT_TRUE(unit);
    EXPECT_FLOAT_EQ(findComponent<entitytest::HealthStandIn>(unit)->maxHealth(), 250);

    // An override written through to the shared dictionary would show up here as 250, and below as
    // 99, for every later user of the file.
    EXPECT_EQ(getValueForKeyPath(cached("Units/Base.plist").asValueMap(), "Health/MaxHealth").asInt(), 100);
    EXPECT_EQ(getValueForKeyPath(cached("Units/Base.plist").asValueMap(), "Weapon/Shots")
                  .asValueList()[1]
                  .asValueMap()
                  .at("Damage")
                  .asInt(),
              20);
}

TEST_F(PrefabTest, ChainsAreBuiltFromTheInnermostFileOutwards) {
    cacheFile("Units/Elite.plist",
              {{"Prefab", "Units/Base.plist"}, {"Overrides", VariantMap{{"Health/MaxHealth", 300}}}});
    // MaxHealth passes through four layers: Base gives 100, Elite makes it 300, the inline map
    // only adds Armor 5, and the outermost overrides set 900. Applying them in the opposite order
    // would end with a lower value.
    RefPtr<Prefab> boss =
        Prefab::create(VariantMap{{"Prefab", VariantMap{{"Prefab", "Units/Elite.plist"},
                                                        {"Overrides", VariantMap{{"Health/Armor", 5}}}}},
                                  {"Overrides", VariantMap{{"Health/MaxHealth", 900}}}});
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->getComponentInfo("Health"), (VariantMap{{"Armor", 5}, {"MaxHealth", 900}}));
    EXPECT_EQ(
        cached("Units/Elite.plist").asValueMap().at("Overrides").asValueMap().at("Health/MaxHealth").asInt(),
        300);
}

TEST_F(PrefabTest, ChainThatComesBackToItselfBuildsNothing) {
    cacheFile("Units/LoopA.plist", {{"Prefab", "Units/LoopB.plist"}});
    // The way back to LoopA goes through an inline map, which has no path of its own, so cycle
    // detection has to carry the visited files across that step.
    cacheFile("Units/LoopB.plist", {{"Prefab", VariantMap{{"Prefab", "Units/LoopA.plist"}}}});
    cacheFile("Units/Self.plist", {{"Prefab", "Units/Self.plist"}});
    for (const char* path : {"Units/LoopA.plist", "Units/Self.plist"}) {
        engine::ScopedLogCapture log;
        EXPECT_EQ(Prefab::createWithContentsOfFile(path), nullptr) << path;
        // The failure passes up through the levels of the chain but is reported once, not once per
        // level.
        EXPECT_EQ(log.assertionCount(), 1u) << path;
    }
}

TEST_F(PrefabTest, SameBaseTwiceInOneChainIsNoCycle) {
    // Two siblings deriving from one file are fine: only a file inside its own derivation is a loop.
    cacheFile("Units/Twice.plist", {{"Prefab", VariantMap{{"Prefab", "Units/Base.plist"}}}});
    EXPECT_TRUE(Prefab::createWithContentsOfFile("Units/Twice.plist"));
    // Loading again would fail if the first call had left its paths marked as still being built.
    EXPECT_TRUE(Prefab::createWithContentsOfFile("Units/Twice.plist"));
}

TEST_F(PrefabTest, BadOverridePathIsReportedAndSkipped) {
    engine::ScopedLogCapture log;
    // A path must already exist up to its last key. "Missing" is no component and index 7 is
    // outside a list of two, giving two reports, while Regen lacks only the final key and is
    // added.
    RefPtr<Prefab> prefab = Prefab::create(VariantMap{
        {"Prefab", "Units/Base.plist"},
        {"Overrides",
         VariantMap{{"Missing/MaxHealth", 1}, {"Weapon/Shots/7/Damage", 2}, {"Health/Regen", 3}}}});
    ASSERT_TRUE(prefab);
    EXPECT_EQ(log.assertionCount(), 2u);
    EXPECT_FALSE(prefab->hasComponent("Missing"));
    EXPECT_EQ(prefab->getComponentInfo("Health").at("Regen").asInt(), 3);  // the final key is created
}

TEST_F(PrefabTest, CreateFromVariantByKind) {
    // A string is taken as a file path and a map as the prefab's contents; a number or a null
    // yields no prefab.
    EXPECT_TRUE(Prefab::create(Variant("Units/Base.plist")));
    EXPECT_TRUE(Prefab::create(Variant(VariantMap{{"Renderer", entitytest::nodeRenderer()}})));
    EXPECT_EQ(Prefab::create(Variant(3)), nullptr);
    EXPECT_EQ(Prefab::create(Variant()), nullptr);
}

TEST_F(PrefabTest, KeepingSomeComponentsDropsTheRendererUntilOneIsSet) {
    for (const char* name : {"Skills", "Casting"}) registerPlain(name);
    RefPtr<Prefab> prefab = Prefab::createWithContentsOfFile("Units/Base.plist");
    for (const char* name : {"Skills", "Info", "Casting"}) prefab->addComponent(name, {});

    // Health, Weapon and Renderer go, leaving the three components just added. Names are kept by
    // list, so even the renderer gets no exemption.
    prefab->removeAllComponentsExcept({"Skills", "Info", "Casting"});
    EXPECT_EQ(prefab->getComponentsInfo().size(), 3u);
    EXPECT_FALSE(prefab->hasComponent("Renderer"));
    {
        engine::ScopedLogCapture log;
        // The renderer decides which node is created, so without one there is nothing to attach
        // the components to.
        EXPECT_EQ(prefab->instantiate(), nullptr);
        EXPECT_EQ(log.assertionCount(), 1u);
    }

    prefab->setEmptySkeletonRenderer();
    RefPtr<engine::Node> hero = prefab->instantiate();
    ASSERT_TRUE(hero);
    EXPECT_NE(dynamic_cast<engine::SkeletonAnimation*>(hero.get()), nullptr);
    for (const char* name : {"Skills", "Info", "Casting"}) EXPECT_TRUE(hero->getComponent(name)) << name;

    // Replaces the skeleton renderer set above. The same prefab can be instantiated repeatedly,
    // each time from its current data.
    prefab->setEmptyRenderer();
    RefPtr<engine::Node> plain = prefab->instantiate();
    ASSERT_TRUE(plain);
    EXPECT_EQ(dynamic_cast<engine::SkeletonAnimation*>(plain.get()), nullptr);
}

TEST_F(PrefabTest, EditingAPrefabNeverChangesTheCachedFile) {
    RefPtr<Prefab> prefab = Prefab::createWithContentsOfFile("Units/Base.plist");
    prefab->override({{"Health/MaxHealth", 1}});
    // Weapon already exists in the base, so this swaps its dictionary for an empty one; if the
    // data were shared, the cached Shots would vanish.
    prefab->addComponent("Weapon", {});
    const VariantMap& base = cached("Units/Base.plist").asValueMap();
    EXPECT_EQ(getValueForKeyPath(base, "Health/MaxHealth").asInt(), 100);
    EXPECT_FALSE(getValueForKeyPath(base, "Weapon/Shots").isNull());

    // Capture starts here so that only the lookup of the absent component is counted.
    engine::ScopedLogCapture log;
    EXPECT_TRUE(prefab->getComponentInfo("Absent").empty());
    EXPECT_EQ(log.assertionCount(), 1u);
}
