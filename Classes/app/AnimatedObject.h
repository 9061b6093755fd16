#pragma once

#include <limits>
#include <string>
#include <vector>

#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace ww {

// A decoration that plays its layout timeline ANIMATION_TIMELINE now and then: after a delay drawn
// from [MinDelay, MaxDelay) (frand), then again after a new delay. Each run plays one of its
// "Audio…" sounds, chosen at random. The timer starts when the layout has loaded and advances
// only while the node is in the running scene.
class AnimatedObject : public engine::Node,
                       public engine::LayoutCustomPropertyAssigner,
                       public engine::LayoutNodeLoadedListener {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "AnimatedObject";
    static constexpr const char* ANIMATION_TIMELINE = "Animation";
    static constexpr const char* MIN_DELAY_PROPERTY = "MinDelay";
    static constexpr const char* MAX_DELAY_PROPERTY = "MaxDelay";
    static constexpr const char* AUDIO_PROPERTY_PREFIX = "Audio";
    static constexpr float DEFAULT_MIN_DELAY = 1;
    static constexpr float DEFAULT_MAX_DELAY = 10;

    static AnimatedObject* create();

    void setMinDelay(float seconds) { minDelay_ = seconds; }
    float getMinDelay() const { return minDelay_; }
    void setMaxDelay(float seconds) { maxDelay_ = seconds; }
    float getMaxDelay() const { return maxDelay_; }
    void setAudioEffects(std::vector<std::string> sounds) { sounds_ = std::move(sounds); }
    const std::vector<std::string>& getAudioEffects() const { return sounds_; }
    // The delay until the next run (infinite until the layout has loaded).
    float getCurrentDelay() const { return delay_; }

    // Runs the timeline now and plays one of the sounds.
    void animate();

    void update(float dt) override;
    bool onAssignLayoutCustomProperty(engine::Node* node, const std::string& name,
                                      const engine::Variant& value) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    void restartTimer();

    float minDelay_ = DEFAULT_MIN_DELAY;
    float maxDelay_ = DEFAULT_MAX_DELAY;
    std::vector<std::string> sounds_;
    float elapsed_ = 0;
    float delay_ = std::numeric_limits<float>::infinity();
};

}  // namespace ww
