/*
 * Drives named components through attachment, scene entry, updates and removal on one node, and
 * compares the order of their callbacks with expected lists. Probe components append lines such as
 * "Movement.onAdd" to the inherited log and record their updates in their own fields. The fixture
 * starts a scene but leaves the node outside it, so a test decides whether components join before
 * or after the node runs. Tests about destruction drain the autorelease pool first, since a
 * pending pool reference would delay the destructor.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

namespace {

using engine::Node;
using engine::RefPtr;
using Log = std::vector<std::string>;
using scenetest::ProbeComponent;

class ComponentContainerTest : public scenetest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = runScene();
        node = Node::create();
    }
    engine::Scene* scene = nullptr;
    // An owning handle, so the node survives being taken out of the scene; one test clears it on
    // purpose to let the node die.
    RefPtr<Node> node;
};

TEST_F(ComponentContainerTest, SecondComponentOfANameIsRefused) {
    ProbeComponent* first = ProbeComponent::create("Movement", &log);
    // The third argument makes a probe want updates. The count of 0 checked below shows that the
    // duplicate name is refused before the container even asks.
    ProbeComponent* second = ProbeComponent::create("Movement", &log, true);
    EXPECT_TRUE(node->addComponent(first));
    EXPECT_FALSE(node->addComponent(second));
    EXPECT_EQ(node->getComponent("Movement"), first);
    EXPECT_EQ(node->getComponents().size(), 1u);
    EXPECT_EQ(second->getOwner(), nullptr);
    EXPECT_EQ(second->askedForUpdate, 0);
    EXPECT_EQ(log, (Log{"Movement.onAdd"}));
    EXPECT_EQ(node->getComponent("Death"), nullptr);
}

TEST_F(ComponentContainerTest, UpdatesOnlyWhileTheNodeRunsAndIsNotPaused) {
    ProbeComponent* mover = ProbeComponent::create("Movement", &log, true);
    ProbeComponent* idle = ProbeComponent::create("Idle", &log);
    node->addComponent(mover);
    node->addComponent(idle);
    frames(2);
    EXPECT_TRUE(mover->updates.empty());

    scene->addChild(node);  // the node itself never called scheduleUpdate
    frames(2, 0.5f);
    EXPECT_EQ(mover->updates, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_TRUE(idle->updates.empty());

    node->pause();
    frames(1);
    node->resume();
    node->removeFromParentAndCleanup(false);
    frames(1);
    // Neither the paused frame nor the detached one adds an update, so the two from the running
    // frames are all there is.
    EXPECT_EQ(mover->updates.size(), 2u);
    EXPECT_EQ(mover->askedForUpdate, 1);
    EXPECT_EQ(idle->askedForUpdate, 1);
}

TEST_F(ComponentContainerTest, EveryOnEnterComesBeforeAnyNodeOnEnter) {
    node->addComponent(ProbeComponent::create("A", &log));
    node->addComponent(ProbeComponent::create("B", &log));
    log.clear();
    scene->addChild(node);
    node->removeFromParent();
    EXPECT_EQ(log, (Log{"A.onEnter", "B.onEnter", "A.nodeOnEnter", "B.nodeOnEnter", "A.onExit", "B.onExit"}));
}

TEST_F(ComponentContainerTest, RemovalFromARunningNodeExitsFirst) {
    scene->addChild(node);
    node->addComponent(ProbeComponent::create("A", &log));
    node->addComponent(ProbeComponent::create("B", &log));
    EXPECT_TRUE(node->removeComponent("A"));
    EXPECT_FALSE(node->removeComponent("A"));
    // Leaving the scene already sends B its onExit, so removing the components afterwards adds
    // just B.onRemove and no second exit.
    node->removeFromParent();
    node->removeAllComponents();
    EXPECT_EQ(log, (Log{"A.onAdd", "A.onEnter", "B.onAdd", "B.onEnter", "A.onExit", "A.onRemove", "B.onExit",
                        "B.onRemove"}));
    EXPECT_TRUE(node->getComponents().empty());
}

TEST_F(ComponentContainerTest, SiblingRemovedAndDestroyedInsideAnUpdate) {
    ProbeComponent* first = ProbeComponent::create("First", &log, true);
    ProbeComponent* second = ProbeComponent::create("Second", &log, true);
    bool secondDestroyed = false;
    second->destroyed = &secondDestroyed;
    node->addComponent(first);
    node->addComponent(second);
    scene->addChild(node);
    engine::AutoreleasePool::getInstance().drain();
    // Second sits after First in the same update pass, so it vanishes while the pass is still
    // walking the components. On the second frame the removal finds nothing.
    first->onUpdate = [this](float) { node->removeComponent("Second"); };
    frames(2);
    EXPECT_TRUE(secondDestroyed);
    EXPECT_EQ(first->updates.size(), 2u);
}

TEST_F(ComponentContainerTest, ComponentRemovesItselfAndItsNodeInsideItsUpdate) {
    ProbeComponent* self = ProbeComponent::create("Self", &log, true);
    bool destroyed = false;
    self->destroyed = &destroyed;
    node->addComponent(self);
    scene->addChild(node);
    Node* raw = node.get();
    // With this handle cleared and the pool drained, the scene is what keeps the node alive, so
    // the callback can destroy both node and component while they are in use.
    node = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    self->onUpdate = [self, raw](float) {
        raw->removeComponent(self);
        raw->removeFromParent();
    };
    frames(2);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ComponentContainerTest, SiblingAddedInsideNodeOnEnterStillEnters) {
    ProbeComponent* first = ProbeComponent::create("First", &log);
    first->onNodeEnter = [this] { node->addComponent(ProbeComponent::create("Late", &log, true)); };
    node->addComponent(first);
    log.clear();
    scene->addChild(node);
    // Late joins a node that is already running and therefore enters straight after onAdd. It gets
    // no nodeOnEnter for the entry in progress.
    EXPECT_EQ(log, (Log{"First.onEnter", "First.nodeOnEnter", "Late.onAdd", "Late.onEnter"}));
    frames(1);
    EXPECT_EQ(static_cast<ProbeComponent*>(node->getComponent("Late"))->updates.size(), 1u);
}

}  // namespace
