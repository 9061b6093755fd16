#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/EventDispatcherHelper.h"
#include "entity/ScreenTrackerComponent.h"
#include "input/EventDispatcher.h"
#include "scene/Node.h"

using namespace ww;
using engine::RefPtr;

TEST(ScreenTrackerComponent, PostsOpenScreenWhenItsNodeEnters) {
    engine::EventDispatcher::getInstance().removeAllEventListeners();
    std::vector<std::string> opened;
    int owner = 0;
    EventDispatcherHelper::getInstance().addEventListener(
        "OpenScreen",
        [&opened](engine::EventCustom& event) {
            opened.push_back(static_cast<engine::Variant*>(event.getUserData())->asString());
        },
        &owner);

    RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->onEnter();
    RefPtr<engine::Node> screen = engine::Node::create();
    screen->addComponent(ScreenTrackerComponent::create("Inventory"));
    EXPECT_TRUE(opened.empty());
    scene->addChild(screen);
    EXPECT_EQ(opened, std::vector<std::string>{"Inventory"});

    scene->onExit();
    EventDispatcherHelper::getInstance().removeEventListenersForTarget(&owner);
    engine::EventDispatcher::getInstance().removeAllEventListeners();
}
