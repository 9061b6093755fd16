/*
 * Couples an animation state to a posed skeleton and turns the result into batched triangles. init
 * has to succeed before the other instance methods are used, as they reach through skeleton_ and
 * state_ without a check. update advances time, then calls updateWorldTransform, which poses the
 * bones, runs the hook and computes the world transforms that draw and the bone and bounds queries
 * read afterwards. Track events come back from the state through deliver, possibly in the middle
 * of a track change.
 */
#include "skeleton/SkeletonAnimation.h"

#include <algorithm>

#include "base/Log.h"
#include "skeleton/Atlas.h"

namespace engine {

SkeletonAnimation* SkeletonAnimation::create(SkeletonData* data) {
    return makeAutoreleased<SkeletonAnimation>(data);
}

SkeletonAnimation* SkeletonAnimation::create(const std::string& jsonPath, const std::string& atlasPath,
                                             float scale) {
    // Nothing here needs to hold on to the atlas or the data: the data retains the atlas, and the
    // node's skeleton retains the data.
    Atlas* atlas = Atlas::create(atlasPath);
    if (!atlas) return nullptr;
    SkeletonData* data = SkeletonData::create(jsonPath, atlas, scale);
    return data ? create(data) : nullptr;
}

// skeleton_ and state_ stay null until init fills them.
SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::init(SkeletonData* data) {
    if (!WW_CHECK(data, "skeleton animation without skeleton data")) return false;
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    // The lambda keeps a plain pointer, not a RefPtr: this node owns state_, so a counted
    // reference would form a cycle and the node would never be freed.
    state_->addListener([this](const AnimationStateEvent& event) { deliver(event); });
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    scheduleUpdate();
    return true;
}

void SkeletonAnimation::deliver(const AnimationStateEvent& event) {
    // Each listener is called through a copy: it may replace or clear itself.
    switch (event.type) {
        case AnimationEventType::Start:
            if (TrackListener listener = startListener_) listener(event.trackIndex, event.entry);
            break;
        case AnimationEventType::End:
            if (TrackListener listener = endListener_) listener(event.trackIndex, event.entry);
            break;
        case AnimationEventType::Complete:
            if (TrackListener listener = completeListener_) listener(event.trackIndex, event.entry);
            break;
        case AnimationEventType::Event:
            // The payload is dereferenced for the call, so an event without one is dropped.
            if (EventListener listener = eventListener_; listener && event.event)
                listener(event.trackIndex, event.entry, *event.event);
            break;
    }
}

// Listeners may remove (and so release) this node; it stays alive until the call returns.
TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    RefPtr<SkeletonAnimation> keepAlive(this);
    return state_->setAnimation(trackIndex, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    RefPtr<SkeletonAnimation> keepAlive(this);
    return state_->addAnimation(trackIndex, name, loop, delay);
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    RefPtr<SkeletonAnimation> keepAlive(this);
    state_->clearTrack(trackIndex);
}

void SkeletonAnimation::clearTracks() {
    RefPtr<SkeletonAnimation> keepAlive(this);
    state_->clearTracks();
}

const Animation* SkeletonAnimation::findAnimation(const std::string& name) const {
    return skeleton_->getData().findAnimation(name);
}

float SkeletonAnimation::getAnimationDuration(const std::string& name) const {
    const Animation* animation = findAnimation(name);
    // 0 cannot mark a missing animation: one whose keys all sit at time 0 really has that
    // duration.
    return animation ? animation->getDuration() : -1;
}

void SkeletonAnimation::setMix(const std::string& fromName, const std::string& toName, float seconds) {
    state_->setMix(fromName, toName, seconds);
}

bool SkeletonAnimation::setSkin(const std::string& skinName) {
    if (!skeleton_->setSkin(skinName)) {
        WW_ASSERT_FAIL("skin not found: %s", skinName.c_str());
        return false;
    }
    // Must follow the skin change, because the setup attachments are looked up by name in the skin
    // that is active at that moment.
    skeleton_->setSlotsToSetupPose();
    return true;
}

std::vector<std::string> SkeletonAnimation::getSkinNames() const {
    std::vector<std::string> names;
    for (const auto& skin : skeleton_->getData().getSkins()) names.push_back(skin->getName());
    return names;
}

bool SkeletonAnimation::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return skeleton_->setAttachment(slotName, attachmentName);
}

// Reads the transform left by the last updateWorldTransform, so a change to a bone's local pose
// shows here only after the next one.
Vec2 SkeletonAnimation::getBonePosition(const std::string& boneName) {
    Bone* bone = findBone(boneName);
    return bone ? bone->getWorldPosition() : Vec2();
}

Vec2 SkeletonAnimation::getBoneWorldPosition(const std::string& boneName) {
    return convertToWorldSpace(getBonePosition(boneName));
}

