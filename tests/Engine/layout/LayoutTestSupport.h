/*
 * Provides the recording classes and the base fixture for tests that read layouts. Probe nodes and
 * an owner implement the reader's callback interfaces, accept a fixed set of names and write what
 * they accept, resolve or load into one shared event log, which lets a test check order across
 * objects. The fixture clears that log and resets the engine singletons around each test, so state
 * doesn't leak from one test to the next. Registration and search paths are in place once its
 * SetUp has run, and a read must wait for that.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioEngine.h"
#include "input/EventDispatcher.h"
#include "layout/LayoutInterfaces.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace layouttest {

using engine::Node;

// Everything the probes below are told, in order ("loaded:Panel", "member:Screen<-Title", ...).
inline std::vector<std::string>& events() {
    // A local static in an inline function is one object for the whole program, so each test file
    // that includes this header appends to the same log. It outlives the tests, which is why SetUp
    // has to clear it.
    static std::vector<std::string> log;
    return log;
}

// A custom-class node that takes the member names and custom properties it is given, resolves
// the selectors it is given, and records what reaches it.
class ProbeNode : public Node,
                  public engine::LayoutMemberAssigner,
                  public engine::LayoutCustomPropertyAssigner,
                  public engine::LayoutSelectorResolver,
                  public engine::LayoutNodeLoadedListener {
public:
    ProbeNode(std::string label, std::set<std::string> members, std::set<std::string> properties)
        : label_(std::move(label)),
          acceptedMembers_(std::move(members)),
          acceptedProperties_(std::move(properties)) {}

    // A refused name leaves no trace in either list; returning false lets the reader offer it to
    // the next candidate. Accepted nodes are kept as plain pointers, so they are valid only while
    // the tree lives.
    bool onAssignLayoutMember(const std::string& name, Node* node) override {
        if (!acceptedMembers_.count(name)) return false;
        members.emplace_back(name, node);
        events().push_back("member:" + label_ + "<-" + name);
        return true;
    }
    // Unlike members, a property set twice keeps only its last value, and nothing goes into the
    // event log.
    bool onAssignLayoutCustomProperty(Node*, const std::string& name, const engine::Variant& value) override {
        if (!acceptedProperties_.count(name)) return false;
        properties[name] = value;
        return true;
    }
    // Null means that this node doesn't know the selector. The returned callback captures `this`,
    // so the node must still exist when it is called; the name is captured by value because the
    // argument is only a reference.
    Callback onResolveLayoutSelector(const std::string& name, Node*) override {
        if (name != "heal" && name != "PreSetup") return nullptr;
        return [this, name](Node* sender) {
            calls.emplace_back(name, sender);
            events().push_back("call:" + name);
        };
    }
    // Takes the member count at the moment of loading, which shows later whether the subtree had
    // been assigned by then. The "(other)" suffix appears if the node reported isn't this probe
    // itself.
    void onLayoutNodeLoaded(Node* node) override {
        loadedWithMembers = members.size();
        events().push_back("loaded:" + label_ + (node == this ? "" : "(other)"));
    }

    // Gives the earliest node assigned under the name, or null if there is none; for repeated
    // names, go through `members` directly.
    Node* member(const std::string& name) const {
        for (const auto& [n, node] : members)
            if (n == name) return node;
        return nullptr;
    }

    std::vector<std::pair<std::string, Node*>> members;
    std::map<std::string, engine::Variant> properties;
    std::vector<std::pair<std::string, Node*>> calls;
    std::size_t loadedWithMembers = 0;

private:
    std::string label_;
    std::set<std::string> acceptedMembers_, acceptedProperties_;
};

// The document root class of the fixtures: takes the screen-level members.
class Screen : public ProbeNode {
public:
    static Screen* create() { return engine::makeAutoreleased<Screen>(); }
    // With an empty property set the root refuses every custom property, so those offered to it
    // move on.
    Screen() : ProbeNode("Screen", {"Panel", "Title", "SpellButton", "Mover", "Glow"}, {}) {}
};

// A nested widget: takes its own "Icon" and four custom properties.
class Panel : public ProbeNode {
public:
    static Panel* create() { return engine::makeAutoreleased<Panel>(); }
    Panel() : ProbeNode("Panel", {"Icon"}, {"Count", "Speed", "Caption", "Shown"}) {}
};

// The object a layout is read for.
class Owner : public engine::LayoutMemberAssigner,
              public engine::LayoutCustomPropertyAssigner,
              public engine::LayoutSelectorResolver,
              public engine::LayoutNodeLoadedListener {
public:
    // Records the name before deciding, so `members` also holds names the owner turned down. It
    // accepts "Hero/Witcher" and whatever begins with "Level".
    bool onAssignLayoutMember(const std::string& name, Node* node) override {
        members.emplace_back(name, node);
        events().push_back("member:Owner<-" + name);
        return name == "Hero/Witcher" || name.rfind("Level", 0) == 0;
    }
    bool onAssignLayoutCustomProperty(Node*, const std::string& name, const engine::Variant& value) override {
        if (name != "ForOwner") return false;
        properties[name] = value;
        return true;
    }
    // The callback points back at this owner and changes its counter, so the owner has to outlive
    // the nodes that hold it.
    Callback onResolveLayoutSelector(const std::string& name, Node*) override {
        if (name != "StartQuest") return nullptr;
        return [this, name](Node*) {
            ++startQuestCalls;
            events().push_back("call:" + name);
        };
    }
    void onLayoutNodeLoaded(Node* node) override {
        loadedRoot = node;
        events().push_back("loaded:Owner");
    }

    std::vector<std::pair<std::string, Node*>> members;
    std::map<std::string, engine::Variant> properties;
    int startQuestCalls = 0;
    Node* loadedRoot = nullptr;
};

// Fixture files as the only search paths, a fresh director and class library.
class LayoutTest : public testing::Test {
protected:
    void SetUp() override {
        // The log and the singletons outlive a test object, so anything left by an earlier test
        // has to go before the first read.
        events().clear();
        engine::Director::getInstance().reset();
        engine::EventDispatcher::getInstance().removeAllEventListeners();
        engine::FileUtils::getInstance().resetForTests();
        engine::FileUtils::getInstance().setSearchPaths(
            {std::string(WW_SOURCE_DIR) + "/tests/fixtures/layout/",
             std::string(WW_SOURCE_DIR) + "/GameResources/"});
        // The names are those that the layout files give as their node class; a read that comes
        // earlier would not find them.
        library.registerClass<Screen>("Screen");
        library.registerClass<Panel>("Panel");
    }
    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::EventDispatcher::getInstance().removeAllEventListeners();
        engine::FileUtils::getInstance().resetForTests();
        // Drained last, after the director has let go of its scene, so the nodes are released
        // while `owner` and `library`, destroyed only after TearDown, still exist.
        engine::AutoreleasePool::getInstance().drain();
    }
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance().mainLoop(dt);
    }
    // A running scene holding `node`.
    engine::Scene* show(Node* node) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(node);
        engine::Director::getInstance().runWithScene(scene);
        // One frame of zero length lets the scene enter and autoplay start without moving any
        // animation forward.
        frames(1, 0);
        return scene;
    }

    engine::NodeClassLibrary library;
    // Declared after `library` because it is built from it; members are constructed in this order
    // and destroyed in reverse.
    engine::LayoutReader reader{library};
    Owner owner;
};

}  // namespace layouttest
