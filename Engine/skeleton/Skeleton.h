#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "skeleton/SkeletonData.h"

namespace engine {

// A bone's current local pose (written by animations and hooks) and its world transform in
// skeleton space (computed by Skeleton::updateWorldTransform).
class Bone {
public:
    explicit Bone(const BoneData& data) : data_(&data) { setToSetupPose(); }

    const BoneData& getData() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    int getParentIndex() const { return data_->parentIndex; }
    void setToSetupPose();

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

    const AffineTransform& getWorldTransform() const { return world_; }
    float getWorldX() const { return world_.tx; }
    float getWorldY() const { return world_.ty; }
    Vec2 getWorldPosition() const { return {world_.tx, world_.ty}; }
    // Counter-clockwise degrees of the bone's x axis in skeleton space.
    float getWorldRotation() const;
    Vec2 localToWorld(Vec2 local) const { return world_.apply(local); }

private:
    friend class Skeleton;
    const BoneData* data_;
    AffineTransform world_;
};

class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone) {}

    const SlotData& getData() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    Bone& getBone() const { return *bone_; }
    Attachment* getAttachment() const { return attachment_; }
    void setAttachment(Attachment* attachment) { attachment_ = attachment; }

    Color4F color;

private:
    const SlotData* data_;
    Bone* bone_;
    Attachment* attachment_ = nullptr;
};

// One posed instance of skeleton data: bones, slots, draw order and the active skin.
class Skeleton {
public:
    explicit Skeleton(SkeletonData* data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    SkeletonData& getData() const { return *data_; }
    std::vector<Bone>& getBones() { return bones_; }
    const std::vector<Bone>& getBones() const { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    // Slot indices, back to front.
    std::vector<int>& getDrawOrder() { return drawOrder_; }
    const std::vector<int>& getDrawOrder() const { return drawOrder_; }

    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);

    // Bones, slots and draw order back to the setup pose.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // The skin searched first for attachments (the default skin is searched after it). Setting a
    // skin does not change what slots show: call setSlotsToSetupPose for that. Unknown names give
    // false and keep the current skin; an empty name removes the skin.
    bool setSkin(const std::string& skinName);
    Skin* getSkin() const { return skin_; }
    Attachment* getAttachment(int slotIndex, const std::string& attachmentName) const;
    // Shows `attachmentName` in the slot (empty hides it). False when the slot or attachment is unknown.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    void updateWorldTransform();

    // Box around the visible region attachments in skeleton space; empty rect when none.
    Rect getBounds() const;

private:
    RefPtr<SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    Skin* skin_ = nullptr;
};

}  // namespace engine
