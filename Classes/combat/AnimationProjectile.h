#pragma once

#include <string>

#include "combat/Projectile.h"
#include "units/AnimationListener.h"

namespace ww {

// Plays its "Animation" once at the target point and releases its "SpawnObject" at each firing
// event (once at the end when no event came), then goes. A missing animation is reported and
// taken as completed.
class AnimationProjectile : public Projectile, public AnimationListener {
public:
    static AnimationProjectile* create();

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    void launch(Target* target, engine::Node* sender) override;
    void onRemove() override;
    void onAnimationStateChanged(engine::AnimationEventType event, const std::string& animationName,
                                 const engine::SkeletonEvent* eventData) override;

protected:
    AnimationProjectile() = default;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);

    void release();
    void complete();

    std::string animation_;
    engine::RefPtr<Prefab> spawnObject_;
    bool spawned_ = false;
    bool completed_ = false;
};

}  // namespace ww
