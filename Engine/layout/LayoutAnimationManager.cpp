/*
 * Plays one layout timeline at a time by running an endless action on the root node. Each step of
 * that action calls advance(), which poses the tracks, plays the sounds, fires the callback keys
 * and, at the end, calls finish() to report completion and chain to the next timeline. Manager and
 * action point at each other without the action owning the manager, so every way of ending a run
 * detaches the action. User callbacks can re-enter the manager, and runId_ is how the code notices
 * that.
 */
#include "layout/LayoutAnimationManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

// Steps the running timeline of a manager; endless until the manager says it is done.
class LayoutTimelineAction : public Action {
public:
    explicit LayoutTimelineAction(LayoutAnimationManager* manager) : manager_(manager) {}
    Action* clone() const override {
        auto* copy = new LayoutTimelineAction(manager_);
        copy->autorelease();
        return copy;
    }
    bool isDone() const override { return done_; }
    void step(float dt) override {
        if (!done_ && manager_) manager_->advance(dt);
    }
    // Reached when the action is stopped from outside; after detach() the manager is no longer
    // told.
    void stop() override {
        if (manager_) manager_->actionStopped(this);
        Action::stop();
    }
    void finish() { done_ = true; }
    void detach() { manager_ = nullptr; }

private:
    LayoutAnimationManager* manager_;
    bool done_ = false;
};

LayoutAnimationManager* LayoutAnimationManager::create() {
    auto* manager = new LayoutAnimationManager();
    manager->autorelease();
    return manager;
}

LayoutAnimationManager::LayoutAnimationManager() {
    setName(COMPONENT_NAME);
}

LayoutAnimationManager::~LayoutAnimationManager() {
    // The action can outlive the manager; without its pointer, later step() and stop() calls skip
    // the manager.
    if (action_) action_->detach();
}

LayoutAnimationManager* LayoutAnimationManager::getFor(const Node* root) {
    return root ? dynamic_cast<LayoutAnimationManager*>(root->getComponent(COMPONENT_NAME)) : nullptr;
}

LayoutAnimationManager* LayoutAnimationManager::findFor(const Node* node) {
    for (; node; node = node->getParent())
        if (auto* manager = getFor(node)) return manager;
    return nullptr;
}

void LayoutAnimationManager::addTimeline(LayoutTimeline timeline) {
    if (isRunning()) stopAnimation();  // the vector may move the running timeline
    timelines_.push_back(std::move(timeline));
}

// The first timeline wins when names repeat. The pointer goes into timelines_, so adding a
// timeline can invalidate it.
const LayoutTimeline* LayoutAnimationManager::getTimeline(const std::string& name) const {
    for (const auto& timeline : timelines_)
        if (timeline.name == name) return &timeline;
    return nullptr;
}

std::vector<std::string> LayoutAnimationManager::getTimelineNames() const {
    std::vector<std::string> names;
    for (const auto& timeline : timelines_) names.push_back(timeline.name);
    return names;
}

const std::string& LayoutAnimationManager::getRunningTimelineName() const {
    static const std::string none;
    return running_ ? running_->name : none;
}

bool LayoutAnimationManager::runAnimation(const std::string& name) {
    const LayoutTimeline* timeline = getTimeline(name);
    if (!WW_CHECK(timeline, "layout has no timeline '%s'", name.c_str())) return false;
    if (!WW_CHECK(getOwner(), "timeline '%s' run before the manager has a root", name.c_str())) return false;
    // Both checks come before this, so a failed call leaves the current timeline running.
    stopAnimation();
    running_ = timeline;
    elapsed_ = 0;
    firstStep_ = true;
    ++runId_;
    // Poses the nodes now, so the start pose does not wait for the first step. Sounds and callback
    // keys at time 0 are left to that step.
    for (const auto& track : timeline->tracks) track.applyAt(0);
    action_ = new LayoutTimelineAction(this);
    action_->release();  // the RefPtr holds it
    getOwner()->runAction(action_.get());
    return true;
}

void LayoutAnimationManager::stopAnimation() {
    if (!running_) return;
    running_ = nullptr;
    ++runId_;
    // The state is cleared and the action detached before stopAction(), so a stop() it triggers
    // cannot come back through actionStopped().
    RefPtr<LayoutTimelineAction> action = std::move(action_);
    if (action) {
        action->detach();
        action->finish();
        if (getOwner()) getOwner()->stopAction(action.get());
    }
}

// An action that is no longer the current one is ignored, so a late stop cannot end a newer run.
// The completion callback is not called here.
void LayoutAnimationManager::actionStopped(LayoutTimelineAction* action) {
    // The root's actions were stopped from outside (cleanup): the timeline ends where it is.
    if (action != action_.get()) return;
    action_->detach();
    action_ = nullptr;
    running_ = nullptr;
    ++runId_;
}

void LayoutAnimationManager::advance(float dt) {
    if (!running_) return;
    const LayoutTimeline* timeline = running_;
    const unsigned run = runId_;
    // Keys fire when previous < time <= now, so -1 lets keys at time 0 fire in the first step.
    // With duration 1.0 and steps of 0.5 and 0.75, the windows are (-1, 0.5] and (0.5, 1.0]: a key
    // at 0.5 fires once, and the overshoot is cut off.
    const float previous = firstStep_ ? -1.f : elapsed_;
    firstStep_ = false;
    elapsed_ = std::min(elapsed_ + std::max(dt, 0.f), timeline->duration);
    for (const auto& track : timeline->tracks) track.applyAt(elapsed_);
    const float now = elapsed_;
    for (const auto& sound : timeline->sounds) {
        if (sound.time > previous && sound.time <= now)
            AudioEngine::get().playEffect(sound.file, false, sound.pitch, sound.pan, sound.gain);
    }
    for (const auto& key : timeline->callbacks) {
        if (key.time <= previous || key.time > now || !key.callback) continue;
        key.callback(getOwner());
        if (runId_ != run) return;  // the callback started or stopped a timeline
    }
    if (now >= timeline->duration) finish();
}

void LayoutAnimationManager::finish() {
    // Copied because the completion callback may add timelines, which can move the strings in the
    // vector.
    const std::string name = running_->name;
    const std::string next = running_->next;
    running_ = nullptr;
    ++runId_;
    if (action_) {
        action_->detach();
        action_->finish();  // the action manager drops it after this step
        action_ = nullptr;
    }
    // Read after the increment above, so a difference later means the completion callback itself
    // started a timeline; that one then takes the place of the chained one.
    const unsigned run = runId_;
    if (completed_) {
        // Calling a copy lets the callback replace or remove completed_ while it runs.
        CompletedCallback callback = completed_;
        callback(name);
    }
    if (!next.empty() && runId_ == run) runAnimation(next);
}

void LayoutAnimationManager::onEnter() {
    // Entering with no autoplay name does not use up the single start, so a name set later still
    // plays on the next entry.
    if (autoplayStarted_ || autoplay_.empty()) return;
    autoplayStarted_ = true;
    runAnimation(autoplay_);
}

}  // namespace engine
