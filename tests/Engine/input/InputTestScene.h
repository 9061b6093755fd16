/*
 * Gives input tests an entered scene, helpers that build nodes and listeners, and a shared log to
 * compare with the expected order of callbacks. A test builds boxes, attaches recording listeners,
 * dispatches through the singleton dispatcher and then reads `calls`. Name a node before attaching
 * a listener to it, since the name is copied into the callbacks at that moment.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "scene/Node.h"

namespace engine::testing_input {

// A running scene of 100 x 100 boxes; every listener writes "<name>:<what>" into `calls`.
class InputSceneTest : public testing::Test {
protected:
    void SetUp() override {
        dispatcher.removeAllEventListeners();
        scene = Scene::create();
        scene->onEnter();
    }
    void TearDown() override {
        // The dispatcher outlives the fixture and the callbacks capture `this`, so a listener left
        // registered would write into a destroyed `calls`.
        dispatcher.removeAllEventListeners();
        // A test may already have taken the scene out of the running state.
        if (scene->isRunning()) scene->onExit();
        scene = nullptr;
    }

public:
    Node* box(Node* parent, const std::string& name, int z = 0, Vec2 origin = Vec2(0, 0)) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(Size(100, 100));
        node->setPosition(origin);
        parent->addChild(node, z);
        return node;
    }

    // A listener that claims touches inside its node's box.
    EventListenerTouchOneByOne* listenTouches(Node* node, bool swallow = true) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        const std::string name = node->getName();
        listener->onTouchBegan = [this, name](Touch* touch, Event& event) {
            // Recorded before the hit test, so a listener that refuses the touch still leaves a
            // ":began" entry.
            calls.push_back(name + ":began");
            return event.getCurrentTarget()->hitTest(touch->getLocation());
        };
        listener->onTouchMoved = [this, name](Touch*, Event&) { calls.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event&) { calls.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event&) { calls.push_back(name + ":cancelled"); };
        dispatcher.addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // A listener that records keys and consumes those equal to `consumed`.
    EventListenerKeyboard* listenKeys(Node* node, KeyCode consumed) {
        auto* listener = EventListenerKeyboard::create();
        const std::string name = node->getName();
        listener->onKeyReleased = [this, name, consumed](KeyCode key, Event& event) {
            calls.push_back(name + ":" + std::to_string(static_cast<int>(key)));
            // Stopping comes after recording, so the consumer shows up in `calls` too.
            if (key == consumed) event.stopPropagation();
        };
        dispatcher.addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    RefPtr<Scene> scene;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

}  // namespace engine::testing_input
