/*
 * Turns the normalised time of an interval action into frame changes on a sprite. Init works out
 * where in a loop each frame starts, startWithTarget resets the playback position, and update
 * walks forward from the next unshown frame, so a call that spans several frames ends on the
 * latest one due. Stop puts back the frame saved at the start, if one was saved.
 */
#include "media/Animate.h"

#include <cmath>

#include "base/Log.h"
#include "media/Sprite.h"

namespace engine {

Animate* Animate::create(FrameAnimation* animation) {
    return makeAutoreleased<Animate>(animation);
}

bool Animate::init(FrameAnimation* animation) {
    if (!WW_CHECK(animation, "Animate without animation")) return false;
    animation_ = animation;
    initWithDuration(animation->getDuration() * animation->getLoops());
    splitTimes_.clear();
    // Delays of 1, 2 and 1 units total 4 and give starts of 0, 0.25 and 0.75. A total of zero
    // would divide by zero, so then each start is 0.
    const float total = animation->getTotalDelayUnits();
    float accumulated = 0;
    for (const FrameAnimation::Frame& frame : animation->getFrames()) {
        splitTimes_.push_back(total > 0 ? accumulated / total : 0);
        accumulated += frame.delayUnits;
    }
    return true;
}

Animate* Animate::clone() const {
    return create(animation_->clone());
}

Animate* Animate::reverse() const {
    FrameAnimation* reversed = FrameAnimation::create(animation_->getDelayPerUnit(), animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    const auto& frames = animation_->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        reversed->addSpriteFrame(it->spriteFrame, it->delayUnits);
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    WW_CHECK(sprite, "Animate runs on sprites only");
    originalFrame_ = (sprite && animation_->getRestoreOriginalFrame()) ? sprite->getSpriteFrame() : nullptr;
    nextFrame_ = 0;
    executedLoops_ = 0;
    currentFrameIndex_ = -1;
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && originalFrame_) {
        sprite->setSpriteFrame(originalFrame_.get());
    }
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    // At t = 1 the wrapping is skipped, because fmod would turn the end into 0 and the last frames
    // still due would not be shown.
    if (t < 1) {
        t *= animation_->getLoops();
        const auto loop = static_cast<unsigned>(t);
        // With 3 loops, t = 0.5 becomes 1.5: loop 1 has begun, so the walk restarts at frame 0
        // with a position of 0.5 inside the loop.
        if (loop > executedLoops_) {
            nextFrame_ = 0;
            executedLoops_ = loop;
        }
        t = std::fmod(t, 1.0f);
    }
    const auto& frames = animation_->getFrames();
    for (std::size_t i = nextFrame_; i < frames.size(); ++i) {
        if (splitTimes_[i] > t) break;
        sprite->setSpriteFrame(frames[i].spriteFrame.get());
        currentFrameIndex_ = int(i);
        nextFrame_ = i + 1;
    }
}

}  // namespace engine
