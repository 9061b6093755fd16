/*
 * Runs the game from launch to exit code on one platform. run() loads the optional input script,
 * lends its own bridge and renderer to the engine, launches the application, then repeats one
 * cycle: poll the platform, play the script, update the director, present, measure. Window events
 * and script commands both arrive through Events, which drives the loop's background and quit
 * flags. After the loop the exit code is settled, the director is ended, and what was installed is
 * taken out again.
 */
#include "core/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/Log.h"
#include "base/Ref.h"
#include "core/FrameStats.h"
#include "core/InputRecorder.h"
#include "core/InputScript.h"
#include "core/PngWriter.h"
#include "core/ScreenSizeBridge.h"
#include "core/TimingRenderer.h"
#include "input/InputQueue.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"

namespace shell {

namespace {

constexpr double DEFAULT_FRAME_SECONDS = 1.0 / 60.0;
constexpr double kLongestFrameSeconds = 0.25;  // after a stall the game does not leap ahead

double secondsNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Serves both the platform and the script player: the script's background, foreground and quit go
// through the same handlers as the window's, so a scripted change behaves like a real one.
class FrameLoop::Events : public PlatformEvents, public ScriptSink {
public:
    Events(FrameLoop& loop, engine::ApplicationDelegate& application)
        : loop_(loop), application_(application) {}
    void enteredBackground() override { loop_.enterBackground(application_); }
    void enteringForeground() override { loop_.enterForeground(application_); }
    void resized(int width, int height) override {
        if (width > 0 && height > 0) {
            engine::Director::getInstance().setFrameSize(static_cast<float>(width),
                                                         static_cast<float>(height));
        }
    }
    // Only a flag is raised; run() leaves its loop at the next check, so the cleanup after the
    // loop still happens.
    void quitRequested() override { loop_.quit_ = true; }
    void background() override { enteredBackground(); }
    void foreground() override { enteringForeground(); }
    void quit() override { quitRequested(); }

private:
    FrameLoop& loop_;
    engine::ApplicationDelegate& application_;
};

void FrameLoop::enterBackground(engine::ApplicationDelegate& application) {
    // The flag turns repeated notices into no-ops and is set before the callback, so a nested
    // notice is ignored too.
    if (inBackground_) return;
    inBackground_ = true;
    ENGINE_LOG("application entered the background");
    application.applicationDidEnterBackground();
}

void FrameLoop::enterForeground(engine::ApplicationDelegate& application) {
    if (!inBackground_) return;
    inBackground_ = false;
    ENGINE_LOG("application entering the foreground");
    application.applicationWillEnterForeground();
}

int FrameLoop::run(engine::ApplicationDelegate& application) {
    engine::Director& director = engine::Director::getInstance();
    engine::InputQueue& input = engine::InputQueue::getInstance();

    std::vector<ScriptEvent> scriptEvents;
    if (!options_.script.empty()) {
        std::string text = engine::FileUtils::getInstance().getStringFromFile(options_.script);
        // Checked before anything is installed, so returning 2 here leaves nothing to undo.
        if (text.empty()) {
            ENGINE_LOG_ERROR("input script %s is missing or empty", options_.script.c_str());
            return 2;
        }
        ParsedScript parsed = parseInputScript(text);
        for (const std::string& error : parsed.errors) {
            ENGINE_LOG_ERROR("input script %s, %s (skipped)", options_.script.c_str(), error.c_str());
        }
        scriptEvents = std::move(parsed.events);
    }
    InputScriptPlayer script(std::move(scriptEvents));

    ScreenSizeBridge bridge(options_.resources,
                            options_.seed ? std::to_string(*options_.seed) : std::string(),
                            [this] { return platform_.getWindowHeight(); });
    bridge.setStartBattle(options_.level, options_.hero, options_.dev);
    bridge.setStartQuest(options_.quest);
    bridge.setUnitsScene(options_.unitsScene);
    bridge.setBattleWatch(options_.autoplay, options_.headless, options_.digest);
    engine::ShellBridge::setInstance(&bridge);
    TimingRenderer renderer(platform_.getRenderer());
    director.setFrameSize(static_cast<float>(platform_.getDrawableWidth()),
                          static_cast<float>(platform_.getDrawableHeight()));
    director.setRenderer(&renderer);
    director.setFrameInputHandler([&input] { input.dispatchQueued(); });
    // Input is dispatched at the start of a frame's update, so it is stamped with that frame: a
    // script's events for frame N are queued just before frame N's update, as they were here.
    InputRecorder recorder;
    if (!options_.record.empty())
        input.setObserver([this, &recorder](const engine::InputQueue::Item& item) {
            recorder.record(static_cast<long>(framesRun_ + 1), item);
        });

    Events events(*this, application);
    int exitCode = 0;
    if (!application.applicationDidFinishLaunching()) {
        ENGINE_LOG_ERROR("the application did not launch");
        exitCode = 1;
    }

    // A platform without real time also steps evenly: with no --fixed-dt each of its frames
    // advances by 1/60 s, however long it took.
    const bool fixedStep = options_.fixedDt.has_value() || !platform_.isRealTime();
    const double fixedDt = options_.fixedDt.value_or(DEFAULT_FRAME_SECONDS);
    // Every frame is read back when a screenshot is wanted: the run may end at any frame.
    const bool capture = !options_.screenshot.empty();
    FrameStats stats;
    double gameTime = 0;
    double previous = secondsNow();
    framesRun_ = 0;
    quit_ = false;

    // A negative frame count means no limit and is tested before the cast to unsigned; 0 runs no
    // frame at all.
    while (exitCode == 0 && !director.hasEnded() && !quit_ &&
           (options_.frames < 0 || framesRun_ < static_cast<uint64_t>(options_.frames))) {
        platform_.pollEvents(events);
        script.play(static_cast<long>(framesRun_ + 1), gameTime, events);
        // A quit from the poll or the script ends the run before this frame is updated or counted.
        if (quit_) break;

        if (!director.isAnimating() && platform_.isRealTime()) {
            // In the background: nothing is drawn; keep the last frame on screen and the CPU idle.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Moving the reference time along keeps the pause out of the next dt; counting the
            // frame lets script events placed on later frames, such as a return to the foreground,
            // still come due.
            previous = secondsNow();
            ++framesRun_;
            continue;
        }
        const double start = secondsNow();
        // On a measured step, a 0.016 s gap passes unchanged and a 2 s stall becomes 0.25 s.
        const double dt = fixedStep ? fixedDt : std::clamp(start - previous, 0.0, kLongestFrameSeconds);
        previous = start;
        director.mainLoop(static_cast<float>(dt));
        const double updated = secondsNow();
        platform_.present(capture);
        const double presented = secondsNow();

        // Drawing happens inside mainLoop, so its time is moved from update to draw: with 10 ms in
        // mainLoop, 4 of them drawing, and 3 in present, update is 6 ms and draw 7 ms.
        const double draw = renderer.takeDrawSeconds();
        const double update = (updated - start) - draw;
        const double drawAll = draw + (presented - updated);
        if (options_.stats) {
            std::string line = stats.addFrame(update, drawAll, presented);
            if (!line.empty()) ENGINE_LOG("%s", line.c_str());
        }
        gameTime += dt;
        ++framesRun_;
    }
    if (options_.stats) {
        std::string line = stats.flush();
        if (!line.empty()) ENGINE_LOG("%s", line.c_str());
    }
    // The game may end the run with a code of its own (a start option naming no level).
    if (exitCode == 0) exitCode = director.getExitCode();
    if (exitCode == 0 && !options_.screenshot.empty()) exitCode = writeScreenshot();

    if (!director.hasEnded()) director.end();
    engine::AutoreleasePool::getInstance().drain();
    // The observer holds a reference to the local recorder, so it must go before run() returns.
    input.setObserver(nullptr);
    if (!options_.record.empty()) {
        if (recorder.save(options_.record, static_cast<long>(framesRun_ + 1)))
            ENGINE_LOG("input recorded: %s (%zu events)", options_.record.c_str(),
                       recorder.getLines().size());
        else
            ENGINE_LOG_ERROR("could not write the input record %s", options_.record.c_str());
    }
    input.clear();
    director.setFrameInputHandler(nullptr);
    // The engine was given the addresses of the local renderer and bridge; they are cleared after
    // the director has ended and before both objects are destroyed.
    director.setRenderer(nullptr);
    engine::ShellBridge::setInstance(nullptr);
    ENGINE_LOG("run finished: %llu frames", static_cast<unsigned long long>(framesRun_));
    return exitCode;
}

// Relies on run() having passed capture to present() on each drawn frame, since the image is read
// only after the loop has ended.
int FrameLoop::writeScreenshot() {
    const Image& image = platform_.getCapturedFrame();
    if (image.empty()) {
        ENGINE_LOG_ERROR("no screenshot: nothing was drawn into a window (headless runs have no pixels)");
        return 3;
    }
    if (!writePng(options_.screenshot, image)) {
        ENGINE_LOG_ERROR("could not write the screenshot %s", options_.screenshot.c_str());
        return 3;
    }
    ENGINE_LOG("screenshot saved: %s (%dx%d)", options_.screenshot.c_str(), image.width, image.height);
    return 0;
}

}  // namespace shell
