/*
 * Follows the link between a TagComponent and the global TagManager: a tag should resolve to its
 * node only while that node is in the running scene. The tests change one side at a time, by
 * entering, leaving, retagging, removing the component or destroying the node, and then look the
 * tag up. The fixture enters a scene by hand and clears the registry on both sides of a test,
 * since the manager is shared by the whole process.
 */
#include <gtest/gtest.h>

#include "app/TagManager.h"
#include "entity/TagComponent.h"
#include "scene/Node.h"

using namespace ww;
using engine::Node;
using engine::RefPtr;

namespace {

// A running scene (entered by hand) and a clean tag registry.
class TagComponentTest : public testing::Test {
protected:
    void SetUp() override {
        tags().clear();
        scene = engine::Scene::create();
        scene->onEnter();
    }
    void TearDown() override {
        // Leaves the scene before clearing, so that nodes still in it go through their normal exit
        // while the registry is intact.
        scene->onExit();
        tags().clear();
    }
    static TagManager& tags() { return TagManager::getInstance(); }
    RefPtr<engine::Scene> scene;
};

}  // namespace

TEST_F(TagComponentTest, RegisteredOnlyWhileInTheRunningScene) {
    RefPtr<Node> hero = Node::create();
    hero->addComponent(TagComponent::create("Hero"));
    EXPECT_EQ(tags().getObject("Hero"), nullptr);  // has an owner, has not entered

    scene->addChild(hero);
    EXPECT_EQ(tags().getObject("Hero"), hero.get());
    hero->removeFromParent();
    EXPECT_EQ(tags().getObject("Hero"), nullptr);
}

TEST_F(TagComponentTest, EntityThatNeverEnteredLeavesNothingBehind) {
    {
        RefPtr<Node> ghost = Node::create();
        auto* tag = TagComponent::create();
        ghost->addComponent(tag);
        // The component has an owner but the node is not running, so setting the tag must not
        // register it. Otherwise the registry would keep a pointer to a node destroyed at the
        // closing brace.
        tag->setTag("Ghost");
    }
    EXPECT_EQ(tags().getObject("Ghost"), nullptr);
}

TEST_F(TagComponentTest, SetTagTwiceMovesTheRegistration) {
    Node* wall = Node::create();
    scene->addChild(wall);
    auto* tag = TagComponent::create();
    wall->addComponent(tag);
    tag->setTag("First");
    // The node is already in the scene, so each setTag acts on the registry at once and has to
    // withdraw the previous name.
    tag->setTag("Second");
    EXPECT_EQ(tags().getObject("First"), nullptr);
    EXPECT_EQ(tags().getObject("Second"), wall);
}

TEST_F(TagComponentTest, GivingUpATagLeavesItsNewHolderAlone) {
    Node* oldHero = Node::create();
    auto* oldTag = TagComponent::create("Hero");
    oldHero->addComponent(oldTag);
    scene->addChild(oldHero);
    Node* newHero = Node::create();
    newHero->addComponent(TagComponent::create("Hero"));
    scene->addChild(newHero);
    // The later registration takes the tag over, although the old node is still in the scene with
    // the same tag.
    ASSERT_EQ(tags().getObject("Hero"), newHero);

    // Retagging withdraws "Hero" only if it still points to this component's own node; removing it
    // by name alone would unregister newHero. The same holds when the old node leaves below.
    oldTag->setTag("Retired");
    EXPECT_EQ(tags().getObject("Hero"), newHero);
    oldHero->removeFromParent();
    EXPECT_EQ(tags().getObject("Hero"), newHero);
    EXPECT_EQ(tags().getObject("Retired"), nullptr);
}

TEST_F(TagComponentTest, RemovingTheComponentOrDestroyingItsNodeUnregisters) {
    Node* boss = Node::create();
    boss->addComponent(TagComponent::create("Boss"));
    scene->addChild(boss);
    boss->removeComponent(TagComponent::COMPONENT_NAME);
    EXPECT_EQ(tags().getObject("Boss"), nullptr);

    Node* minion = Node::create();
    minion->addComponent(TagComponent::create("Minion"));
    scene->addChild(minion);
    scene->removeChild(minion);  // the scene held the last reference
    EXPECT_EQ(tags().getObject("Minion"), nullptr);
}

TEST_F(TagComponentTest, EmptyTagRegistersNothing) {
    Node* node = Node::create();
    auto* tag = TagComponent::create();
    tag->setupWithDictionary({});
    node->addComponent(tag);
    scene->addChild(node);
    EXPECT_EQ(tags().getObject(""), nullptr);
    // Setup on a node that is already running must register straight away, without waiting for
    // another entry.
    tag->setupWithDictionary({{"Tag", "Named"}});
    EXPECT_EQ(tags().getObject("Named"), node);
}
