/*
 * Plays named animations on numbered tracks and turns elapsed time into poses and listener events.
 * New entries either take over a track through setCurrent or wait in a chain behind its last
 * entry; update moves them with advance, ends finished ones and promotes waiting ones. apply only
 * reads the positions and mix times that update left, so it belongs after update. Events go into
 * queue_ first, and drain delivers them once draining_ is clear, so callbacks cannot change tracks
 * halfway through an update.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "skeleton/Skeleton.h"

namespace engine {

namespace {
// A huge step on a short looping animation could otherwise emit thousands of completes.
constexpr int kMaxLoopsPerUpdate = 100;
}  // namespace

// Until the first advance position_ is still 0, so an entry with negative speed reports the
// animation's end, where its first step will begin.
float TrackEntry::getAnimationTime() const {
    if (!started_ && timeScale_ < 0) return animation_->getDuration();
    return position_;
}

AnimationState::AnimationState(SkeletonData* data) : data_(data) {}

AnimationState::~AnimationState() = default;

// The range check matters beyond the lookup: setCurrent resizes tracks_ to fit the index without
// testing it.
const Animation* AnimationState::findAnimationOrReport(int trackIndex, const std::string& name) const {
    if (trackIndex < 0 || trackIndex >= MAX_TRACKS) {
        WW_ASSERT_FAIL("track %d out of range for animation %s", trackIndex, name.c_str());
        return nullptr;
    }
    const Animation* animation = data_->findAnimation(name);
    if (!animation) WW_ASSERT_FAIL("animation not found: %s", name.c_str());
    return animation;
}

std::shared_ptr<TrackEntry> AnimationState::newEntry(int trackIndex, const Animation* animation, bool loop) {
    auto entry = std::make_shared<TrackEntry>();
    entry->animation_ = animation;
    entry->trackIndex_ = trackIndex;
    entry->loop_ = loop;
    return entry;
}

void AnimationState::setCurrent(int trackIndex, std::shared_ptr<TrackEntry> entry, bool interrupt) {
    if (trackIndex >= static_cast<int>(tracks_.size())) tracks_.resize(trackIndex + 1);
    std::shared_ptr<TrackEntry> previous = std::move(tracks_[trackIndex]);
    if (previous) {
        // An interrupting entry cancels the chain behind the old one. update passes false because
        // it has already taken the next entry out of that chain.
        if (interrupt) previous->next_.reset();
        float mix = getMix(previous->getAnimationName(), entry->getAnimationName());
        if (mix > 0) {
            entry->mixDuration_ = mix;
            entry->mixTime_ = 0;
            // Mixing from an entry that was itself mixing: keep the chain short by dropping its source.
            previous->mixingFrom_.reset();
            entry->mixingFrom_ = previous;
        }
        // End is queued at the moment of replacement, even when the old entry stays on as a mix
        // source.
        queue(AnimationEventType::End, previous);
    }
    tracks_[trackIndex] = entry;
    queue(AnimationEventType::Start, entry);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& animationName, bool loop) {
    const Animation* animation = findAnimationOrReport(trackIndex, animationName);
    if (!animation) return nullptr;
    auto entry = newEntry(trackIndex, animation, loop);
    setCurrent(trackIndex, entry, true);
    drain();
    return entry.get();
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const std::string& animationName, bool loop,
                                         float delay) {
    const Animation* animation = findAnimationOrReport(trackIndex, animationName);
    if (!animation) return nullptr;
    auto entry = newEntry(trackIndex, animation, loop);
    TrackEntry* last = getCurrent(trackIndex);
    if (!last) {
        setCurrent(trackIndex, entry, true);
        drain();
        return entry.get();
    }
    while (last->next_) last = last->next_.get();
    // Example: a last entry of 2 s, a mix of 0.5 s and a delay of 0 give 1.5, so the mix finishes
    // as the old animation ends. The clamp covers a mix longer than the animation.
    if (delay <= 0)
        delay = std::max(
            0.0f, delay + last->animation_->getDuration() - getMix(last->getAnimationName(), animationName));
    entry->delay_ = delay;
    last->next_ = entry;
    return entry.get();
}

void AnimationState::clearTrack(int trackIndex) {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size()) || !tracks_[trackIndex]) return;
    std::shared_ptr<TrackEntry> entry = std::move(tracks_[trackIndex]);
    entry->next_.reset();
    entry->mixingFrom_.reset();
    queue(AnimationEventType::End, entry);
    drain();
}

void AnimationState::clearTracks() {
    const bool outermost = !draining_;
    draining_ = true;  // deliver once, after every track has ended
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) clearTrack(i);
    // Inside a callback the flag stays set, and the drain already running delivers these events.
    draining_ = !outermost;
    drain();
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[trackIndex].get();
}

void AnimationState::setMix(const std::string& fromName, const std::string& toName, float seconds) {
    mixes_[{fromName, toName}] = seconds;
}

float AnimationState::getMix(const std::string& fromName, const std::string& toName) const {
    // Pairs are directional: a mix set from one animation to another does not cover the way back,
    // which uses defaultMix_.
    auto it = mixes_.find({fromName, toName});
    return it == mixes_.end() ? defaultMix_ : it->second;
}

// Moves one entry by signed seconds, with the time scales already applied by the caller. A mix
// source is passed fireEvents = false: its position still moves, but it queues nothing.
void AnimationState::advance(TrackEntry& entry, float delta, bool fireEvents) {
    const Animation& animation = *entry.animation_;
    const float duration = animation.getDuration();
    const bool backwards = delta < 0;
    // Grows even after a one-shot has completed, because update compares it with the queued
    // entry's delay, which may lie past the animation's end.
    entry.trackTime_ += std::fabs(delta);
    std::shared_ptr<TrackEntry> self;  // events keep the entry alive; found lazily
    auto emit = [&](AnimationEventType type, const SkeletonEvent* event) {
        if (!fireEvents) return;
        if (!self) {
            self = tracks_[entry.trackIndex_];
            if (self.get() != &entry) return;
        }
        queue(type, self, event);
    };
    auto collect = [&](float from, float to) {
        if (!fireEvents) return;
        eventScratch_.clear();
        animation.events().collect(from, to, backwards, eventScratch_);
        for (const SkeletonEvent* event : eventScratch_) emit(AnimationEventType::Event, event);
    };
    auto complete = [&] {
        ++entry.completedLoops_;
        emit(AnimationEventType::Complete, nullptr);
    };

    // The first step starts at the end the entry plays from, and includes keys at that end.
    float from, position;
    if (!entry.started_) {
        entry.started_ = true;
        position = backwards ? duration : 0;
        from = backwards ? duration + 1 : -1;
    } else {
        position = entry.position_;
        from = position;
    }
    if (entry.completed_) return;
    // With a zero length the loops below would make no headway and fmod would give NaN. A looping
    // entry completes once per call here.
    if (duration <= 0) {
        entry.position_ = 0;
        complete();
        if (!entry.loop_) entry.completed_ = true;
        return;
    }
    float to = position + delta;
    int loops = 0;
    if (!backwards) {
        // Example: length 1, position 0.75 and delta 0.5 give to = 1.25. Keys from 0.75 to 1 are
        // collected, one complete is queued and to becomes 0.25; from = -1 then lets keys at time
        // 0 fire in the new loop.
        while (to >= duration && loops++ < kMaxLoopsPerUpdate) {
            collect(from, duration);
            complete();
            if (!entry.loop_) {
                entry.completed_ = true;
                entry.position_ = duration;
                return;
            }
            to -= duration;
            from = -1;
        }
        // Matters when the loop cap was hit: the whole loops left over are dropped without
        // completes, and the position lands back inside the animation.
        to = std::fmod(to, duration);
    } else {
        while (to <= 0 && loops++ < kMaxLoopsPerUpdate) {
            collect(from, 0);
            complete();
            if (!entry.loop_) {
                entry.completed_ = true;
                entry.position_ = 0;
                return;
            }
            to += duration;
            from = duration + 1;
        }
        to = std::fmod(to, duration);
        // Looping backwards keeps the position above 0 and up to duration, so 0 becomes the end,
        // where the next backward loop starts.
        if (to <= 0) to += duration;
    }
    collect(from, to);
    entry.position_ = to;
}

void AnimationState::update(float dt) {
    const float scaled = dt * timeScale_;
    const bool outermost = !draining_;
    draining_ = true;  // everything below is queued and delivered at the end
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) {
        std::shared_ptr<TrackEntry> entry = tracks_[i];
        if (!entry) continue;
        // A finished one-shot leaves its track one update after it completed, when nothing follows.
        if (entry->completed_ && !entry->loop_ && !entry->next_) {
            tracks_[i].reset();
            queue(AnimationEventType::End, entry);
            continue;
        }
        advance(*entry, scaled * entry->timeScale_, true);
        if (entry->mixingFrom_) {
            TrackEntry& from = *entry->mixingFrom_;
            advance(from, scaled * from.timeScale_, false);
            // The mix follows the state's speed but not the entry's own, so a slowed entry still
            // fades in at the usual rate.
            entry->mixTime_ += std::fabs(scaled);
            if (entry->mixTime_ >= entry->mixDuration_) entry->mixingFrom_.reset();
        }
        if (entry->next_ && entry->trackTime_ >= entry->next_->delay_) {
            std::shared_ptr<TrackEntry> next = entry->next_;
            entry->next_.reset();
            // The overshoot is passed on so that timing does not drift with frame length: track
            // time 1.6 and delay 1.5 carry 0.1 s into the next entry.
            float carried = entry->trackTime_ - next->delay_;
            setCurrent(i, next, false);
            if (carried > 0) advance(*next, carried * (scaled < 0 ? -1.0f : 1.0f) * next->timeScale_, true);
        }
    }
    draining_ = !outermost;
    drain();
}

void AnimationState::applyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha) const {
    // The source is posed first, then this entry is blended over it: mixTime_ 0.1 of mixDuration_
    // 0.4 gives a quarter of alpha. setCurrent drops the source's own source, so the recursion
    // goes one level deep.
    if (entry.mixingFrom_ && entry.mixDuration_ > 0) {
        applyEntry(*entry.mixingFrom_, skeleton, alpha);
        alpha *= std::min(1.0f, entry.mixTime_ / entry.mixDuration_);
    }
    entry.animation_->apply(skeleton, entry.getAnimationTime(), alpha);
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (const auto& entry : tracks_)
        if (entry) applyEntry(*entry, skeleton, 1);
}

int AnimationState::addListener(Listener listener) {
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void AnimationState::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& item) { return item.first == id; });
}

void AnimationState::queue(AnimationEventType type, const std::shared_ptr<TrackEntry>& entry,
                           const SkeletonEvent* event) {
    // The shared pointer keeps a replaced or cleared entry alive until its events are delivered.
    queue_.push_back({type, entry->trackIndex_, entry, event});
}

void AnimationState::drain() {
    // The flag has two uses: update and clearTracks set it to hold events back, and drain sets it
    // so that calls made by listeners only append.
    if (draining_) return;
    draining_ = true;
    std::vector<int> ids;
    // Listeners may queue more events (by changing tracks); they are appended and reached by this loop.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        // Copied, because a listener that queues more events can make queue_ reallocate.
        QueuedEvent queued = queue_[i];
        AnimationStateEvent event{queued.type, queued.trackIndex, queued.entry.get(), queued.event};
        // Ids are collected anew for each event, so a listener added during a callback misses the
        // current event but receives the later ones.
        ids.clear();
        for (const auto& item : listeners_) ids.push_back(item.first);
        for (int id : ids) {
            // A listener removed by an earlier one in this round is not called.
            auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                   [id](const auto& l) { return l.first == id; });
            if (it == listeners_.end()) continue;
            Listener listener = it->second;  // the list may change during the call
            listener(event);
        }
    }
    queue_.clear();
    draining_ = false;
}

}  // namespace engine
