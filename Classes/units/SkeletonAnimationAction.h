#pragma once

#include <string>

#include "actions/Action.h"
#include "base/Ref.h"
#include "units/AnimationListener.h"

namespace ww {

class AnimationComponent;
class NodeLinkComponent;

// Plays one skeleton animation on the target's AnimationComponent and is done when it completes
// (a looping one at the end of its first loop) or ends early (replaced on its track, cleared),
// whichever comes first. It has no fixed duration, so only an ExtendedSequence chains it.
//
// It listens to the animation while running; stopping or destroying it stops the listening,
// reaching the animation component through the target's node link, so a target that has gone
// away is harmless. A target without an animation component or without the animation is
// reported and the action is done at once.
class SkeletonAnimationAction : public engine::Action, public AnimationListener {
public:
    static SkeletonAnimationAction* create(const std::string& animationName);
    bool init(const std::string& animationName);
    ~SkeletonAnimationAction() override;

    SkeletonAnimationAction* clone() const override;
    // The same animation played backwards.
    SkeletonAnimationAction* reverse() const override;
    bool isDone() const override { return done_; }
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    Kind getKind() const override { return Kind::Endless; }

    void onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                 const engine::SkeletonEvent* eventData) override;

    const std::string& getAnimationName() const { return animationName_; }
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }
    void setTrackIndex(int track) { track_ = track; }
    int getTrackIndex() const { return track_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool getLoop() const { return loop_; }

private:
    AnimationComponent* animationComponent() const;
    void stopListening();

    std::string animationName_;
    float timeScale_ = 1;
    int track_ = 0;
    bool loop_ = false;
    engine::RefPtr<NodeLinkComponent> nodeLink_;
    bool done_ = false;
    // Events of an earlier entry of the same animation may still arrive after this one was set:
    // they are ignored until this entry has started.
    bool awaitingStart_ = false;
};

}  // namespace ww
