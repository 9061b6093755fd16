/*
 * Checks that a ScreenTrackerComponent reports its screen when its node enters a running scene,
 * first to analytics and then as an OPEN_SCREEN event. The recorder and the event listener append
 * to one shared log, so a single comparison proves both the content and the order. The analytics
 * service and the dispatcher are global, so the test installs its own and clears them at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameEvents.h"
#include "bridges/AnalyticsService.h"
#include "entity/ScreenTrackerComponent.h"
#include "input/EventDispatcher.h"
#include "scene/Node.h"

using namespace ww;
using engine::RefPtr;

namespace {

// Records the screen views it is told, into the same log as the events.
class ScreenViewRecorder : public AnalyticsService {
public:
    explicit ScreenViewRecorder(std::vector<std::string>& log) : log_(log) {}
    void setTrackingId(const std::string&) override {}
    void setDispatchIntervalSeconds(int) override {}
    void setLoggingEnabled(bool) override {}
    void startSession() override {}
    void stopSession() override {}
    void sendEvent(const std::string&, const std::string&, const std::string&, long) override {}
    void sendScreenView(const std::string& screenName) override { log_.push_back("view " + screenName); }

private:
    std::vector<std::string>& log_;
};

}  // namespace

TEST(ScreenTrackerComponent, ReportsTheScreenViewThenPostsOpenScreenWhenItsNodeEnters) {
    engine::EventDispatcher::getInstance().removeAllEventListeners();
    std::vector<std::string> log;
    ScreenViewRecorder analytics(log);
    AnalyticsService::setInstance(&analytics);
    EventSubscription subscription = listenEvent(
        GameEvents::OPEN_SCREEN, [&log](const std::string& screen) { log.push_back("event " + screen); });

    RefPtr<engine::Scene> scene = engine::Scene::create();
    // Entered by hand, so that addChild below makes the new node enter at once.
    scene->onEnter();
    RefPtr<engine::Node> screen = engine::Node::create();
    screen->addComponent(ScreenTrackerComponent::create("Inventory"));
    // Attaching the component must not report anything: its node is not in a scene yet.
    EXPECT_TRUE(log.empty());
    scene->addChild(screen);
    EXPECT_EQ(log, (std::vector<std::string>{"view Inventory", "event Inventory"}));

    scene->onExit();
    // The recorder is a local, so the global pointer to it is cleared before it goes out of scope.
    AnalyticsService::setInstance(nullptr);
    engine::EventDispatcher::getInstance().removeAllEventListeners();
}
