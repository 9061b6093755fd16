#pragma once

#include "actions/Action.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "units/Target.h"

namespace ww {

// Flies the node along a cubic Bézier curve from where it stands when the action starts to the
// target's current position, through two control points (in the node's parent space), so that
// the flight follows a moving target. With `orient` the node turns along its path. While the
// target is not valid the node stays where it is. No reverse.
class BezierMoveAction : public engine::ActionInterval {
public:
    static BezierMoveAction* create(float duration, Target* target, const engine::Vec2& control1,
                                    const engine::Vec2& control2, bool orient);
    bool init(float duration, Target* target, const engine::Vec2& control1, const engine::Vec2& control2,
              bool orient);

    BezierMoveAction* clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    // The target's world position in the space of the node's parent.
    engine::Vec2 endPoint() const;

    engine::RefPtr<Target> goal_;
    engine::Vec2 control1_, control2_;
    bool orient_ = false;
    engine::Vec2 startPosition_;
    engine::Vec2 previousPosition_;
};

}  // namespace ww