// The hook works on local poses, so it runs between apply and the world transform pass. Say it
// adds 10 degrees to a bone at 30: the world transform is computed from 40, then the local
// rotation returns to 30, and the next frame gives 40 again instead of 50.
void SkeletonAnimation::updateWorldTransform() {
    state_->apply(*skeleton_);
    std::vector<Bone>& bones = skeleton_->getBones();
    if (postApplyHook_) {
        animatedPose_.resize(bones.size());
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const Bone& b = bones[i];
            animatedPose_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
        }
        postApplyHook_(*skeleton_);
    }
    skeleton_->updateWorldTransform();
    if (postApplyHook_) {
        // The hook's additions must not pile up on bones that no animation keys.
        for (std::size_t i = 0; i < bones.size(); ++i) {
            Bone& b = bones[i];
            const LocalPose& p = animatedPose_[i];
            b.x = p.x, b.y = p.y, b.rotation = p.rotation, b.scaleX = p.scaleX, b.scaleY = p.scaleY;
        }
    }
}

void SkeletonAnimation::update(float dt) {
    // Listeners run by the state may drop the last outside reference, and updateWorldTransform
    // still needs the members after that.
    RefPtr<SkeletonAnimation> keepAlive(this);
    state_->update(dt);
    updateWorldTransform();
}

Rect SkeletonAnimation::getBoundingBox() const {
    return getNodeToParentTransform().apply(skeleton_->getBounds());
}

// Walks the draw order back to front and merges only neighbouring slots with the same texture and
// blend mode, since merging across others would change what covers what.
void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& transform) {
    lastDrawnTriangles_ = 0;
    const Color3B nodeColor = getDisplayedColor();
    const float nodeAlpha = getDisplayedOpacity() / 255.0f;
    const Texture2D* batchTexture = nullptr;
    BlendMode batchBlend = BlendMode::Alpha;
    vertices_.clear();
    indices_.clear();
    // The command points into vertices_ and indices_, which are cleared right after it, so
    // drawTriangles has to be finished with them when it returns.
    auto flush = [&] {
        if (indices_.empty()) return;
        TrianglesCommand command;
        command.texture = batchTexture;
        command.blend = batchBlend;
        command.vertices = vertices_.data();
        command.vertexCount = vertices_.size();
        command.indices = indices_.data();
        command.indexCount = indices_.size();
        renderer.drawTriangles(command);
        lastDrawnTriangles_ += indices_.size() / 3;
        vertices_.clear();
        indices_.clear();
    };
    const std::vector<Slot>& slots = skeleton_->getSlots();
    for (int slotIndex : skeleton_->getDrawOrder()) {
        const Slot& slot = slots[slotIndex];
        const Attachment* attachment = slot.getAttachment();
        // The type check is what makes the cast below valid.
        if (!attachment || attachment->getType() != Attachment::Type::Region) continue;
        const auto* region = static_cast<const RegionAttachment*>(attachment);
        const float alpha = nodeAlpha * slot.color.a * region->color.a;
        if (alpha <= 0) continue;
        const Texture2D* texture =
            region->region ? skeleton_->getData().getAtlas()->getTexture(region->region->pageIndex) : nullptr;
        const BlendMode blend =
            slot.getData().blend == SlotBlend::Additive ? BlendMode::Additive : BlendMode::Alpha;
        // Indices are 16 bits wide. With four vertices a quad, a batch stops at 65532 vertices,
        // making 65531 the highest index.
        if (texture != batchTexture || blend != batchBlend || vertices_.size() + 4 > 65535) {
            flush();
            batchTexture = texture;
            batchBlend = blend;
        }
        auto channel = [](float node, float a, float b) {
            // Adding 0.5 rounds to nearest: node 255, slot 0.5 and region 1 give 127.5 + 0.5,
            // stored as 128.
            return static_cast<uint8_t>(std::clamp(node / 255.0f * a * b, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        const Color4B color(channel(nodeColor.r, slot.color.r, region->color.r),
                            channel(nodeColor.g, slot.color.g, region->color.g),
                            channel(nodeColor.b, slot.color.b, region->color.b),
                            static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f));
        const AffineTransform toWorld = transform.concat(slot.getBone().getWorldTransform());
        const auto base = static_cast<uint16_t>(vertices_.size());
        for (int i = 0; i < 4; ++i)
            vertices_.push_back({toWorld.apply(region->offsets[i]), color, region->uvs[i]});
        // Two triangles share the diagonal from corner 0 to corner 2. The second quad of a batch
        // has base 4 and gets 4, 5, 6, 6, 7, 4.
        for (uint16_t i : {0, 1, 2, 2, 3, 0}) indices_.push_back(static_cast<uint16_t>(base + i));
    }
    // The loop flushes only when the batch changes, so the last one is still waiting here.
    flush();
}

}  // namespace engine
