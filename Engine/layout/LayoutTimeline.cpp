/*
 * Sets one property of one node to its value at a given time. The constructor sorts the keys, and
 * applyAt relies on that order to find the two keys around the time, eases the progress between
 * them and passes the mixed value to the node's setter. A track keeps no playback position, so
 * times may be applied in any order.
 */
#include "layout/LayoutTimeline.h"

#include <algorithm>
#include <cmath>

#include "media/Sprite.h"

namespace engine {
namespace {

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

uint8_t mixChannel(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::clamp(std::lround(mix(a, b, t)), 0L, 255L));
}

bool isStepped(LayoutTrackProperty property) {
    return property == LayoutTrackProperty::Visible || property == LayoutTrackProperty::Frame;
}

}  // namespace

LayoutTrack::LayoutTrack(Node* target, bool retainTarget, LayoutTrackProperty property,
                         std::vector<LayoutKey> keys)
    : target_(target), property_(property), keys_(std::move(keys)) {
    // Without this the track holds only a raw pointer, so the node must outlive the track.
    if (retainTarget) retained_ = target;
    // Stable, so keys with equal times keep their given order and the last of them wins once that
    // time is reached.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const LayoutKey& a, const LayoutKey& b) { return a.time < b.time; });
}

void LayoutTrack::applyAt(float time) const {
    if (keys_.empty() || !target_) return;
    // The key at or before `time` (the first one before it starts).
    auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const LayoutKey& key) { return t < key.time; });
    const LayoutKey& from = after == keys_.begin() ? keys_.front() : *(after - 1);
    // Keys at 0, 1 and 3 with time 2 give from = 1, to = 3 and t = 0.5 before easing. Outside the
    // keys both references name the same key, so t stays 0.
    const LayoutKey& to = after == keys_.end() ? from : *after;
    float t = 0;
    if (&from != &to && to.time > from.time && !isStepped(property_)) {
        t = from.easing.apply(std::clamp((time - from.time) / (to.time - from.time), 0.f, 1.f));
    }
    const LayoutTrackValue& a = from.value;
    const LayoutTrackValue& b = to.value;
    switch (property_) {
        case LayoutTrackProperty::Position:
            target_->setPosition(Vec2(mix(a.vector.x, b.vector.x, t), mix(a.vector.y, b.vector.y, t)));
            break;
        case LayoutTrackProperty::Scale:
            target_->setScaleX(mix(a.vector.x, b.vector.x, t));
            target_->setScaleY(mix(a.vector.y, b.vector.y, t));
            break;
        case LayoutTrackProperty::Rotation:
            target_->setRotation(mix(a.number, b.number, t));
            break;
        case LayoutTrackProperty::Opacity:
            target_->setOpacity(
                static_cast<uint8_t>(std::clamp(std::lround(mix(a.number, b.number, t)), 0L, 255L)));
            break;
        case LayoutTrackProperty::Color:
            target_->setColor(Color3B{mixChannel(a.color.r, b.color.r, t),
                                      mixChannel(a.color.g, b.color.g, t),
                                      mixChannel(a.color.b, b.color.b, t)});
            break;
        case LayoutTrackProperty::Visible:
            target_->setVisible(a.flag);
            break;
        case LayoutTrackProperty::Frame:
            // A target that is not a Sprite, or a key without a frame, changes nothing.
            if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && a.frame)
                sprite->setSpriteFrame(a.frame.get());
            break;
    }
}

}  // namespace engine
