#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "layout/LayoutInterfaces.h"
#include "layout/LayoutValues.h"
#include "media/SpriteFrame.h"
#include "scene/Node.h"

namespace engine {

enum class LayoutTrackProperty { Position, Scale, Rotation, Opacity, Color, Visible, Frame };

// The value of one key; the field used depends on the track's property.
struct LayoutTrackValue {
    Vec2 vector;                // Position (points), Scale (x, y)
    float number = 0;           // Rotation, Opacity
    Color3B color;              // Color
    bool flag = false;          // Visible
    RefPtr<SpriteFrame> frame;  // Frame
};

struct LayoutKey {
    float time = 0;
    LayoutTrackValue value;
    LayoutEasing easing;  // from this key to the next
};

// Keys of one property of one node, sorted by time. Before the first key the track holds the first
// value, after the last the last one. Visible and Frame change in steps.
class LayoutTrack {
public:
    LayoutTrack(Node* target, bool retainTarget, LayoutTrackProperty property, std::vector<LayoutKey> keys);

    Node* getTarget() const { return target_; }
    LayoutTrackProperty getProperty() const { return property_; }
    const std::vector<LayoutKey>& getKeys() const { return keys_; }
    // Sets the property of the target to its value at `time`, through the node's setters.
    void applyAt(float time) const;

private:
    Node* target_;
    RefPtr<Node> retained_;  // empty for the document root, which owns the manager
    LayoutTrackProperty property_;
    std::vector<LayoutKey> keys_;
};

struct LayoutCallbackKey {
    float time = 0;
    std::string selector;
    bool ownerTarget = false;                   // else the document root
    LayoutSelectorResolver::Callback callback;  // empty when unresolved
};

struct LayoutSoundKey {
    float time = 0;
    std::string file;
    float pitch = 1, pan = 0, gain = 1;
};

// One named timeline of a layout document.
struct LayoutTimeline {
    std::string name;
    float duration = 0;
    std::string next;  // timeline started when this one completes (may be empty)
    std::vector<LayoutTrack> tracks;
    std::vector<LayoutCallbackKey> callbacks;
    std::vector<LayoutSoundKey> sounds;
};

}  // namespace engine
