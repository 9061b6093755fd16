#include <gtest/gtest.h>

#include <limits>

#include "EntityTestSupport.h"
#include "base/Log.h"
#include "entity/ComponentsLoader.h"
#include "entity/InfoComponent.h"
#include "entity/NodeLinkComponent.h"
#include "entity/Prefab.h"
#include "entity/TagComponent.h"
#include "media/SpriteFrame.h"
#include "media/SpriteFrameCache.h"
#include "media/Texture2D.h"
#include "scene/Director.h"
#include "skeleton/SkeletonAnimation.h"

using namespace ww;
using engine::RefPtr;
using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

namespace {

// Set up before its sibling in the prefab's (alphabetical) order, it looks for that sibling.
class SiblingSeeker : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Aim";
    static SiblingSeeker* create() {
        auto* component = engine::makeAutoreleased<SiblingSeeker>();
        component->setName(COMPONENT_NAME);
        return component;
    }
    void setupWithDictionary(const VariantMap&) override {
        // The answer is recorded at setup time, because a lookup made later would succeed whatever
        // the attaching order was.
        foundSibling = getComponent<entitytest::HealthStandIn>() != nullptr;
    }
    bool foundSibling = false;
};

class ComponentsLoaderTest : public entitytest::LoaderTest {
protected:
    RefPtr<engine::Node> instantiate(const VariantMap& dictionary) {
        RefPtr<Prefab> prefab = Prefab::create(dictionary);
        // A prefab that cannot be created ends in the same null as one that fails to instantiate,
        // so callers check a single result.
        return prefab ? prefab->instantiate() : nullptr;
    }
    static VariantMap skeletonRenderer(float scale) {
        return {{"Type", "Skeleton"}, {"Path", "CriticalDamage"}, {"Scale", scale}};
    }
};

}  // namespace

// "Aim" sorts before "Health", so attaching and setting up one entry at a time would leave the
// flag false. The flag can only be true if the sibling is attached before the first setup runs.
TEST_F(ComponentsLoaderTest, SetupFindsSiblingsAttachedAfterIt) {
    registerStandIn("Aim", [] { return SiblingSeeker::create(); });
    RefPtr<engine::Node> unit = instantiate({{"Renderer", entitytest::nodeRenderer()},
                                             {"Aim", VariantMap{}},
                                             {"Health", VariantMap{{"MaxHealth", 40}}}});
    ASSERT_TRUE(unit);
    EXPECT_TRUE(findComponent<SiblingSeeker>(unit)->foundSibling);
    EXPECT_FLOAT_EQ(findComponent<entitytest::HealthStandIn>(unit)->maxHealth(), 40);
    // No entry asks for this component: the loader adds it by itself.
    EXPECT_TRUE(findComponent<NodeLinkComponent>(unit));
    // The new entity belongs to no parent, so placing it in a scene is up to the caller.
    EXPECT_EQ(unit->getParent(), nullptr);
}

TEST_F(ComponentsLoaderTest, EffectsEntryConfiguresTheOneEffectsComponent) {
    registerStandIn("Effects", [] { return entitytest::EffectsStandIn::create(); });
    RefPtr<engine::Node> plain = instantiate({{"Renderer", entitytest::nodeRenderer()}});
    ASSERT_TRUE(plain);
    // The component exists without an "Effects" entry but has had no setup call, so it must work
    // with its defaults.
    EXPECT_EQ(findComponent<entitytest::EffectsStandIn>(plain)->setups, 0);  // every entity has one

    const VariantMap effects{{"Resistances", VariantMap{{"Fire", 0.5}}}};
    RefPtr<engine::Node> unit = instantiate({{"Renderer", entitytest::nodeRenderer()}, {"Effects", effects}});
    ASSERT_TRUE(unit);
    int effectsComponents = 0;
    // Counting by name shows that the entry configures the built-in component and does not attach
    // a second one beside it.
    for (engine::Component* component : unit->getComponents())
        effectsComponents += component->getName() == "Effects";
    EXPECT_EQ(effectsComponents, 1);
    auto* standIn = findComponent<entitytest::EffectsStandIn>(unit);
    EXPECT_EQ(standIn->setups, 1);
    EXPECT_EQ(standIn->lastSetup, effects);
}

