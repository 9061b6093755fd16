#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Ref.h"
#include "skeleton/SkeletonData.h"

namespace engine {

class Skeleton;

// One animation playing (or queued) on a track.
class TrackEntry {
public:
    const Animation& getAnimation() const { return *animation_; }
    const std::string& getAnimationName() const { return animation_->getName(); }
    int getTrackIndex() const { return trackIndex_; }
    bool getLoop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // Speed of this entry on top of the state's; negative plays the animation backwards.
    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float timeScale) { timeScale_ = timeScale; }
    // For a queued entry: the previous entry's track time at which this one starts.
    float getDelay() const { return delay_; }
    // Seconds played so far (always grows, whatever the direction).
    float getTrackTime() const { return trackTime_; }
    // Position in the animation, 0..duration.
    float getAnimationTime() const;
    // Blending in from the previous entry of the track.
    float getMixDuration() const { return mixDuration_; }
    void setMixDuration(float seconds) { mixDuration_ = seconds; }
    float getMixTime() const { return mixTime_; }
    const TrackEntry* getMixingFrom() const { return mixingFrom_.get(); }
    const TrackEntry* getNext() const { return next_.get(); }
    int getCompletedLoops() const { return completedLoops_; }

private:
    friend class AnimationState;
    const Animation* animation_ = nullptr;
    int trackIndex_ = 0;
    bool loop_ = false;
    float timeScale_ = 1;
    float delay_ = 0;
    float trackTime_ = 0;
    float position_ = 0;
    bool started_ = false;    // position set by a first update
    bool completed_ = false;  // a non-looping entry reached its end
    int completedLoops_ = 0;
    float mixDuration_ = 0, mixTime_ = 0;
    std::shared_ptr<TrackEntry> mixingFrom_;
    std::shared_ptr<TrackEntry> next_;
};

enum class AnimationEventType { Start, End, Complete, Event };

struct AnimationStateEvent {
    AnimationEventType type;
    int trackIndex;
    TrackEntry* entry;
    const SkeletonEvent* event;  // the keyed event for AnimationEventType::Event, else nullptr
};

// Plays animations on numbered tracks; higher tracks are applied over lower ones.
//
// Events are queued while the state changes and delivered, in the order they happened, when the
// outermost call (update, setAnimation, addAnimation, clearTrack, clearTracks) returns. A listener
// may change any track from inside a callback: the events that causes are appended to the queue
// and delivered after every event already pending, never nested inside the current callback.
// Within one update, tracks are processed in ascending order; for each track: the keyed events
// and loop completes in time order, then the end of a finished non-looping entry (one update
// after its complete), or the end of the current entry and start of a queued one.
class AnimationState {
public:
    static constexpr int MAX_TRACKS = 64;
    using Listener = std::function<void(const AnimationStateEvent&)>;

    explicit AnimationState(SkeletonData* data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Replaces the track's entry (the old one ends) and starts the animation. Unknown names and
    // bad tracks give the assertion line and nullptr, leaving the track as it was.
    TrackEntry* setAnimation(int trackIndex, const std::string& animationName, bool loop);
    // Queues the animation after the track's last entry, starting `delay` seconds after that
    // entry's start; a delay ≤ 0 is added to that entry's duration minus the mix between them.
    // On an empty track it starts at once.
    TrackEntry* addAnimation(int trackIndex, const std::string& animationName, bool loop, float delay);
    // Ends the track's entry (and drops what was queued); the pose stays as last applied.
    void clearTrack(int trackIndex);
    void clearTracks();
    TrackEntry* getCurrent(int trackIndex) const;
    int getTrackCount() const { return static_cast<int>(tracks_.size()); }

    void setTimeScale(float timeScale) { timeScale_ = timeScale; }
    float getTimeScale() const { return timeScale_; }

    void setDefaultMix(float seconds) { defaultMix_ = seconds; }
    float getDefaultMix() const { return defaultMix_; }
    void setMix(const std::string& fromName, const std::string& toName, float seconds);
    float getMix(const std::string& fromName, const std::string& toName) const;

    void update(float dt);
    // Poses the skeleton from the current entries (mixes included).
    void apply(Skeleton& skeleton) const;

    int addListener(Listener listener);
    void removeListener(int id);

private:
    struct QueuedEvent {
        AnimationEventType type;
        int trackIndex;
        std::shared_ptr<TrackEntry> entry;
        const SkeletonEvent* event;
    };

    const Animation* findAnimationOrReport(int trackIndex, const std::string& name) const;
    std::shared_ptr<TrackEntry> newEntry(int trackIndex, const Animation* animation, bool loop);
    void setCurrent(int trackIndex, std::shared_ptr<TrackEntry> entry, bool interrupt);
    void advance(TrackEntry& entry, float delta, bool fireEvents);
    void applyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha) const;
    void queue(AnimationEventType type, const std::shared_ptr<TrackEntry>& entry,
               const SkeletonEvent* event = nullptr);
    void drain();

    RefPtr<SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    float timeScale_ = 1;
    float defaultMix_ = 0;
    std::map<std::pair<std::string, std::string>, float> mixes_;
    std::vector<QueuedEvent> queue_;
    bool draining_ = false;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerId_ = 1;
    std::vector<const SkeletonEvent*> eventScratch_;
};

}  // namespace engine
