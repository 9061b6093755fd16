/*
 * Runs as a small loop driven by the node's own update. Loading draws the first delay and
 * schedules update, each frame adds its time, and once the delay is reached the animation runs and
 * a new delay is drawn. Custom properties must be assigned before loading ends to affect the first
 * delay.
 */
#include "app/AnimatedObject.h"

#include "app/AudioHandler.h"
#include "app/Random.h"
#include "layout/LayoutAnimationManager.h"

namespace ww {

AnimatedObject* AnimatedObject::create() {
    return engine::makeAutoreleased<AnimatedObject>();
}

void AnimatedObject::restartTimer() {
    elapsed_ = 0;
    delay_ = frand(minDelay_, maxDelay_);
}

void AnimatedObject::animate() {
    if (engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::findFor(this))
        animations->runAnimation(ANIMATION_TIMELINE);
    // With no sounds there is no index to draw, so the run is silent.
    if (!sounds_.empty())
        AudioHandler::getInstance()->playEffect(sounds_[rand(static_cast<int>(sounds_.size()))]);
}

void AnimatedObject::update(float dt) {
    elapsed_ += dt;
    if (elapsed_ < delay_) return;
    animate();
    restartTimer();
}

bool AnimatedObject::onAssignLayoutCustomProperty(engine::Node*, const std::string& name,
                                                  const engine::Variant& value) {
    if (name == MIN_DELAY_PROPERTY) {
        minDelay_ = value.asFloat();
    } else if (name == MAX_DELAY_PROPERTY) {
        maxDelay_ = value.asFloat();
    } else if (name.rfind(AUDIO_PROPERTY_PREFIX, 0) == 0) {
        sounds_.push_back(value.asString());
    } else {
        return false;
    }
    return true;
}

void AnimatedObject::onLayoutNodeLoaded(engine::Node*) {
    restartTimer();
    scheduleUpdate();
}

}  // namespace ww
