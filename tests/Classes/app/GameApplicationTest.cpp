/*
 * Checks what the application does at its first launch, when it goes to the background and
 * returns, and when it fills the loading queue. The first two groups run on a temporary writable
 * directory, and every singleton that reads saved state is reset around them. The lifecycle tests
 * write application events and analytics calls into one shared list, so their order relative to
 * each other can be compared. The queue test instead uses the shipped resources and the generated
 * index.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/platform/TempDir.h"
#include "app/AudioHandler.h"
#include "app/EventDispatcherHelper.h"
#include "app/FileUtilsExtension.h"
#include "app/GameApplication.h"
#include "app/GameEvent.h"
#include "app/GameEvents.h"
#include "app/PreloadingScene.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "bridges/AnalyticsService.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "progression/AchievementsTracker.h"
#include "progression/Profile.h"
#include "scene/Director.h"

using namespace ww;

namespace {

// Saved state in a temporary writable directory.
class WritableDirTest : public testing::Test {
protected:
    void SetUp() override {
        // The path has to change first: the reload below then reads the settings from the
        // temporary directory, and dropping the profile makes the next use start from there too.
        engine::FileUtils::getInstance().setWritablePath(dir.path());
        engine::UserDefault::getInstance().reload();
        Profile::resetForTests();
    }
    void TearDown() override {
        // The directory object goes away after this method, so the profile, the path and the
        // settings are detached from it here.
        Profile::resetForTests();
        engine::FileUtils::getInstance().setWritablePath("");
        engine::UserDefault::getInstance().reload();
    }
    engine::testing::TempDir dir;
};

using FirstLaunchTime = WritableDirTest;

TEST_F(FirstLaunchTime, WrittenOnTheFirstLaunchOnly) {
    // The stored time loses its fraction: 1700000000.8 becomes 1700000000, not 1700000001. The
    // later call returns false and leaves that value in place.
    EXPECT_TRUE(GameApplication::recordFirstLaunchTime(1700000000.8));
    EXPECT_FALSE(GameApplication::recordFirstLaunchTime(1800000000));
    engine::UserDefault::getInstance().reload();  // it was flushed
    EXPECT_DOUBLE_EQ(
        engine::UserDefault::getInstance().getDoubleForKey(GameApplication::FIRST_LAUNCH_TIME_KEY),
        1700000000);
}

// Writes every lifecycle step it sees into one list.
class LifecycleRecorder : public AnalyticsService {
public:
    // Keeps a reference to the caller's list, which must therefore outlive the recorder.
    explicit LifecycleRecorder(std::vector<std::string>& steps) : steps_(steps) {}
    void setTrackingId(const std::string&) override {}
    void setDispatchIntervalSeconds(int) override {}
    void setLoggingEnabled(bool) override {}
    void startSession() override { steps_.push_back("start session"); }
    void stopSession() override { steps_.push_back("stop session"); }
    void sendEvent(const std::string&, const std::string&, const std::string&, long) override {}
    void sendScreenView(const std::string&) override {}

private:
    std::vector<std::string>& steps_;
};

class LifecycleTest : public WritableDirTest {
protected:
    void SetUp() override {
        WritableDirTest::SetUp();
        AnalyticsService::setInstance(&analytics);
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // The engine takes over the backend in the next line, so this raw pointer is kept for
        // reading the calls. It is valid until TearDown replaces the backend.
        audio = backend.get();
        engine::AudioEngine::set(std::move(backend));
        // Created now and not in the middle of a test, where its volume calls would mix with the
        // calls being compared.
        AudioHandler::getInstance();  // its creation applies the volumes
        audio->clearCalls();
        // Each handler notes the event's name and whether the director is animating at that
        // moment, which shows on which side of the stop or start the event was posted.
        for (const ww::GameEvent<void>* event :
             {&GameEvents::COME_TO_BACKGROUND, &GameEvents::DID_ENTER_BACKGROUND,
              &GameEvents::COME_TO_FOREGROUND, &GameEvents::WILL_ENTER_FOREGROUND})
            subscriptions.push_back(ww::listenEvent(*event, [this, name = std::string(event->name())] {
                const bool animating = engine::Director::getInstance().isAnimating();
                steps.push_back(name + (animating ? " (running)" : " (stopped)"));
            }));
    }
    void TearDown() override {
        // Ends the handlers first, since they capture this fixture. The analytics pointer is
        // cleared next because it refers to a member.
        subscriptions.clear();
        AnalyticsService::setInstance(nullptr);
        engine::AudioEngine::set(nullptr);
        // A test may end with the director stopped, and later tests that share it expect it to
        // run.
        engine::Director::getInstance().startAnimation();
        WritableDirTest::TearDown();
    }

    std::vector<std::string> steps;
    std::vector<ww::EventSubscription> subscriptions;
    // Declared after steps because members are built in that order and destroyed in reverse, so
    // the list exists for the recorder's whole life.
    LifecycleRecorder analytics{steps};
    engine::NullAudioBackend* audio = nullptr;
    GameApplication application;
};

TEST_F(LifecycleTest, GoingToTheBackgroundSavesTheAchievements) {
    Profile* profile = Profile::getInstance();
    // Loads one achievement, Mason, whose task Fix counts FixBarrier events towards 20. The empty
    // second argument means there is no earlier progress to restore.
    profile->getAchievementsTracker()->loadAndRestore(
        {{{"Class", "Achievement"},
          {"Name", "Mason"},
          {"Tasks",
           engine::VariantList{engine::VariantMap{
               {"Class", "EventTracker"}, {"Name", "Fix"}, {"EventName", "FixBarrier"}, {"Count", 20}}}}}},
        {});
    // One event brings the counter to 1 of 20. The progress is thus unfinished, and it must be
    // saved all the same.
    ww::postEvent(GameEvents::FIX_BARRIER);
    application.applicationDidEnterBackground();
    // Read back from the file and not from the tracker, to prove that going to the background
    // wrote it. The saved form holds the counters by achievement and task, without their
    // definitions.
    EXPECT_EQ(engine::FileUtils::getInstance().getValueMapFromFile(profile->getAchievementsPath()),
              (engine::VariantMap{
                  {"Mason", engine::VariantMap{{"Fix", engine::VariantMap{{"CurrentCount", 1}}}}}}));
    application.applicationWillEnterForeground();
}

TEST_F(LifecycleTest, BackgroundThenForegroundInOrder) {
    application.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());
    EXPECT_EQ(audio->getCalls(), (std::vector<std::string>{"pauseBackgroundMusic", "stopAllEffects"}));
    // Clears the pause calls so that the next comparison sees just those made on the way back.
    audio->clearCalls();

    application.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance().isAnimating());
    EXPECT_EQ(audio->getCalls(), (std::vector<std::string>{"resumeBackgroundMusic", "resumeAllEffects"}));

    // On the way out the first event is posted while the director still runs, then it stops, the
    // second event follows and the analytics session ends last. On the way back the first event
    // comes before the director starts again, the second after it, and the new session begins at
    // the end. Listeners may rely on this order, so swapping steps in the application changes
    // their behaviour.
    EXPECT_EQ(steps, (std::vector<std::string>{"event_come_to_background (running)",
                                               "DID_ENTER_BACKGROUND_EVENT (stopped)", "stop session",
                                               "event_come_to_foreground (stopped)",
                                               "WILL_ENTER_FOREGROUND_EVENT (running)", "start session"}));
}

}  // namespace

namespace {

// The launch queue over the shipped content and the index the build generated.
class LaunchQueueTest : public testing::Test {
protected:
    void SetUp() override {
        // Forgets the paths and settings of earlier tests before the real ones are set.
        engine::FileUtils::getInstance().resetForTests();
        engine::FileUtils::getInstance().setSearchPaths(
            {std::string(WW_SOURCE_DIR) + "/GameResources",
             std::string(WW_BINARY_DIR) + "/generated-resources"});
        engine::FileUtils::getInstance().setSearchResolutionsOrder({"resources-large"});
        // Done after the search paths are set, because the index keeps its roots according to them
        // and one made for other paths would list the wrong folders.
        FileUtilsExtension::getInstance().resetDirectoryIndex();
    }
    void TearDown() override {
        FileUtilsExtension::getInstance().resetDirectoryIndex();
        engine::FileUtils::getInstance().resetForTests();
    }
};

TEST_F(LaunchQueueTest, EveryQueuedFileIsShipped) {
    engine::ScopedLogCapture log;
    // The RefPtr holds the screen for the whole test, since the queue below is a reference into
    // it.
    engine::RefPtr<PreloadingScene> screen = GameApplication::createLaunchLoadingScreen();
    const PreloadQueue& queue = screen->getQueue();
    EXPECT_GE(queue.getImageCount(), 5u);  // at least one file from each launch folder
    // An exact count, so adding or removing a frame file in the launch queue means changing this
    // number as well.
    EXPECT_EQ(queue.getFrameFileCount(), 9u);
    for (const auto* set : {&queue.getImages(), &queue.getFrameFiles()})
        for (const std::string& path : *set) EXPECT_TRUE(engine::FileUtils::isAbsolutePath(path)) << path;
    EXPECT_EQ(log.assertionCount(), 0u);
}

}  // namespace
