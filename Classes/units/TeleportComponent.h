#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"
#include "base/Types.h"
#include "entity/BaseComponent.h"
#include "units/AnimationListener.h"

namespace engine {
class Node;
}

namespace ww {

class Prefab;

// Makes a unit vanish where it stands and appear elsewhere. With a "Teleport" animation the move
// happens at the animation's keyed event and the teleport is over when the animation completes
// or ends early (replaced, cleared), whichever comes first, once; an animation that ends before
// its event still moves the unit. Without the animation both happen at once. A blink effect is
// shown where the unit vanishes and where it arrives.
//
// Data key: "Blink" (optional): the blink prefab (a file path or a prefab dictionary), with the
// skeleton animations "disappear" and "appear". A blink that cannot be built is reported and the
// teleport goes on without it.
//
// The completion callback is taken out before it is called, so it may start another teleport.
// Removal aborts a running teleport (its callback is dropped).
class TeleportComponent : public BaseComponent, public AnimationListener {
public:
    static constexpr const char* COMPONENT_NAME = "Teleport";
    static constexpr const char* DISAPPEAR_ANIMATION = "disappear";
    static constexpr const char* APPEAR_ANIMATION = "appear";
    static constexpr const char* TELEPORT_SOUND = "teleport.mp3";

    using Callback = std::function<void()>;

    static TeleportComponent* create();
    ~TeleportComponent() override;

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void onRemove() override;

    // A point in the unit's parent space. A running teleport is aborted first.
    void teleportToPosition(const engine::Vec2& destination, Callback callback);
    void abortTeleporting();
    bool isTeleporting() const { return teleporting_; }
    const engine::Vec2& getDestination() const { return destination_; }

    void doTeleport();
    void didFinishTeleportation();
    // A blink playing that animation once at the unit, removed when it has played; nullptr
    // without a blink prefab.
    engine::Node* instantiateBlinkWithAnimation(const std::string& name);

    void onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                 const engine::SkeletonEvent* eventData) override;

    Prefab* getBlinkPrefab() const { return blinkPrefab_.get(); }
    void setBlinkPrefab(Prefab* prefab);

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    TeleportComponent() = default;

    void stopListening();

    engine::RefPtr<Prefab> blinkPrefab_;
    bool teleporting_ = false;
    engine::Vec2 destination_;
    Callback callback_;
    bool listening_ = false;
    // Events of an earlier "Teleport" entry may still arrive after this one was set: they are
    // ignored until this one has started.
    bool awaitingStart_ = false;
    bool moved_ = false;
};

}  // namespace ww
