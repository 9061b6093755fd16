/*
 * Holds the posable instance of a skeleton and the lookups into the shared data it is built from.
 * Bones carry local values that setup poses or animations write; updateWorldTransform turns them
 * into world transforms, which getBounds and getWorldRotation read, so it must run after a change
 * and before those. Slots show attachments found through the current skin, with the default skin
 * as fallback. RegionAttachment::updateGeometry prepares the corner offsets that the bone
 * transforms are applied to.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "skeleton/Atlas.h"

namespace engine {

// Computes the four corners in the bone's space, and the matching texture coordinates. Both are
// copies, so the method must run again after the attachment's values or the region's coordinates
// change.
void RegionAttachment::updateGeometry() {
    float left = -width / 2, bottom = -height / 2, right = width / 2, top = height / 2;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        // Trimmed regions cover only part of the original image: place them where they were.
        float sx = width / region->originalWidth, sy = height / region->originalHeight;
        // Example: a 100 × 50 attachment of a 100 × 50 original, trimmed to 60 × 40 at offset 10,
        // 5, gets left = -50 + 10 = -40, bottom = -25 + 5 = -20, right = 20 and top = 20.
        left += region->offsetX * sx;
        bottom += region->offsetY * sy;
        right = left + region->width * sx;
        top = bottom + region->height * sy;
    }
    // The order is bottom-left, bottom-right, top-right, top-left, and uvs below must follow it.
    // Each corner is scaled, then rotated, then moved, so x and y are not affected by the
    // attachment's own scale or rotation.
    const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    const float radians = degreesToRadians(rotation);
    for (int i = 0; i < 4; ++i)
        offsets[i] = Vec2(corners[i].x * scaleX, corners[i].y * scaleY).rotated(radians) + Vec2(x, y);

    if (!region) {
        uvs[0] = {0, 1}, uvs[1] = {1, 1}, uvs[2] = {1, 0}, uvs[3] = {0, 0};
    } else if (region->rotated) {
        // Packed turned 90° clockwise: the image's bottom-left sits at the page rect's top-left.
        uvs[0] = {region->u, region->v}, uvs[1] = {region->u, region->v2};
        uvs[2] = {region->u2, region->v2}, uvs[3] = {region->u2, region->v};
    } else {
        // v grows downwards in the page, so the bottom corners take v2.
        uvs[0] = {region->u, region->v2}, uvs[1] = {region->u2, region->v2};
        uvs[2] = {region->u2, region->v}, uvs[3] = {region->u, region->v};
    }
}

void Skin::addAttachment(int slotIndex, std::unique_ptr<Attachment> attachment) {
    // The name is copied out before the attachment is moved. An attachment already stored for the
    // same slot and name is destroyed, so pointers to it must not be kept.
    std::string name = attachment->getName();
    attachments_[{slotIndex, std::move(name)}] = std::move(attachment);
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& name) const {
    auto it = attachments_.find({slotIndex, name});
    return it == attachments_.end() ? nullptr : it->second.get();
}

std::vector<Attachment*> Skin::getAttachments(int slotIndex) const {
    std::vector<Attachment*> result;
    // Keys are ordered by slot and then by name, and the empty name sorts first, so the scan
    // starts at the slot's first entry and stops at the next slot.
    for (auto it = attachments_.lower_bound({slotIndex, std::string()});
         it != attachments_.end() && it->first.first == slotIndex; ++it)
        result.push_back(it->second.get());
    return result;
}

int SkeletonData::findBoneIndex(const std::string& name) const {
    // The stored index is returned, not the position in the list. Skeleton uses it directly on its
    // own bones_, so the two must agree.
    for (const BoneData& bone : bones_)
        if (bone.name == name) return bone.index;
    return -1;
}

int SkeletonData::findSlotIndex(const std::string& name) const {
    for (const SlotData& slot : slots_)
        if (slot.name == name) return slot.index;
    return -1;
}

Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& skin : skins_)
        if (skin->getName() == name) return skin.get();
    return nullptr;
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const auto& animation : animations_)
        if (animation->getName() == name) return animation.get();
    return nullptr;
}

const EventData* SkeletonData::findEvent(const std::string& name) const {
    for (const auto& event : events_)
        if (event->name == name) return event.get();
    return nullptr;
}

// Resets only the local values; the world transform stays as it was until the next
// updateWorldTransform.
void Bone::setToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

float Bone::getWorldRotation() const {
    // The angle of the transformed x axis, in -180..180 degrees: a = 0 and b = 1 give 90.
    return radiansToDegrees(std::atan2(world_.b, world_.a));
}

Skeleton::Skeleton(SkeletonData* data) : data_(data) {
    bones_.reserve(data->getBones().size());
    for (const BoneData& boneData : data->getBones()) bones_.emplace_back(boneData);
    slots_.reserve(data->getSlots().size());
    for (const SlotData& slotData : data->getSlots())
        slots_.emplace_back(slotData, bones_[slotData.boneIndex]);
    // Must be sized before the setup pose, which writes an entry for each slot. Bones were built
    // before the slots because each slot is given its bone.
    drawOrder_.resize(slots_.size());
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    int index = data_->findBoneIndex(name);
    return index < 0 ? nullptr : &bones_[index];
}

Slot* Skeleton::findSlot(const std::string& name) {
    int index = data_->findSlotIndex(name);
    return index < 0 ? nullptr : &slots_[index];
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        const SlotData& data = slot.getData();
        slot.color = data.color;
        // The lookup goes through the current skin, so the same setup pose can show other
        // attachments after setSkin. A name found in neither skin leaves the slot empty.
        slot.setAttachment(data.attachmentName.empty() ? nullptr
                                                       : getAttachment(data.index, data.attachmentName));
        drawOrder_[i] = static_cast<int>(i);
    }
}

// Changes only later lookups: slots keep what they show until an attachment is set again, for
// example by setSlotsToSetupPose. An unknown name leaves the current skin in place.
bool Skeleton::setSkin(const std::string& skinName) {
    if (skinName.empty()) {
        skin_ = nullptr;
        return true;
    }
    Skin* skin = data_->findSkin(skinName);
    if (!skin) return false;
    skin_ = skin;
    return true;
}

Attachment* Skeleton::getAttachment(int slotIndex, const std::string& attachmentName) const {
    if (skin_)
        if (Attachment* attachment = skin_->getAttachment(slotIndex, attachmentName)) return attachment;
    Skin* defaultSkin = data_->getDefaultSkin();
    return defaultSkin ? defaultSkin->getAttachment(slotIndex, attachmentName) : nullptr;
}

// An empty name clears the slot. An unknown slot or attachment returns false and leaves the slot
// unchanged.
bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    int slotIndex = data_->findSlotIndex(slotName);
    if (slotIndex < 0) return false;
    if (attachmentName.empty()) {
        slots_[slotIndex].setAttachment(nullptr);
        return true;
    }
    Attachment* attachment = getAttachment(slotIndex, attachmentName);
    if (!attachment) return false;
    slots_[slotIndex].setAttachment(attachment);
    return true;
}

void Skeleton::updateWorldTransform() {
    // Bones are stored parents first, so one pass suffices.
    for (Bone& bone : bones_) {
        const float radians = degreesToRadians(bone.rotation);
        const float cosine = std::cos(radians), sine = std::sin(radians);
        // The first two values are the bone's x axis, the next two its y axis and the last two its
        // position in the parent: rotation 90 with scaleX 2 turns the x axis into 0, 2.
        AffineTransform local{cosine * bone.scaleX,
                              sine * bone.scaleX,
                              -sine * bone.scaleY,
                              cosine * bone.scaleY,
                              bone.x,
                              bone.y};
        int parent = bone.getParentIndex();
        // Reads the parent's world transform from this same pass, so a child stored before its
        // parent would use last time's value.
        bone.world_ = parent < 0 ? local : bones_[parent].world_.concat(local);
    }
}

Rect Skeleton::getBounds() const {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    // lowest() is the most negative float; min() would be the smallest positive one and give wrong
    // bounds for a skeleton at negative coordinates.
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (const Slot& slot : slots_) {
        const Attachment* attachment = slot.getAttachment();
        if (!attachment || attachment->getType() != Attachment::Type::Region) continue;
        const auto* region = static_cast<const RegionAttachment*>(attachment);
        for (const Vec2& offset : region->offsets) {
            Vec2 p = slot.getBone().localToWorld(offset);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        any = true;
    }
    // With no region attachment shown the limits are still inverted, so an empty rectangle is
    // returned instead.
    return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect();
}

}  // namespace engine
