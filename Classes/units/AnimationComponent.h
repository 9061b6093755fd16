#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Types.h"
#include "entity/BaseComponent.h"
#include "units/AnimationListener.h"

namespace engine {
class SkeletonAnimation;
class TrackEntry;
struct AnimationStateEvent;
}  // namespace engine

namespace ww {

// The unit's interface to its skeletal animation: tracks, skins, attachments, mixes and the
// animation listeners. The owner must be a skeleton node (reported otherwise; every call then
// does nothing).
//
// Data keys: "Additional" (animations looped at once, each on its own track from
// ADDITIONAL_TRACKS up), "Skin" (""), "SingleTrack" (false: tracks 1, 2, 3 and 5 play on track 0),
// "Mix" (every ordered pair of different names mixes over 0.3 s).
//
// Listeners: one per animation name plus default listeners that hear everything; not owned. A
// listener removes its own entries before it goes (components do it on removal). Events are
// delivered over a snapshot: a listener removed by an earlier call of the same event is skipped,
// one added during delivery hears the next event. The component hears the skeleton only while
// its node is in the running scene.
class AnimationComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "Animation";

    static constexpr int MOVEMENT_TRACK = 0;
    static constexpr int APPEAR_TRACK = 1;
    static constexpr int WEAPON_TRACK = 2;
    static constexpr int CASTING_TRACK = 3;
    static constexpr int SKIN_CHANGE_TRACK = 4;
    static constexpr int TELEPORT_TRACK = 5;
    static constexpr int ROTATION_TRACK = 6;
    static constexpr int ADDITIONAL_TRACKS = 7;

    static constexpr const char* DEATH_ANIMATION_NAME = "Death";
    static constexpr const char* STAND_ANIMATION_NAME = "Stand";
    static constexpr const char* APPEAR_ANIMATION_NAME = "Appear";
    static constexpr const char* TELEPORT_ANIMATION_NAME = "Teleport";

    static constexpr float MIX_SECONDS = 0.3f;

    static AnimationComponent* create();
    ~AnimationComponent() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void onAdd() override;
    void onEnter() override;
    void onExit() override;
    void onRemove() override;

    // nullptr for an unknown animation (reported by the skeleton).
    engine::TrackEntry* runAnimation(const std::string& name, bool loop, int track);
    void stopAnimations(int track);
    void stopAllAnimations();
    // Clears every track from 1 up to the last additional track.
    void stopAllAnimationsExceptDefault();
    // Loops the animation on the next free additional track.
    void addAdditionalAnimation(const std::string& name);
    // "" when the track is empty.
    std::string getCurrentAnimation(int track) const;
    bool hasAnimation(const std::string& name) const;
    // Seconds; -1 for an unknown animation.
    float getAnimationDuration(const std::string& name) const;
    void setTimeScale(float scale, int track);
    void setTotalTimeScale(float scale);
    void setMix(const std::string& from, const std::string& to, float seconds);
    // Sets the skin, puts the slots back to the setup pose and re-applies the remembered attachments.
    void setSkin(const std::string& name);
    void setAttachment(const std::string& slot, const std::string& attachment);
    void updateAttachments();
    engine::Vec2 getBoneWorldPosition(const std::string& bone) const;
    int convertTrack(int track) const;
    int getTrackCounter() const { return trackCounter_; }

    // Replaces whoever listened under that name; an empty name is ignored.
    void addAnimationListener(AnimationListener* listener, const std::string& name);
    AnimationListener* getAnimationListener(const std::string& name) const;
    // With a name: that entry, only while `listener` holds it. With an empty name: every entry of
    // `listener` and its default registration.
    void removeAnimationListener(AnimationListener* listener, const std::string& name);
    void addDefaultAnimationListener(AnimationListener* listener);

    engine::SkeletonAnimation* getSkeleton() const { return skeleton_; }

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    AnimationComponent() = default;

    void attachToSkeleton();
    void detachFromSkeleton();
    void dispatch(const engine::AnimationStateEvent& event);
    bool isListening(AnimationListener* listener, const std::string& name) const;

    engine::SkeletonAnimation* skeleton_ = nullptr;  // the owner, while attached
    std::map<std::string, AnimationListener*> listeners_;
    std::vector<AnimationListener*> defaultListeners_;
    std::map<std::string, std::string> attachments_;
    bool reapplying_ = false;
    int trackCounter_ = ADDITIONAL_TRACKS;
    bool singleTrack_ = false;
    int stateListenerId_ = 0;
};

}  // namespace ww
