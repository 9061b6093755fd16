#pragma once

#include <string>

namespace engine {
class FrameAnimation;
}

namespace ww {

// Frame animations by naming convention: the animation "Explosion" is made of the sprite frames
// "Explosion0", "Explosion1", ... up to the first missing number.
class AnimationsExtension {
public:
    // Time per frame of an animation built from frames when no duration is asked for.
    static constexpr float DEFAULT_FRAME_TIME = 0.1f;

    // The cached animation of that name, or one built from its sprite frames and cached (each
    // frame one time unit, played once). With `duration` > 0 the result is a copy whose time per
    // frame is duration / frame count, so the cached animation keeps its own timing.
    // No frame "<name>0": logs "Animation not found: <name>" and returns nullptr.
    static engine::FrameAnimation* getAnimation(const std::string& name, float duration = -1);
};

}  // namespace ww
