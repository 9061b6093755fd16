#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "media/SpriteFrame.h"

namespace engine {

// A flip-book: sprite frames, each shown for a number of delay units, played `loops` times.
// (Named apart from the skeletal runtime's Animation.)
class FrameAnimation : public Ref {
public:
    struct Frame {
        RefPtr<SpriteFrame> spriteFrame;
        float delayUnits = 1;
    };

    static FrameAnimation* create(float delayPerUnit = 0, unsigned loops = 1);
    // One unit per frame.
    static FrameAnimation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                                  unsigned loops = 1);
    bool init(float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    // The whole image as a frame (loaded through the texture cache); false when missing.
    bool addSpriteFrameWithFile(const std::string& file);
    const std::vector<Frame>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds > 0 ? seconds : 0; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    // At least 1.
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    unsigned getLoops() const { return loops_; }
    // Show again the frame the sprite had when the animation stops.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    float getTotalDelayUnits() const { return totalDelayUnits_; }
    // One loop, in seconds.
    float getDuration() const { return totalDelayUnits_ * delayPerUnit_; }

    FrameAnimation* clone() const;

private:
    std::vector<Frame> frames_;
    float delayPerUnit_ = 0;
    float totalDelayUnits_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Frame animations by name.
class AnimationCache {
public:
    static AnimationCache& getInstance();
    void addAnimation(FrameAnimation* animation, const std::string& name);
    // nullptr when there is none.
    FrameAnimation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();

private:
    AnimationCache() = default;
    std::vector<std::pair<std::string, RefPtr<FrameAnimation>>> animations_;
};

}  // namespace engine
