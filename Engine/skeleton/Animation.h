#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Skeleton;
struct EventData;

// A keyed event as it fires: the shared definition plus the values of this key.
struct SkeletonEvent {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    const std::string& name() const;
};

// Interpolation between one key and the next.
class Curve {
public:
    enum class Kind { Linear, Stepped, Bezier };
    static Curve linear() { return {}; }
    static Curve stepped();
    // Control points of a cubic Bézier from (0,0) to (1,1), as the editors export them.
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);

    // Maps the linear fraction between two keys (0..1) to the eased fraction.
    float apply(float fraction) const;
    Kind kind() const { return kind_; }

private:
    static constexpr int SAMPLES = 10;
    Kind kind_ = Kind::Linear;
    float samplesX_[SAMPLES + 1] = {};
    float samplesY_[SAMPLES + 1] = {};
};

// One animated property. `apply` poses the skeleton at `time`, blending with what is already
// there by `alpha` (1 replaces).
class Timeline {
public:
    virtual ~Timeline() = default;
    virtual void apply(Skeleton& skeleton, float time, float alpha) const = 0;
};

// Keys of N floats each, with a curve per key (the curve of the last key is unused).
class CurveTimeline : public Timeline {
public:
    CurveTimeline(int valuesPerKey, int keyCount);
    void setKey(int key, float time, const float* values, const Curve& curve);
    int keyCount() const { return static_cast<int>(times_.size()); }
    float lastTime() const { return times_.empty() ? 0 : times_.back(); }

protected:
    // Writes the interpolated values at `time` into `out` (valuesPerKey floats).
    void valuesAt(float time, float* out) const;

private:
    int valuesPerKey_;
    std::vector<float> times_;
    std::vector<float> values_;
    std::vector<Curve> curves_;
};

// Rotation in degrees added to the bone's setup rotation.
class RotateTimeline : public CurveTimeline {
public:
    RotateTimeline(int boneIndex, int keyCount) : CurveTimeline(1, keyCount), boneIndex_(boneIndex) {}
    void apply(Skeleton& skeleton, float time, float alpha) const override;

private:
    int boneIndex_;
};

// Offset added to the bone's setup position.
class TranslateTimeline : public CurveTimeline {
public:
    TranslateTimeline(int boneIndex, int keyCount) : CurveTimeline(2, keyCount), boneIndex_(boneIndex) {}
    void apply(Skeleton& skeleton, float time, float alpha) const override;

private:
    int boneIndex_;
};

// Factor multiplying the bone's setup scale.
class ScaleTimeline : public CurveTimeline {
public:
    ScaleTimeline(int boneIndex, int keyCount) : CurveTimeline(2, keyCount), boneIndex_(boneIndex) {}
    void apply(Skeleton& skeleton, float time, float alpha) const override;

private:
    int boneIndex_;
};

// Slot tint, RGBA 0..1.
class ColorTimeline : public CurveTimeline {
public:
    ColorTimeline(int slotIndex, int keyCount) : CurveTimeline(4, keyCount), slotIndex_(slotIndex) {}
    void apply(Skeleton& skeleton, float time, float alpha) const override;

private:
    int slotIndex_;
};

// Which attachment a slot shows (always stepped; an empty name hides the slot).
class AttachmentTimeline : public Timeline {
public:
    explicit AttachmentTimeline(int slotIndex) : slotIndex_(slotIndex) {}
    void addKey(float time, std::string attachmentName);
    void apply(Skeleton& skeleton, float time, float alpha) const override;

private:
    int slotIndex_;
    std::vector<float> times_;
    std::vector<std::string> names_;
};

// Draw order keys: each a full order of slot indices, or empty for the setup order.
class DrawOrderTimeline : public Timeline {
public:
    void addKey(float time, std::vector<int> drawOrder);
    void apply(Skeleton& skeleton, float time, float alpha) const override;

private:
    std::vector<float> times_;
    std::vector<std::vector<int>> orders_;
};

// Keyed events, sorted by time.
class EventTimeline {
public:
    void addEvent(SkeletonEvent event);
    // Appends the events with from < time <= to (from < 0 also takes those at 0) in time order,
    // or, when `backwards`, those with to <= time < from in reverse order.
    void collect(float from, float to, bool backwards, std::vector<const SkeletonEvent*>& out) const;
    const std::vector<SkeletonEvent>& events() const { return events_; }

private:
    std::vector<SkeletonEvent> events_;
};

class Animation {
public:
    Animation(std::string name, float duration) : name_(std::move(name)), duration_(duration) {}

    const std::string& getName() const { return name_; }
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    void addTimeline(std::unique_ptr<Timeline> timeline) { timelines_.push_back(std::move(timeline)); }
    EventTimeline& events() { return events_; }
    const EventTimeline& events() const { return events_; }

    // Poses the skeleton at `time` (seconds into the animation).
    void apply(Skeleton& skeleton, float time, float alpha) const;

private:
    std::string name_;
    float duration_;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    EventTimeline events_;
};

}  // namespace engine