// Three entities need only two cache entries, since the key joins the path with the scale as a
// percentage: 0.5 gives "CriticalDamage50" and 0.75 gives "CriticalDamage75". The two half-scale
// entities must point to the very same data object.
TEST_F(ComponentsLoaderTest, SkeletonDataIsSharedPerPathAndScale) {
    RefPtr<engine::Node> half = instantiate({{"Renderer", skeletonRenderer(0.5f)}});
    RefPtr<engine::Node> threeQuarters = instantiate({{"Renderer", skeletonRenderer(0.75f)}});
    RefPtr<engine::Node> halfAgain = instantiate({{"Renderer", skeletonRenderer(0.5f)}});
    ASSERT_TRUE(half && threeQuarters && halfAgain);

    EXPECT_EQ(loader().getCachedSkeletonsCount(), 2u);
    engine::SkeletonData* halfData = loader().getCachedSkeletonData("CriticalDamage50");
    ASSERT_TRUE(halfData);
    EXPECT_TRUE(loader().getCachedSkeletonData("CriticalDamage75"));
    auto dataOf = [](engine::Node* node) {
        // The address is compared, not the content, because sharing is what matters. The cast
        // relies on the prefab's type being "Skeleton"; another node type would make it null.
        return &dynamic_cast<engine::SkeletonAnimation*>(node)->getSkeletonData();
    };
    EXPECT_EQ(dataOf(half), halfData);
    EXPECT_EQ(dataOf(halfAgain), halfData);
    EXPECT_NE(dataOf(threeQuarters), halfData);
    // The loaded data does not carry the prefab scale alone: it is multiplied by 0.25, giving
    // 0.125 here, while the cache key uses the plain 0.5.
    EXPECT_FLOAT_EQ(halfData->getScale(), 0.5f * 0.25f);

    loader().clearCache();
    EXPECT_EQ(loader().getCachedSkeletonsCount(), 0u);
    // Clearing drops only the cache's hold on the data. This comparison is by address, so it also
    // shows that the entity was not switched to newly loaded data.
    EXPECT_EQ(dataOf(half), halfData);  // live entities keep their data
}

// The scale is turned into whole percent and put straight after the path: 0.5 gives 50 and 1 gives
// 100. Zero is a valid scale for a key.
TEST_F(ComponentsLoaderTest, SkeletonCacheKeys) {
    EXPECT_EQ(ComponentsLoader::skeletonCacheKey("Goblin", 0.5f), "Goblin50");
    EXPECT_EQ(ComponentsLoader::skeletonCacheKey("Goblin", 1), "Goblin100");
    EXPECT_EQ(ComponentsLoader::skeletonCacheKey("Goblin", 0), "Goblin0");
}

