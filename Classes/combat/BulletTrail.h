#pragma once

#include "entity/BaseComponent.h"
#include "entity/Prefab.h"

namespace ww {

// Drops a piece of trail behind a flying projectile every MinTime..MaxTime seconds: an instance
// of its prefab at the projectile's position and rotation (with the projectile's sprite frame
// when "OwnerSprite"), added beside it. The pieces fade by their own prefab's actions.
//
// Data keys: "MinTime" (s, required), "MaxTime" (s, MinTime), "Prefab" (required), "OwnerSprite" (false).
class BulletTrail : public BaseComponent {
public:
    static constexpr const char* COMPONENT_NAME = "BulletTrail";
    static constexpr int TRAIL_Z_ORDER = 10000;

    static BulletTrail* create();

    void setupWithDictionary(const engine::VariantMap& dictionary) override;
    bool shouldScheduleUpdate() const override { return true; }
    void update(float dt) override;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    BulletTrail() = default;
    bool init() override;
    void emit();

    engine::RefPtr<Prefab> prefab_;
    float minTime_ = 0;
    float maxTime_ = 0;
    bool ownerSprite_ = false;
    float sinceLast_ = 0;
    float interval_ = 0;
};

}  // namespace ww
