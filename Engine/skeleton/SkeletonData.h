#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "skeleton/Animation.h"

namespace engine {

class Atlas;
struct AtlasRegion;

struct BoneData {
    int index = 0;
    std::string name;
    int parentIndex = -1;  // -1 for a root
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
};

enum class SlotBlend { Normal, Additive };

struct SlotData {
    int index = 0;
    std::string name;
    int boneIndex = 0;
    Color4F color;
    std::string attachmentName;  // shown in the setup pose; empty: none
    SlotBlend blend = SlotBlend::Normal;
};

class Attachment {
public:
    enum class Type { Region, BoundingBox };
    Attachment(std::string name, Type type) : name_(std::move(name)), type_(type) {}
    virtual ~Attachment() = default;
    const std::string& getName() const { return name_; }
    Type getType() const { return type_; }

private:
    std::string name_;
    Type type_;
};

// A textured quad placed in its bone's space.
class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name) : Attachment(std::move(name), Type::Region) {}

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    std::string path;
    Color4F color;
    const AtlasRegion* region = nullptr;

    // Corners in bone space (bottom-left, bottom-right, top-right, top-left) and their texture
    // coordinates; computed once the region is known.
    Vec2 offsets[4];
    Vec2 uvs[4];
    void updateGeometry();
};

// A polygon in bone space used for hit areas; never drawn.
class BoundingBoxAttachment : public Attachment {
public:
    explicit BoundingBoxAttachment(std::string name) : Attachment(std::move(name), Type::BoundingBox) {}
    std::vector<Vec2> vertices;
};

// Attachments by (slot index, attachment name).
class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& getName() const { return name_; }
    void addAttachment(int slotIndex, std::unique_ptr<Attachment> attachment);
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    // Every attachment of one slot.
    std::vector<Attachment*> getAttachments(int slotIndex) const;

private:
    std::string name_;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> attachments_;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// The immutable description of a skeleton, loaded once and shared by every skeleton node that
// shows it. It refers to its atlas's regions, so it keeps the atlas alive.
class SkeletonData : public Ref {
public:
    // Reads a skeleton file, resolving region attachments in `atlas`, with every length multiplied
    // by `scale`. Returns nullptr (after the assertion line) when the file is missing, is not valid
    // JSON, or names an unknown bone, slot, event or atlas region. Autoreleased.
    static SkeletonData* create(const std::string& jsonPath, Atlas* atlas, float scale = 1);
    // The same from JSON text already in memory.
    static SkeletonData* createFromJson(const std::string& jsonText, Atlas* atlas, float scale = 1,
                                        const std::string& sourceName = "<memory>");
    // Convenience for owners that free it explicitly by dropping the handle.
    static RefPtr<SkeletonData> load(const std::string& jsonPath, Atlas* atlas, float scale = 1) {
        return RefPtr<SkeletonData>(create(jsonPath, atlas, scale));
    }

    const std::vector<BoneData>& getBones() const { return bones_; }
    const std::vector<SlotData>& getSlots() const { return slots_; }
    const std::vector<std::unique_ptr<Skin>>& getSkins() const { return skins_; }
    const std::vector<std::unique_ptr<Animation>>& getAnimations() const { return animations_; }
    const std::vector<std::unique_ptr<EventData>>& getEvents() const { return events_; }
    Skin* getDefaultSkin() const { return defaultSkin_; }
    Size getSize() const { return size_; }
    float getScale() const { return scale_; }
    Atlas* getAtlas() const { return atlas_.get(); }

    int findBoneIndex(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    Skin* findSkin(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
    const EventData* findEvent(const std::string& name) const;

private:
    friend class SkeletonJsonReader;

    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::unique_ptr<Skin>> skins_;
    Skin* defaultSkin_ = nullptr;
    std::vector<std::unique_ptr<EventData>> events_;
    std::vector<std::unique_ptr<Animation>> animations_;
    Size size_;
    float scale_ = 1;
    RefPtr<Atlas> atlas_;
};

}  // namespace engine
