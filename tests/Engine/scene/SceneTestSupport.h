/*
 * Gives scene tests a clean director for each test, plus a node and a component that write down
 * the callbacks they receive. A test starts a scene with runScene, attaches probes that point at
 * the fixture's log, and advances time with frames. The probes append lines such as "name.enter"
 * to that shared log, so one vector shows the order of callbacks across several objects. Optional
 * hooks let a test act from inside a callback.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "scene/Component.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace scenetest {

// Every scene test starts and ends with a fresh director and an empty autorelease pool.
class DirectorTest : public testing::Test {
protected:
    void SetUp() override { director().reset(); }
    void TearDown() override {
        // The reset comes before the drain, so objects it leaves to the pool are released here and
        // not in the next test.
        director().reset();
        engine::AutoreleasePool::getInstance().drain();
    }
    static engine::Director& director() { return engine::Director::getInstance(); }
    // A running scene to attach nodes to.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director().runWithScene(scene);
        return scene;
    }
    // Each pass is one full main loop with the same step: frames(3, 0.5f) advances 1.5 s in three
    // loops.
    void frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) director().mainLoop(dt);
    }
    // What probes report; a member so that it outlives the scenes torn down after the test.
    std::vector<std::string> log;
};

// A node that reports what happens to it; `onUpdate` and `onDraw` may be set by a test.
class ProbeNode : public engine::Node {
public:
    static ProbeNode* create(std::vector<std::string>* log = nullptr, std::string name = {}) {
        auto* node = engine::makeAutoreleased<ProbeNode>();
        node->log_ = log;
        node->setName(std::move(name));
        return node;
    }
    ~ProbeNode() override {
        if (destroyed) *destroyed = true;
    }
    void onEnter() override {
        // Recorded before the base call, so whatever Node::onEnter sets off is logged after this
        // line.
        record("enter");
        Node::onEnter();
    }
    void onExit() override {
        record("exit");
        Node::onExit();
    }
    void update(float dt) override {
        updates.push_back(dt);
        if (onUpdate) onUpdate(dt);
    }
    void draw(engine::Renderer&, const engine::AffineTransform&) override {
        record("draw");
        if (onDraw) onDraw();
    }

    std::vector<float> updates;
    std::function<void(float)> onUpdate;
    std::function<void()> onDraw;
    // Written by the destructor, so the flag must outlive the node. A local of the test body is
    // already gone when TearDown resets the director.
    bool* destroyed = nullptr;

private:
    // Without a log nothing is recorded; an unnamed node logs just ".enter".
    void record(const char* what) {
        if (log_) log_->push_back(getName() + "." + what);
    }
    std::vector<std::string>* log_ = nullptr;
};

// A component that reports its callbacks.
class ProbeComponent : public engine::Component {
public:
    static ProbeComponent* create(const std::string& name, std::vector<std::string>* log,
                                  bool updates = false) {
        auto* c = engine::makeAutoreleased<ProbeComponent>();
        c->setName(name);
        c->log_ = log;
        c->wantsUpdate_ = updates;
        return c;
    }
    ~ProbeComponent() override {
        if (destroyed) *destroyed = true;
    }
    void onEnter() override { record("onEnter"); }
    void onExit() override { record("onExit"); }
    void onAdd() override { record("onAdd"); }
    void onRemove() override { record("onRemove"); }
    void nodeOnEnter() override {
        record("nodeOnEnter");
        if (onNodeEnter) onNodeEnter();
    }
    bool shouldScheduleUpdate() const override {
        // Counts the queries from inside a const method, which is why the counter is mutable.
        ++askedForUpdate;
        return wantsUpdate_;
    }
    void update(float dt) override {
        updates.push_back(dt);
        if (onUpdate) onUpdate(dt);
    }

    mutable int askedForUpdate = 0;
    std::vector<float> updates;
    std::function<void(float)> onUpdate;
    std::function<void()> onNodeEnter;
    bool* destroyed = nullptr;

private:
    void record(const char* what) {
        if (log_) log_->push_back(getName() + "." + what);
    }
    std::vector<std::string>* log_ = nullptr;
    bool wantsUpdate_ = false;
};

}  // namespace scenetest
