#pragma once

#include <vector>

#include "actions/Action.h"
#include "media/FrameAnimation.h"

namespace engine {

// Plays a frame animation on a sprite: the duration is one loop times the loops, and each frame
// appears when its share of the loop has passed.
class Animate : public ActionInterval {
public:
    static Animate* create(FrameAnimation* animation);
    bool init(FrameAnimation* animation);

    FrameAnimation* getAnimation() const { return animation_.get(); }
    // The index of the frame last shown, -1 before the first.
    int getCurrentFrameIndex() const { return currentFrameIndex_; }

    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FrameAnimation> animation_;
    std::vector<float> splitTimes_;  // start of each frame as a fraction of one loop
    RefPtr<SpriteFrame> originalFrame_;
    std::size_t nextFrame_ = 0;
    unsigned executedLoops_ = 0;
    int currentFrameIndex_ = -1;
};

}  // namespace engine