TEST_F(ComponentsLoaderTest, RendererLookAndNodeScale) {
    VariantMap renderer = skeletonRenderer(1);
    // "Scale" stays at 1 from the helper and goes into the skeleton data, while "NodeScale" sets
    // the scale of the node, so the two must not be mixed up. Inserting leaves existing keys
    // alone, and these are new ones.
    renderer.insert({{"NodeScale", 0.8f},
                     {"Anchor", "0.5,0"},
                     {"ZOrder", 3},
                     {"Opacity", 256 + 128},
                     {"Color", "10,20,30"}});
    RefPtr<engine::Node> unit = instantiate({{"Renderer", renderer}});
    ASSERT_TRUE(unit);
    EXPECT_FLOAT_EQ(unit->getScale(), 0.8f);
    EXPECT_EQ(unit->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(unit->getLocalZOrder(), 3);
    // The opacity keeps only its low eight bits: 384 - 256 = 128. Clamping would give 255 instead.
    EXPECT_EQ(unit->getOpacity(), 128);
    EXPECT_EQ(unit->getColor(), (engine::Color3B{10, 20, 30}));
}

// Without a loader for actions, the entry costs the entity its actions but not its existence. The
// message is an ordinary log line, not an assertion, unlike the data errors that stop the build.
TEST_F(ComponentsLoaderTest, ActionsEntryIsReportedAndSkippedWithoutALoader) {
    VariantMap renderer = entitytest::nodeRenderer();
    renderer["Actions"] = VariantList{VariantMap{{"Type", "FadeIn"}}};
    engine::ScopedLogCapture log;
    RefPtr<engine::Node> unit = instantiate({{"Renderer", renderer}});
    ASSERT_TRUE(unit);
    EXPECT_TRUE(log.contains("Actions"));
    EXPECT_EQ(log.assertionCount(), 0u);
    EXPECT_EQ(unit->getNumberOfRunningActions(), 0u);
}

TEST_F(ComponentsLoaderTest, DataErrorsBuildNoEntity) {
    // Each row breaks one thing, so a failure points to a single check. In the last row the scale
    // is finite, but 3e38 as a percentage is far beyond what an int can hold.
    const VariantMap cases[] = {
        {{"Health", VariantMap{}}},                                          // no renderer
        {{"Renderer", VariantMap{{"Type", "Hologram"}}}},                    // unknown type
        {{"Renderer", VariantMap{}}},                                        // no type
        {{"Renderer", VariantMap{{"Type", "Sprite"}}}},                      // sprite without a frame
        {{"Renderer", VariantMap{{"Type", "Skeleton"}, {"Path", "Nope"}}}},  // missing skeleton
        {{"Renderer", entitytest::nodeRenderer()}, {"Unregistered", VariantMap{}}},
        // scales that do not fit the cache key (converting them to int was undefined behaviour)
        {{"Renderer", skeletonRenderer(std::numeric_limits<float>::infinity())}},
        {{"Renderer", skeletonRenderer(std::numeric_limits<float>::quiet_NaN())}},
        {{"Renderer", skeletonRenderer(3e38f)}},
    };
    for (const VariantMap& prefab : cases) {
        // A fresh capture per case makes each one produce its own assertion; a shared log would
        // let the first failure satisfy the rest.
        engine::ScopedLogCapture log;
        EXPECT_EQ(instantiate(prefab), nullptr) << Variant(prefab).description();
        EXPECT_GE(log.assertionCount(), 1u) << Variant(prefab).description();
    }
    // A failed build must leave nothing behind in the cache, or a later request with the same key
    // could pick up an unusable entry.
    EXPECT_EQ(loader().getCachedSkeletonsCount(), 0u);
}

TEST_F(ComponentsLoaderTest, AttachComponentReturnsTheRefusedDuplicate) {
    RefPtr<engine::Node> node = engine::Node::create();
    BaseComponent* first = loader().attachComponent(node, "Health", {{"MaxHealth", 10}});
    // The node already has a "Health" and refuses this one, yet the loader still returns the new
    // component. A non-null result therefore does not prove that the component is attached; only
    // asking the node does.
    BaseComponent* second = loader().attachComponent(node, "Health");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(node->getComponent("Health"), first);

    engine::ScopedLogCapture log;
    // Null is kept for names without a factory, and is reported once.
    EXPECT_EQ(loader().attachComponent(node, "NoSuchThing"), nullptr);
    EXPECT_EQ(log.assertionCount(), 1u);
}

TEST_F(ComponentsLoaderTest, OverrideAttributesSetsOrAttaches) {
    RefPtr<engine::Node> unit =
        instantiate({{"Renderer", entitytest::nodeRenderer()}, {"Health", VariantMap{}}});
    ASSERT_TRUE(unit);
    const VariantMap overrides{{"Health", VariantMap{{"MaxHealth", "300"}}},
                               {"Info", VariantMap{{"Name", "Troll"}}}};

    // With false, only components already on the node are changed: "Health" goes to 300, converted
    // from a string, and "Info" is skipped.
    loader().overrideAttributes(unit, overrides, false);
    EXPECT_FLOAT_EQ(findComponent<entitytest::HealthStandIn>(unit)->maxHealth(), 300);
    EXPECT_FALSE(findComponent<InfoComponent>(unit));

    // With true, the missing "Info" is attached and configured from the same dictionary, and
    // "Health" simply receives 300 again.
    loader().overrideAttributes(unit, overrides, true);
    ASSERT_TRUE(findComponent<InfoComponent>(unit));
    EXPECT_EQ(findComponent<InfoComponent>(unit)->getValue("Name").asString(), "Troll");
}

// A registered name whose factory attaches the component under another name, as "EnemyUnit"
// attaches "UnitController": overrides keyed by the registered name reach that component, on a
// node that has it and on one that gets it attached.
TEST_F(ComponentsLoaderTest, OverrideFindsTheComponentByItsAttachedName) {
    registerStandIn("EnemyStandIn", [] {
        entitytest::HealthStandIn* component = entitytest::HealthStandIn::create();
        // This replaces the name set by create, so the registered name and the name on the node
        // differ, and a lookup by the dictionary key alone would miss the component.
        component->setName("UnitController");
        return component;
    });
    const VariantMap overrides{{"EnemyStandIn", VariantMap{{"MaxHealth", 250}}}};
    // The first pass overrides a component the prefab attached, the second starts from a bare node
    // and relies on the override to attach it.
    for (const bool fromPrefab : {true, false}) {
        RefPtr<engine::Node> unit =
            fromPrefab
                ? instantiate({{"Renderer", entitytest::nodeRenderer()}, {"EnemyStandIn", VariantMap{}}})
                : RefPtr<engine::Node>(engine::Node::create());
        ASSERT_TRUE(unit);
        engine::ScopedLogCapture log;
        loader().overrideAttributes(unit, overrides, true);
        auto* controller = dynamic_cast<entitytest::HealthStandIn*>(unit->getComponent("UnitController"));
        ASSERT_TRUE(controller) << fromPrefab;
        EXPECT_FLOAT_EQ(controller->maxHealth(), 250) << fromPrefab;
        // Had the override missed the existing component, it would have tried to attach another;
        // nothing may appear under the registered name.
        EXPECT_FALSE(unit->getComponent("EnemyStandIn")) << fromPrefab;
        EXPECT_EQ(log.assertionCount(), 0u) << fromPrefab;
        EXPECT_EQ(loader().getAttachedName("EnemyStandIn"), "UnitController");
    }
}

TEST_F(ComponentsLoaderTest, FrameworkComponentsAreRegistered) {
    for (const char* name : {"Tag", "Info"}) EXPECT_TRUE(loader().hasComponentLoader(name)) << name;
    RefPtr<engine::Node> unit = instantiate({{"Renderer", entitytest::nodeRenderer()},
                                             {"Tag", VariantMap{{"Tag", "Boss"}}},
                                             {"Info", VariantMap{{"Score", 5}}}});
    ASSERT_TRUE(unit);
    EXPECT_EQ(findComponent<TagComponent>(unit)->getTag(), "Boss");
    EXPECT_EQ(findComponent<InfoComponent>(unit)->getValue("Score").asInt(), 5);
}

namespace {

// Frames "Spark0".."Spark1" of a tiny texture in the sprite-frame cache.
class SpriteRendererTest : public ComponentsLoaderTest {
protected:
    // The base fixture is set up first and torn down last, so its state is there for the whole
    // life of the frames. The director is a singleton and is reset on both sides, to keep a
    // running scene from leaking between tests.
    void SetUp() override {
        ComponentsLoaderTest::SetUp();
        engine::Director::getInstance().reset();
        engine::Texture2D* texture =
            engine::Texture2D::createWithRGBA(std::vector<uint8_t>(8 * 4 * 4, 255), 8, 4);
        for (int i = 0; i < 2; ++i)
            frames().addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(i * 4.f, 0, 4, 4)),
                                    "Spark" + std::to_string(i));
    }
    void TearDown() override {
        // The frame cache outlives the test, so these entries have to be removed by hand, or later
        // tests would find them.
        for (const char* name : {"Spark0", "Spark1"}) frames().removeSpriteFrameByName(name);
        engine::Director::getInstance().reset();
        ComponentsLoaderTest::TearDown();
    }
    static engine::SpriteFrameCache& frames() { return engine::SpriteFrameCache::getInstance(); }
};

}  // namespace

