/*
 * Drives the game frame by frame and decides which scene is running. Scenes sit on a stack whose
 * top is current; replace, push and pop change the stack and then go through setShownScene(),
 * which swaps at once or starts a fade. mainLoop() runs input, scheduler ticks, the fade, draw
 * hooks and drawing in that order. A request to end made inside a frame is carried out when the
 * frame is over, so scenes are not torn down under running callbacks.
 */
#include "scene/Director.h"

#include <algorithm>

#include "base/Log.h"
#include "render/Renderer.h"
#include "scene/Node.h"

namespace engine {

// A fade in progress. Its references keep both scenes alive, which matters for an outgoing scene
// that is already off the stack.
struct Director::Transition {
    RefPtr<Scene> outgoing;
    RefPtr<Scene> incoming;
    bool cleanupOutgoing = true;
    float duration = 0;
    float elapsed = 0;
};

Director& Director::getInstance() {
    // Never deleted, so objects destroyed late, such as components, can still reach the scheduler.
    static Director* director = new Director();
    return *director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      nullRenderer_(std::make_unique<NullRenderer>()),
      renderer_(nullRenderer_.get()) {
    // Actions advance as the scheduler's frame step, which is why mainLoop() has no call of its
    // own for them.
    scheduler_->setFrameStep([this](float dt) { actionManager_->update(dt); });
}

// Defined here because destroying the transition pointer needs the complete Transition type.
Director::~Director() = default;

Scene* Director::getRunningScene() const {
    // During a fade this is already the incoming scene, since the stack changes before the fade
    // starts.
    return sceneStack_.empty() ? nullptr : sceneStack_.back().get();
}

void Director::runWithScene(Scene* scene) {
    if (!WW_CHECK(scene, "null scene")) return;
    if (!sceneStack_.empty()) {
        replaceScene(scene);
        return;
    }
    // Lets mainLoop() work again after an earlier end().
    ended_ = endRequested_ = false;
    sceneStack_.emplace_back(scene);
    enterScene(scene);
}

void Director::replaceScene(Scene* scene, float fadeSeconds) {
    if (!WW_CHECK(scene, "null scene")) return;
    if (sceneStack_.empty()) {
        runWithScene(scene);
        return;
    }
    if (sceneStack_.back().get() == scene) return;
    // Completes a running fade first, so its outgoing scene gets its exit and cleanup before
    // another change begins.
    finishTransition();
    // Holds the old scene, as the next line drops the stack's reference to it.
    RefPtr<Scene> outgoing = sceneStack_.back();
    sceneStack_.back() = scene;
    setShownScene(scene, outgoing, true, fadeSeconds);
}

void Director::pushScene(Scene* scene, float fadeSeconds) {
    if (!WW_CHECK(scene, "null scene")) return;
    if (sceneStack_.empty()) {
        runWithScene(scene);
        return;
    }
    if (!WW_CHECK(std::none_of(sceneStack_.begin(), sceneStack_.end(),
                               [scene](const RefPtr<Scene>& s) { return s.get() == scene; }),
                  "scene already on the stack"))
        return;
    finishTransition();
    RefPtr<Scene> outgoing = sceneStack_.back();
    sceneStack_.emplace_back(scene);
    // No cleanup for the covered scene: it stays on the stack and is shown again by a pop.
    setShownScene(scene, outgoing, false, fadeSeconds);
}

void Director::popScene(float fadeSeconds) {
    if (!WW_CHECK(!sceneStack_.empty(), "no scene to pop")) return;
    // Popping the last scene ends the run instead of leaving an empty stack.
    if (sceneStack_.size() == 1) {
        end();
        return;
    }
    finishTransition();
    RefPtr<Scene> outgoing = sceneStack_.back();
    sceneStack_.pop_back();
    setShownScene(sceneStack_.back(), outgoing, true, fadeSeconds);
}

void Director::popToRootScene() {
    if (sceneStack_.size() <= 1) return;
    finishTransition();
    RefPtr<Scene> outgoing = sceneStack_.back();
    // The scenes in between already left the running scene when they were covered.
    while (sceneStack_.size() > 2) {
        // With A, B, C, D on the stack, C and then B are removed and cleaned up, then D is popped
        // and A is shown.
        RefPtr<Scene> covered = sceneStack_[sceneStack_.size() - 2];
        sceneStack_.erase(sceneStack_.end() - 2);
        covered->cleanup();
    }
    sceneStack_.pop_back();
    setShownScene(sceneStack_.back(), outgoing, true, 0);
}

void Director::setShownScene(Scene* incoming, Scene* outgoing, bool cleanupOutgoing, float fadeSeconds) {
    RefPtr<Scene> holdIn(incoming), holdOut(outgoing);
    // With a fade, the outgoing scene is only told that its exit has started; onExit() and cleanup
    // wait for finishTransition(). The incoming scene enters at once, so both are running while
    // the fade lasts.
    if (fadeSeconds > 0 && outgoing) {
        outgoing->onExitTransitionDidStart();
        auto transition = std::make_unique<Transition>();
        transition->outgoing = outgoing;
        transition->incoming = incoming;
        transition->cleanupOutgoing = cleanupOutgoing;
        transition->duration = fadeSeconds;
        // Stored before onEnter(), so a scene change requested from there finds this fade and
        // finishes it first.
        transition_ = std::move(transition);
        if (!incoming->isRunning()) incoming->onEnter();
        return;
    }
    if (outgoing) exitScene(outgoing, cleanupOutgoing);
    enterScene(incoming);
}

void Director::exitScene(Scene* scene, bool cleanup) {
    // A covered scene has already exited, so it needs at most the cleanup.
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    if (cleanup) scene->cleanup();
}

void Director::enterScene(Scene* scene) {
    if (scene->isRunning()) return;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::finishTransition() {
    if (!transition_) return;
    // Moved to a local first: a callback below that changes scenes finds no fade and cannot finish
    // this one twice, and the local keeps both scenes alive.
    std::unique_ptr<Transition> transition = std::move(transition_);
    Scene* outgoing = transition->outgoing.get();
    if (outgoing->isRunning()) outgoing->onExit();
    if (transition->cleanupOutgoing) outgoing->cleanup();
    if (transition->incoming->isRunning()) transition->incoming->onEnterTransitionDidFinish();
}

void Director::stepTransition(float dt) {
    if (!transition_) return;
    // Takes the unscaled frame time, so timeScale_ and ticksPerFrame_ do not change the length of
    // a fade.
    transition_->elapsed += dt;
    if (transition_->elapsed >= transition_->duration) finishTransition();
}

Size Director::getVisibleSize() const {
    if (frameSize_.height <= 0) return getDesignResolutionSize();
    // The height is fixed and the width follows the aspect ratio: at height 768, a 1920x1080 frame
    // gives 768 * 1920 / 1080 = 1365.3.
    return {DESIGN_HEIGHT * frameSize_.width / frameSize_.height, DESIGN_HEIGHT};
}

void Director::setFrameSize(float widthPixels, float heightPixels) {
    if (!WW_CHECK(widthPixels > 0 && heightPixels > 0, "frame size %gx%g", widthPixels, heightPixels)) return;
    frameSize_ = Size(widthPixels, heightPixels);
}

void Director::setRenderer(Renderer* renderer) {
    // Null selects the built-in renderer, so renderer_ is always set and draw() needs no check.
    // The pointer is not owned.
    renderer_ = renderer ? renderer : nullRenderer_.get();
}

void Director::runBeforeNextDraw(Node* node, std::function<void()> callback) {
    if (!callback) return;
    // The node is stored beside its callback so that it lives until the callback has run.
    drawHooks_.push_back({RefPtr<Node>(node), std::move(callback)});
}

void Director::end() {
    endRequested_ = true;
    if (!inFrame_) finishEnd();
}

void Director::finishEnd() {
    endRequested_ = false;
    // The outgoing scene of a fade may be off the stack, where the loop below would miss it.
    finishTransition();
    while (!sceneStack_.empty()) {
        RefPtr<Scene> scene = sceneStack_.back();
        // Popped before its exit callbacks run, so they no longer see it as the running scene.
        sceneStack_.pop_back();
        exitScene(scene, true);
    }
    drawHooks_.clear();
    ended_ = true;
}

void Director::mainLoop(float dt) {
    if (ended_ || !animating_) return;
    inFrame_ = true;
    // Both times here are unscaled. The scheduler gets the scaled step once per tick: with dt
    // 0.02, timeScale_ 1 and two ticks it advances 0.04.
    deltaTime_ = dt;
    totalTime_ += dt;
    ++totalFrames_;

    if (inputHandler_) inputHandler_();
    // The count is read before every step: a step that lowers it (a pause, the end of a battle)
    // ends the frame's steps there, so nothing runs fast after the moment it was meant to stop.
    for (int tick = 0; tick < ticksPerFrame_ && !endRequested_; ++tick) scheduler_->update(dt * timeScale_);
    stepTransition(dt);
    runDrawHooks();
    draw();

    inFrame_ = false;
    if (endRequested_) finishEnd();
    // Comes last, after the frame's callbacks and drawing have finished with their autoreleased
    // objects.
    AutoreleasePool::getInstance().drain();
}

void Director::runDrawHooks() {
    if (drawHooks_.empty()) return;
    // Hooks registered while these run wait for the next frame.
    runningDrawHooks_.swap(drawHooks_);
    // Runs from the swapped list, so a callback that registers a hook cannot invalidate this loop.
    for (DrawHook& hook : runningDrawHooks_) hook.callback();
    runningDrawHooks_.clear();
}

void Director::draw() {
    Renderer& renderer = *renderer_;
    renderer.beginFrame(getVisibleOrigin(), getVisibleSize());
    if (transition_) {
        float t = transition_->duration > 0 ? transition_->elapsed / transition_->duration : 1;
        t = std::clamp(t, 0.0f, 1.0f);
        // The scenes swap at the midpoint, when the overlay is fully black. At t = 0.25 the
        // outgoing scene shows under darkness 0.5, alpha 128; at t = 0.5 the incoming one is under
        // alpha 255; at t = 0.75 alpha is 128 again.
        Scene* shown = t < 0.5f ? transition_->outgoing.get() : transition_->incoming.get();
        shown->visit(renderer, AffineTransform::identity(), 255);
        float darkness = t < 0.5f ? t * 2 : (1 - t) * 2;
        drawFadeOverlay(static_cast<uint8_t>(std::clamp(darkness, 0.0f, 1.0f) * 255.0f + 0.5f));
    } else if (Scene* scene = getRunningScene()) {
        scene->visit(renderer, AffineTransform::identity(), 255);
    }
    renderer.endFrame();
}

void Director::drawFadeOverlay(uint8_t alpha) {
    Vec2 origin = getVisibleOrigin();
    Size size = getVisibleSize();
    Color4B black(0, 0, 0, alpha);
    Vertex vertices[4] = {{origin, black, {0, 1}},
                          {{origin.x + size.width, origin.y}, black, {1, 1}},
                          {{origin.x, origin.y + size.height}, black, {0, 0}},
                          {{origin.x + size.width, origin.y + size.height}, black, {1, 0}}};
    // The corners are bottom left, bottom right, top left and top right; the two triangles share
    // the edge from 1 to 2.
    static const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    TrianglesCommand command;
    command.vertices = vertices;
    command.vertexCount = 4;
    command.indices = indices;
    command.indexCount = 6;
    renderer_->drawTriangles(command);
}

// Brings the director back to its starting state. Scenes leave first, while the scheduler and
// action manager still hold their entries, so whatever their exit callbacks add is removed by the
// lines that follow.
void Director::reset() {
    finishTransition();
    while (!sceneStack_.empty()) {
        RefPtr<Scene> scene = sceneStack_.back();
        sceneStack_.pop_back();
        exitScene(scene, true);
    }
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    drawHooks_.clear();
    frameSize_ = Size(DESIGN_WIDTH, DESIGN_HEIGHT);
    contentScaleFactor_ = 1;
    timeScale_ = 1;
    ticksPerFrame_ = 1;
    exitCode_ = 0;
    deltaTime_ = 0;
    totalTime_ = 0;
    totalFrames_ = 0;
    animating_ = true;
    inFrame_ = false;
    // With ended_ lowered, mainLoop() runs again without waiting for runWithScene().
    endRequested_ = ended_ = false;
    renderer_ = nullRenderer_.get();
    inputHandler_ = nullptr;
}

}  // namespace engine
