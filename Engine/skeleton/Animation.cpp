/*
 * Evaluates keyed animation data and writes the result into a skeleton's bones, slots and draw
 * order. Animation::apply() passes time and alpha to each timeline. The bone and color timelines
 * get interpolated values from CurveTimeline::valuesAt(), which eases them through the Curve of
 * the earlier key, and then blend from the current pose. Attachment and draw order timelines
 * switch at their keys and ignore alpha. Events are not fired by apply(); the caller asks
 * EventTimeline::collect() for those in a time range. Key times must be ascending, because the
 * lookups are binary searches.
 */
#include "skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

namespace engine {

const std::string& SkeletonEvent::name() const {
    // Static, so the returned reference stays valid when there is no event data to refer to.
    static const std::string empty;
    return data ? data->name : empty;
}

Curve Curve::stepped() {
    Curve curve;
    curve.kind_ = Kind::Stepped;
    return curve;
}

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    Curve curve;
    curve.kind_ = Kind::Bezier;
    // Sample the curve at even parameter steps; apply() interpolates between samples.
    for (int i = 0; i <= SAMPLES; ++i) {
        float t = static_cast<float>(i) / SAMPLES, u = 1 - t;
        // Cubic Bernstein weights; the start point (0,0) adds nothing, so its term is left out.
        // For bezier(0, 1, 0, 1), sample 5 has weights 0.375, 0.375 and 0.125, giving the point
        // (0.125, 0.875).
        float b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        curve.samplesX_[i] = b1 * cx1 + b2 * cx2 + b3;
        curve.samplesY_[i] = b1 * cy1 + b2 * cy2 + b3;
    }
    return curve;
}

float Curve::apply(float fraction) const {
    switch (kind_) {
        case Kind::Linear:
            return fraction;
        case Kind::Stepped:
            // Holds the earlier key's value for the whole span; the next value appears once
            // valuesAt() moves on to the next key.
            return 0;
        case Kind::Bezier:
            break;
    }
    for (int i = 1; i <= SAMPLES; ++i) {
        // Finds the first sample at or beyond the fraction in x, then interpolates y from the
        // sample before it. This relies on x not decreasing along the curve, which holds for
        // control x values within 0..1.
        if (samplesX_[i] >= fraction) {
            float x0 = samplesX_[i - 1], x1 = samplesX_[i];
            float t = x1 > x0 ? (fraction - x0) / (x1 - x0) : 0;
            return samplesY_[i - 1] + (samplesY_[i] - samplesY_[i - 1]) * t;
        }
    }
    return 1;
}

CurveTimeline::CurveTimeline(int valuesPerKey, int keyCount)
    : valuesPerKey_(valuesPerKey),
      times_(keyCount, 0),
      values_(static_cast<std::size_t>(keyCount) * valuesPerKey, 0),
      curves_(keyCount) {}

// The key must lie in 0..keyCount-1 and `values` must hold valuesPerKey floats; neither is
// checked. Each key's values sit side by side in values_, starting at key * valuesPerKey.
void CurveTimeline::setKey(int key, float time, const float* values, const Curve& curve) {
    times_[key] = time;
    std::copy(values, values + valuesPerKey_,
              values_.begin() + static_cast<std::ptrdiff_t>(key) * valuesPerKey_);
    curves_[key] = curve;
}

void CurveTimeline::valuesAt(float time, float* out) const {
    const int count = keyCount();
    auto copyKey = [&](int key) {
        std::copy_n(values_.begin() + static_cast<std::ptrdiff_t>(key) * valuesPerKey_, valuesPerKey_, out);
    };
    if (count == 0) {
        std::fill_n(out, valuesPerKey_, 0.0f);
        return;
    }
    if (time <= times_[0]) return copyKey(0);
    if (time >= times_[count - 1]) return copyKey(count - 1);
    // The two returns above leave a time strictly inside the key range, so `next` is between 1 and
    // count - 1. If several keys share a time, the last of them is used from that time on.
    int next = static_cast<int>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin());
    int key = next - 1;
    float span = times_[next] - times_[key];
    float fraction = curves_[key].apply(span > 0 ? (time - times_[key]) / span : 0);
    const float* a = &values_[static_cast<std::size_t>(key) * valuesPerKey_];
    const float* b = &values_[static_cast<std::size_t>(next) * valuesPerKey_];
    // With keys at 1 and 3 seconds holding 10 and 30, a linear curve at 1.5 has fraction 0.25 and
    // gives 15.
    for (int i = 0; i < valuesPerKey_; ++i) out[i] = a[i] + (b[i] - a[i]) * fraction;
}

