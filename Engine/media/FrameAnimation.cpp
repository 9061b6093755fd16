/*
 * Holds a list of sprite frames with their delays, and a cache that finds such animations by name.
 * Frames go in through addSpriteFrame, which keeps the running total of delay units in step with
 * the list; Animate divides by that total to place each frame in time.
 */
#include "media/FrameAnimation.h"

#include "base/Log.h"
#include "media/TextureCache.h"

namespace engine {

FrameAnimation* FrameAnimation::create(float delayPerUnit, unsigned loops) {
    return makeAutoreleased<FrameAnimation>(delayPerUnit, loops);
}

FrameAnimation* FrameAnimation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                                       float delayPerUnit, unsigned loops) {
    FrameAnimation* animation = create(delayPerUnit, loops);
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    return animation;
}

bool FrameAnimation::init(float delayPerUnit, unsigned loops) {
    setDelayPerUnit(delayPerUnit);
    setLoops(loops);
    return true;
}

void FrameAnimation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!WW_CHECK(frame, "null frame in an animation")) return;
    // A negative delay would make the next frame start before this one.
    if (delayUnits < 0) delayUnits = 0;
    frames_.push_back({frame, delayUnits});
    totalDelayUnits_ += delayUnits;
}

bool FrameAnimation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    // The frame covers the whole texture, measured in pixels.
    addSpriteFrame(SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSizeInPixels())));
    return true;
}

FrameAnimation* FrameAnimation::clone() const {
    FrameAnimation* copy = create(delayPerUnit_, loops_);
    // The list is copied, but the sprite frames in it are shared with the source. This bypasses
    // addSpriteFrame, so the total has to be copied too.
    copy->frames_ = frames_;
    copy->totalDelayUnits_ = totalDelayUnits_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

AnimationCache& AnimationCache::getInstance() {
    // Never deleted, so the cached animations aren't destroyed with the static objects at exit.
    static AnimationCache* instance = new AnimationCache();
    return *instance;
}

void AnimationCache::addAnimation(FrameAnimation* animation, const std::string& name) {
    if (!WW_CHECK(animation, "null animation '%s'", name.c_str())) return;
    for (auto& entry : animations_) {
        // An existing name is replaced in place, so a name occurs at most once and the lookup can
        // stop at its first match.
        if (entry.first == name) {
            entry.second = animation;
            return;
        }
    }
    animations_.emplace_back(name, animation);
}

FrameAnimation* AnimationCache::getAnimation(const std::string& name) const {
    for (const auto& entry : animations_) {
        if (entry.first == name) return entry.second.get();
    }
    return nullptr;
}

void AnimationCache::removeAnimation(const std::string& name) {
    std::erase_if(animations_, [&](const auto& entry) { return entry.first == name; });
}

void AnimationCache::removeAllAnimations() {
    animations_.clear();
}

}  // namespace engine
