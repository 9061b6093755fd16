#pragma once

#include <functional>
#include <string>
#include <vector>

#include "layout/LayoutTimeline.h"
#include "scene/Component.h"

namespace engine {

class LayoutTimelineAction;

// The timelines of one layout document, attached to its root node as a component (every document
// root gets one, also the root of each sub-file). One timeline runs at a time: running another
// replaces it. A timeline advances as an action of the root, so it pauses with the root and only
// moves while the root is in the running scene; its start pose is applied at once.
class LayoutAnimationManager : public Component {
public:
    static constexpr const char* COMPONENT_NAME = "LayoutAnimationManager";
    using CompletedCallback = std::function<void(const std::string& timelineName)>;

    static LayoutAnimationManager* create();
    // The manager of a document root, or nullptr.
    static LayoutAnimationManager* getFor(const Node* root);
    // The manager of the nearest document root at or above `node`, or nullptr.
    static LayoutAnimationManager* findFor(const Node* node);

    LayoutAnimationManager();
    ~LayoutAnimationManager() override;

    void addTimeline(LayoutTimeline timeline);
    bool hasTimelines() const { return !timelines_.empty(); }
    bool hasTimeline(const std::string& name) const { return getTimeline(name) != nullptr; }
    const LayoutTimeline* getTimeline(const std::string& name) const;
    std::vector<std::string> getTimelineNames() const;
    std::vector<LayoutTimeline>& getTimelines() { return timelines_; }

    // Started the first time the root enters the running scene.
    void setAutoplayTimeline(const std::string& name) { autoplay_ = name; }
    const std::string& getAutoplayTimeline() const { return autoplay_; }

    // Starts the named timeline from its beginning; an unknown name is reported and changes nothing.
    bool runAnimation(const std::string& name);
    // Stops the running timeline where it is, without the completion callback.
    void stopAnimation();
    bool isRunning() const { return running_ != nullptr; }
    // The running timeline's name, or "".
    const std::string& getRunningTimelineName() const;
    float getElapsed() const { return elapsed_; }

    // Called once each time a timeline plays to its end (before a "Next" timeline starts).
    void setCompletedCallback(CompletedCallback callback) { completed_ = std::move(callback); }
    void removeCompletedCallback() { completed_ = nullptr; }
    bool hasCompletedCallback() const { return static_cast<bool>(completed_); }

    void onEnter() override;

private:
    friend class LayoutTimelineAction;
    void advance(float dt);
    void actionStopped(LayoutTimelineAction* action);
    void finish();

    std::vector<LayoutTimeline> timelines_;
    std::string autoplay_;
    bool autoplayStarted_ = false;
    const LayoutTimeline* running_ = nullptr;
    RefPtr<LayoutTimelineAction> action_;
    float elapsed_ = 0;
    bool firstStep_ = true;
    unsigned runId_ = 0;  // changes with every start and stop, so callbacks can tell
    CompletedCallback completed_;
};

}  // namespace engine