namespace {

// Shortest signed difference from `from` to `to`, in degrees.
float angleDelta(float from, float to) {
    // The remainder lies within -360..360, so one correction is enough. From 350 to 10 it is -340,
    // which becomes 20.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return delta;
}

}  // namespace

void RotateTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    if (time < 0 || keyCount() == 0) return;
    Bone& bone = skeleton.getBones()[boneIndex_];
    float angle;
    valuesAt(time, &angle);
    float target = bone.getData().rotation + angle;
    // Only the blend with the current pose takes the short way round. Between keys the angle is
    // interpolated as a plain number, so keys 0 and 350 turn through 350 degrees.
    bone.rotation = alpha >= 1 ? target : bone.rotation + angleDelta(bone.rotation, target) * alpha;
}

void TranslateTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    if (time < 0 || keyCount() == 0) return;
    Bone& bone = skeleton.getBones()[boneIndex_];
    float v[2];
    valuesAt(time, v);
    // Moves from the current position towards setup plus offset. With setup 10, offset 4, current
    // 20 and alpha 0.5, x becomes 17.
    bone.x += (bone.getData().x + v[0] - bone.x) * alpha;
    bone.y += (bone.getData().y + v[1] - bone.y) * alpha;
}

void ScaleTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    if (time < 0 || keyCount() == 0) return;
    Bone& bone = skeleton.getBones()[boneIndex_];
    float v[2];
    valuesAt(time, v);
    bone.scaleX += (bone.getData().scaleX * v[0] - bone.scaleX) * alpha;
    bone.scaleY += (bone.getData().scaleY * v[1] - bone.scaleY) * alpha;
}

void ColorTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    if (time < 0 || keyCount() == 0) return;
    Color4F& c = skeleton.getSlots()[slotIndex_].color;
    float v[4];
    valuesAt(time, v);
    // Color keys are absolute, unlike the bone keys: the slot's setup color plays no part.
    c.r += (v[0] - c.r) * alpha;
    c.g += (v[1] - c.g) * alpha;
    c.b += (v[2] - c.b) * alpha;
    c.a += (v[3] - c.a) * alpha;
}

namespace {

// Index of the last key at or before `time`, or -1 before the first.
int keyAtOrBefore(const std::vector<float>& times, float time) {
    return static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

}  // namespace

void AttachmentTimeline::addKey(float time, std::string attachmentName) {
    times_.push_back(time);
    names_.push_back(std::move(attachmentName));
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time, float) const {
    int key = keyAtOrBefore(times_, time);
    // Before the first key the slot is left as it is, whereas the interpolated timelines already
    // apply their first key from time 0.
    if (key < 0) return;
    Slot& slot = skeleton.getSlots()[slotIndex_];
    slot.setAttachment(names_[key].empty() ? nullptr : skeleton.getAttachment(slotIndex_, names_[key]));
}

void DrawOrderTimeline::addKey(float time, std::vector<int> drawOrder) {
    times_.push_back(time);
    orders_.push_back(std::move(drawOrder));
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float time, float) const {
    int key = keyAtOrBefore(times_, time);
    if (key < 0) return;
    std::vector<int>& drawOrder = skeleton.getDrawOrder();
    if (orders_[key].empty()) {
        // The setup order is slot i at position i, rebuilt over the current size of the vector.
        for (std::size_t i = 0; i < drawOrder.size(); ++i) drawOrder[i] = static_cast<int>(i);
    } else {
        drawOrder = orders_[key];
    }
}

void EventTimeline::addEvent(SkeletonEvent event) {
    // Inserts after events of equal time, so simultaneous events keep the order in which they were
    // added.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const SkeletonEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

void EventTimeline::collect(float from, float to, bool backwards,
                            std::vector<const SkeletonEvent*>& out) const {
    if (!backwards) {
        // Leaving out `from` and including `to` means adjoining ranges report an event once: one
        // at 0.5 belongs to 0..0.5 and not to 0.5..1. The pointers refer into events_, so a later
        // addEvent() can invalidate them.
        for (const SkeletonEvent& e : events_)
            if (e.time > from && e.time <= to) out.push_back(&e);
    } else {
        for (auto it = events_.rbegin(); it != events_.rend(); ++it)
            if (it->time < from && it->time >= to) out.push_back(&*it);
    }
}

void Animation::apply(Skeleton& skeleton, float time, float alpha) const {
    // Timelines run in the order they were added. If two drive the same property, the later one
    // blends over the earlier one's result.
    for (const auto& timeline : timelines_) timeline->apply(skeleton, time, alpha);
}

}  // namespace engine
