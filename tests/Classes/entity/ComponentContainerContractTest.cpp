/*
 * Pins down what game components rely on from the engine's node: unique component names, and when
 * and in which order the hooks are called. A probe writes each hook into a log owned by the test,
 * and the tests compare that log in full, so an extra or missing call fails too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entity/BaseComponent.h"
#include "scene/Node.h"

using namespace ww;
using engine::RefPtr;

namespace {

// Records the hooks the node calls on a game component.
class HookProbe : public BaseComponent {
public:
    static HookProbe* create(std::vector<std::string>* log, const char* name = "Probe") {
        auto* component = engine::makeAutoreleased<HookProbe>();
        component->setName(name);
        component->log_ = log;
        return component;
    }
    bool shouldScheduleUpdate() const override {
        log_->push_back("asked");
        return true;
    }
    void onEnter() override { log_->push_back("enter"); }
    void nodeOnEnter() override { log_->push_back("nodeOnEnter"); }
    void update(float) override { log_->push_back("update"); }

private:
    // Borrowed, not owned: each test declares its log ahead of the node, so it is destroyed after
    // the node.
    std::vector<std::string>* log_ = nullptr;
};

}  // namespace

TEST(ComponentContainerContract, DuplicateNamesAreRefused) {
    std::vector<std::string> log;
    RefPtr<engine::Node> node = engine::Node::create();
    HookProbe* first = HookProbe::create(&log);
    // Held by a RefPtr because the refusing node takes no ownership, and the probe is still
    // examined afterwards.
    RefPtr<HookProbe> second = HookProbe::create(&log);
    EXPECT_TRUE(node->addComponent(first));
    EXPECT_FALSE(node->addComponent(second));
    EXPECT_EQ(node->getComponent("Probe"), first);
    EXPECT_EQ(second->getOwner(), nullptr);
    EXPECT_EQ(node->getComponents().size(), 1u);
}

TEST(ComponentContainerContract, UpdateAskedOnceAndNodeOnEnterAfterEnter) {
    std::vector<std::string> log;
    RefPtr<engine::Scene> scene = engine::Scene::create();
    RefPtr<engine::Node> node = engine::Node::create();
    node->addComponent(HookProbe::create(&log));
    // The question is asked on attaching, before any scene is entered.
    EXPECT_EQ(log, std::vector<std::string>{"asked"});

    scene->addChild(node);
    scene->onEnter();
    scene->onExit();
    scene->onEnter();
    // Entering twice repeats both hooks but not the question, so the answer given on attaching has
    // to hold for later entries as well.
    EXPECT_EQ(log, (std::vector<std::string>{"asked", "enter", "nodeOnEnter", "enter", "nodeOnEnter"}));
    scene->onExit();
}
