#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/Renderer.h"
#include "scene/Node.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"

namespace engine {

class Atlas;

// A scene node that shows one skeleton and plays its animations. Every frame it advances the
// animation state by dt (already scaled by the director's time scale), applies it, calls the
// post-apply hook, computes world transforms and draws the visible attachments as textured
// triangles. Node colour and opacity tint everything it draws.
class SkeletonAnimation : public Node {
public:
    using TrackListener = std::function<void(int trackIndex, TrackEntry* entry)>;
    using EventListener = std::function<void(int trackIndex, TrackEntry* entry, const SkeletonEvent& event)>;
    using PostApplyHook = std::function<void(Skeleton& skeleton)>;

    // Shares `data` (retained). nullptr (after the assertion line) without data.
    static SkeletonAnimation* create(SkeletonData* data);
    // Loads its own data and atlas (synchronously) at `scale`; nullptr when either fails.
    static SkeletonAnimation* create(const std::string& jsonPath, const std::string& atlasPath,
                                     float scale = 1);

    SkeletonAnimation();
    ~SkeletonAnimation() override;
    bool init(SkeletonData* data);

    Skeleton& getSkeleton() { return *skeleton_; }
    AnimationState& getState() { return *state_; }
    SkeletonData& getSkeletonData() const { return skeleton_->getData(); }

    // Tracks (see AnimationState for the event order).
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    void clearTrack(int trackIndex = 0);
    void clearTracks();
    TrackEntry* getCurrent(int trackIndex = 0) const { return state_->getCurrent(trackIndex); }
    // Speed of the whole state (on top of the director's).
    void setTimeScale(float timeScale) { state_->setTimeScale(timeScale); }
    float getTimeScale() const { return state_->getTimeScale(); }
    const Animation* findAnimation(const std::string& name) const;
    // Seconds, or -1 when there is no such animation.
    float getAnimationDuration(const std::string& name) const;
    void setMix(const std::string& fromName, const std::string& toName, float seconds);
    void setDefaultMix(float seconds) { state_->setDefaultMix(seconds); }

    // One listener of each kind (setting one replaces the previous; nullptr clears it), called
    // for every track. More listeners can be added on the state.
    void setStartListener(TrackListener listener) { startListener_ = std::move(listener); }
    void setEndListener(TrackListener listener) { endListener_ = std::move(listener); }
    void setCompleteListener(TrackListener listener) { completeListener_ = std::move(listener); }
    void setEventListener(EventListener listener) { eventListener_ = std::move(listener); }

    // Skin by name, then slots back to the setup pose (so the new skin's attachments show).
    // False (after the assertion line) for an unknown skin.
    bool setSkin(const std::string& skinName);
    std::vector<std::string> getSkinNames() const;
    // False when the slot or the attachment (in the skin or the default skin) is unknown.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    Bone* findBone(const std::string& name) { return skeleton_->findBone(name); }
    Slot* findSlot(const std::string& name) { return skeleton_->findSlot(name); }
    // The bone's position in this node's space / in world space; (0, 0) for an unknown bone.
    Vec2 getBonePosition(const std::string& boneName);
    Vec2 getBoneWorldPosition(const std::string& boneName);

    // Runs after the animations are applied and before world transforms are computed, every
    // update. Changes it makes to bones last for that frame only (the animated pose is restored).
    void setPostAnimationApplyHook(PostApplyHook hook) { postApplyHook_ = std::move(hook); }

    // Poses the skeleton from the current state without advancing time.
    void updateWorldTransform();

    // Box around the visible region attachments, in the parent's space.
    Rect getBoundingBox() const override;

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    // What the last draw submitted (tests and the debug overlay).
    std::size_t getLastDrawnTriangles() const { return lastDrawnTriangles_; }

private:
    void deliver(const AnimationStateEvent& event);

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    TrackListener startListener_, endListener_, completeListener_;
    EventListener eventListener_;
    PostApplyHook postApplyHook_;
    struct LocalPose {
        float x, y, rotation, scaleX, scaleY;
    };
    std::vector<LocalPose> animatedPose_;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::size_t lastDrawnTriangles_ = 0;
};

}  // namespace engine
