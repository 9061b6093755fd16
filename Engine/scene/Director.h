#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "actions/ActionManager.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "scene/Scheduler.h"

namespace engine {

class Node;
class Renderer;
class NullRenderer;
class Scene;

// Runs the frame loop and shows one scene at a time. Reached through Director::getInstance(),
// which returns a reference to the process-wide director (created on first use, never destroyed,
// so that nodes released late at exit can still unschedule themselves).
//
// Scenes: runWithScene / replaceScene / pushScene / popScene take effect at once: the outgoing
// scene leaves the running scene (onExit; cleanup too unless it stays on the stack) and the
// incoming one enters. With a fade (fadeSeconds > 0) the incoming scene enters at once and
// getRunningScene() already answers it, while the screen shows the outgoing scene fading to black
// for the first half and the incoming one fading in for the second; the outgoing scene leaves at
// the end of the fade. A scene change during a fade first finishes that fade.
//
// Screen: design resolution 1024 x 768 with the fixed-height policy: the visible height is
// always 768 points, the visible width follows the window's aspect (768 * width / height), and
// the visible origin is (0, 0).
//
// One frame, mainLoop(dt):
//   1. the frame input handler (the shell delivers queued input events there);
//   2. the scheduler, ticksPerFrame times, each with dt * timeScale: per-frame updates, keyed calls,
//      actions, main-thread tasks;
//   3. the callbacks registered with Node::runBeforeNextDraw;
//   4. draw: renderer.beginFrame, visit of the shown scene(s), the fade overlay, renderer.endFrame;
//   5. drain of the autorelease pool.
// While the animation is stopped (application in background) mainLoop does nothing.
class Director {
public:
    static Director& getInstance();
    static constexpr float DESIGN_WIDTH = 1024;
    static constexpr float DESIGN_HEIGHT = 768;

    // Scenes.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene, float fadeSeconds = 0);
    void pushScene(Scene* scene, float fadeSeconds = 0);
    void popScene(float fadeSeconds = 0);
    void popToRootScene();
    // The scene the game is in: during a fade, already the incoming one.
    Scene* getRunningScene() const;
    std::size_t getSceneStackSize() const { return sceneStack_.size(); }
    bool isInTransition() const { return transition_ != nullptr; }

    // Screen.
    void setFrameSize(float widthPixels, float heightPixels);
    const Size& getFrameSize() const { return frameSize_; }
    Size getDesignResolutionSize() const { return {DESIGN_WIDTH, DESIGN_HEIGHT}; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // The visible size (the design space shown in the window).
    Size getWinSize() const { return getVisibleSize(); }
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor > 0 ? factor : 1; }
    float getContentScaleFactor() const { return contentScaleFactor_; }

    // Time. The time scale multiplies the delta of actions, updates and keyed calls.
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return timeScale_; }
    // How many scheduler steps one frame runs (input before them, drawing after them). Running the
    // game faster this way keeps every step as long as at 1x, so physics and timers give the same
    // results; a larger time scale would lengthen the steps instead. At least 1. Read before every
    // step: lowered inside a step, the frame's remaining steps are dropped.
    void setTicksPerFrame(int ticks) { ticksPerFrame_ = ticks < 1 ? 1 : ticks; }
    int getTicksPerFrame() const { return ticksPerFrame_; }
    // The unscaled delta of the last frame, the sum of unscaled deltas, and the frames run.
    float getDeltaTime() const { return deltaTime_; }
    double getTotalTime() const { return totalTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }

    // Frame loop.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Ends the run: scenes leave at the end of the current frame (at once outside a frame);
    // afterwards hasEnded() is true and mainLoop does nothing.
    void end();
    // Ends the run with a process exit code for the shell (0: a normal end).
    void end(int exitCode) {
        exitCode_ = exitCode;
        end();
    }
    bool hasEnded() const { return ended_; }
    int getExitCode() const { return exitCode_; }
    void mainLoop(float dt);

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    // Not owned; nullptr restores the built-in NullRenderer.
    void setRenderer(Renderer* renderer);
    Renderer& getRenderer() { return *renderer_; }
    void setFrameInputHandler(std::function<void()> handler) { inputHandler_ = std::move(handler); }
    // Called once just before the next draw (the node is kept alive until then).
    void runBeforeNextDraw(Node* node, std::function<void()> callback);

    // Back to the start state (tests): scenes leave, schedules and actions are dropped, screen,
    // time scale, ticks per frame, exit code, counters, renderer and handler are reset.
    void reset();

private:
    Director();
    ~Director();
    struct Transition;

    void setShownScene(Scene* incoming, Scene* outgoing, bool cleanupOutgoing, float fadeSeconds);
    void finishTransition();
    void exitScene(Scene* scene, bool cleanup);
    void enterScene(Scene* scene);
    void stepTransition(float dt);
    void runDrawHooks();
    void draw();
    void drawFadeOverlay(uint8_t alpha);
    void finishEnd();

    std::vector<RefPtr<Scene>> sceneStack_;  // back() is the running scene
    std::unique_ptr<Transition> transition_;

    Size frameSize_{DESIGN_WIDTH, DESIGN_HEIGHT};
    float contentScaleFactor_ = 1;
    float timeScale_ = 1;
    int ticksPerFrame_ = 1;
    int exitCode_ = 0;
    float deltaTime_ = 0;
    double totalTime_ = 0;
    uint64_t totalFrames_ = 0;
    bool animating_ = true;
    bool inFrame_ = false;
    bool endRequested_ = false;
    bool ended_ = false;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<NullRenderer> nullRenderer_;
    Renderer* renderer_ = nullptr;
    std::function<void()> inputHandler_;

    struct DrawHook {
        RefPtr<Node> node;
        std::function<void()> callback;
    };
    std::vector<DrawHook> drawHooks_;
    std::vector<DrawHook> runningDrawHooks_;
};

}  // namespace engine