TEST_F(SpriteRendererTest, AnimationRunsItsCountThenRemovesTheNode) {
    RefPtr<engine::Node> parent = engine::Node::create();
    // "Animation" names the common prefix of the frames, so "Spark" plays "Spark0" and "Spark1",
    // while "Frame" gives the full name of the starting picture.
    RefPtr<engine::Node> spark = instantiate({{"Renderer", VariantMap{{"Type", "Sprite"},
                                                                      {"Frame", "Spark0"},
                                                                      {"Scale", 2},
                                                                      {"Animation", "Spark"},
                                                                      {"AnimationDuration", 0.2f},
                                                                      {"AnimationRepeatCount", 2},
                                                                      {"AutoRemove", true}}}});
    ASSERT_TRUE(spark);
    EXPECT_FLOAT_EQ(spark->getScale(), 2);
    // Repeating and removing run as one action, which exists before the node enters a scene.
    EXPECT_EQ(spark->getNumberOfRunningActions(), 1u);
    auto scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    scene->addChild(spark);

    // Three steps of 0.1 s make 0.3 s, less than the 0.4 s of the two runs, so the node is still
    // in the scene. Three more make 0.6 s, and the node has removed itself. The RefPtr keeps it
    // alive for the last check.
    for (int i = 0; i < 3; ++i) engine::Director::getInstance().mainLoop(0.1f);
    EXPECT_EQ(spark->getParent(), scene);  // two runs of 0.2 s
    for (int i = 0; i < 3; ++i) engine::Director::getInstance().mainLoop(0.1f);
    EXPECT_EQ(spark->getParent(), nullptr);
}

TEST_F(SpriteRendererTest, UnknownFrameBuildsNoEntity) {
    engine::ScopedLogCapture log;
    // A named frame that is not in the cache fails the whole entity, so no empty sprite takes its
    // place.
    EXPECT_EQ(instantiate({{"Renderer", VariantMap{{"Type", "Sprite"}, {"Frame", "Nope"}}}}), nullptr);
    EXPECT_GE(log.assertionCount(), 1u);
}
