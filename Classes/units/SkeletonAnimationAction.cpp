/*
 * Plays a named animation on the target's animation component and treats the action as done when
 * that animation completes or ends. The listener is registered before the animation runs, and
 * events are ignored until its Start has arrived. The component is not stored but reached through
 * the node link each time, so the listening can be ended even after the target has gone.
 */
#include "units/SkeletonAnimationAction.h"

#include "entity/NodeLinkComponent.h"
#include "skeleton/AnimationState.h"
#include "units/AnimationComponent.h"

namespace ww {

SkeletonAnimationAction* SkeletonAnimationAction::create(const std::string& animationName) {
    return engine::makeAutoreleased<SkeletonAnimationAction>(animationName);
}

bool SkeletonAnimationAction::init(const std::string& animationName) {
    animationName_ = animationName;
    return true;
}

SkeletonAnimationAction::~SkeletonAnimationAction() {
    stopListening();
}

SkeletonAnimationAction* SkeletonAnimationAction::clone() const {
    SkeletonAnimationAction* copy = create(animationName_);
    copy->setTimeScale(timeScale_);
    copy->setTrackIndex(track_);
    copy->setLoop(loop_);
    return copy;
}

// Plays backwards by negating the time scale: 1.5 becomes -1.5, while track and loop stay the
// same.
SkeletonAnimationAction* SkeletonAnimationAction::reverse() const {
    SkeletonAnimationAction* back = clone();
    back->setTimeScale(-timeScale_);
    return back;
}

AnimationComponent* SkeletonAnimationAction::animationComponent() const {
    return nodeLink_ ? findComponent<AnimationComponent>(nodeLink_->getOwner()) : nullptr;
}

void SkeletonAnimationAction::startWithTarget(engine::Node* target) {
    // Must come before nodeLink_ is replaced, as it is the only way back to the component of an
    // earlier run.
    stopListening();
    Action::startWithTarget(target);
    done_ = false;
    awaitingStart_ = true;
    nodeLink_ = findComponent<NodeLinkComponent>(target);
    AnimationComponent* animation = findComponent<AnimationComponent>(target);
    if (!WW_CHECK(animation && animation->hasAnimation(animationName_), "cannot play the animation %s",
                  animationName_.c_str())) {
        done_ = true;
        return;
    }
    // Without a node link the listening could not be ended safely once the target is gone.
    if (!WW_CHECK(nodeLink_, "the node of animation %s has no node link", animationName_.c_str())) {
        done_ = true;
        return;
    }
    // Added first so that a Start sent from within runAnimation() is heard; without it
    // awaitingStart_ would hold back the later events.
    animation->addAnimationListener(this, animationName_);
    engine::TrackEntry* entry = animation->runAnimation(animationName_, loop_, track_);
    if (entry) entry->setTimeScale(timeScale_);
    if (!entry) {
        // Nothing is playing, so no event would come to finish the action.
        stopListening();
        done_ = true;
    }
}

void SkeletonAnimationAction::onAnimationStateChanged(engine::AnimationEventType event, const std::string&,
                                                      const engine::SkeletonEvent*) {
    if (done_) return;
    if (event == engine::AnimationEventType::Start) {
        awaitingStart_ = false;
        return;
    }
    // Starting the animation may cut off an earlier run of the same name, whose End must not be
    // taken for this one's.
    if (awaitingStart_) return;
    if (event == engine::AnimationEventType::Complete || event == engine::AnimationEventType::End) {
        // A looping animation finishes the action at its first Complete too. Nothing here stops
        // the animation itself.
        done_ = true;
        stopListening();
    }
}

// Ends the listening only; the animation is left on its track.
void SkeletonAnimationAction::stop() {
    stopListening();
    Action::stop();
}

void SkeletonAnimationAction::stopListening() {
    if (AnimationComponent* animation = animationComponent())
        animation->removeAnimationListener(this, animationName_);
}

}  // namespace ww
