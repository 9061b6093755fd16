/*
 * Builds frame animations on demand from cached sprite frames and stores them in the engine's
 * animation cache, so later calls for the same name skip the frame search.
 */
#include "app/AnimationsExtension.h"

#include "base/Log.h"
#include "media/FrameAnimation.h"
#include "media/SpriteFrameCache.h"

namespace ww {

engine::FrameAnimation* AnimationsExtension::getAnimation(const std::string& name, float duration) {
    auto& cache = engine::AnimationCache::getInstance();
    engine::FrameAnimation* animation = cache.getAnimation(name);
    if (!animation) {
        auto& frames = engine::SpriteFrameCache::getInstance();
        animation = engine::FrameAnimation::create(DEFAULT_FRAME_TIME, 1);
        for (int index = 0;; ++index) {
            engine::SpriteFrame* frame = frames.getSpriteFrameByName(name + std::to_string(index));
            if (!frame) break;
            animation->addSpriteFrame(frame, 1);
        }
        // An empty animation is never cached, so a later call searches again and succeeds once the
        // frames have been loaded.
        if (animation->getFrames().empty()) {
            ENGINE_LOG("Animation not found: %s", name.c_str());
            return nullptr;
        }
        cache.addAnimation(animation, name);
    }
    if (duration > 0 && !animation->getFrames().empty()) {
        // Six frames with a duration of 1.2 give 0.2 seconds per frame.
        animation = animation->clone();
        animation->setDelayPerUnit(duration / static_cast<float>(animation->getFrames().size()));
    }
    return animation;
}

}  // namespace ww
