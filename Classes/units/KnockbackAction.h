#pragma once

#include "actions/Action.h"
#include "base/Ref.h"

namespace ww {

class PhysicsComponent;

// Pushes a unit sideways by a signed distance over the action's duration, moving its body with
// it. Created with KNOCKBACK_TAG, under which a running knock-back is found and replaced. A
// target without a physics component is reported and left where it is. No reverse.
class KnockbackAction : public engine::ActionInterval {
public:
    static constexpr int KNOCKBACK_TAG = 85585;

    static KnockbackAction* create(float distance, float duration = 0);
    bool init(float distance, float duration);

    KnockbackAction* clone() const override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float t) override;

    float getDistance() const { return distance_; }

private:
    float distance_ = 0;
    engine::RefPtr<PhysicsComponent> physics_;
    float startX_ = 0;
};

}  // namespace ww
