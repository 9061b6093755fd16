#pragma once

#include <string>

#include "skeleton/AnimationState.h"

namespace ww {

// Told of the skeleton's animation events by the unit's AnimationComponent: start, end (the
// animation was replaced or cleared), complete (one loop finished) and keyed events, for which
// `eventData` is the event (nullptr for the other kinds).
//
// Listeners are not owned: one that goes away first removes itself from the animation component.
class AnimationListener {
public:
    virtual ~AnimationListener() = default;
    virtual void onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                         const engine::SkeletonEvent* eventData) = 0;
};

}  // namespace ww
