/*
 * Slides a node horizontally from the x it had at the start, in proportion to the action's
 * progress, and moves its physics body along. The physics component is held only between start and
 * stop.
 */
#include "units/KnockbackAction.h"

#include "entity/BaseComponent.h"
#include "physics/PhysicsComponent.h"

namespace ww {

KnockbackAction* KnockbackAction::create(float distance, float duration) {
    KnockbackAction* action = engine::makeAutoreleased<KnockbackAction>(distance, duration);
    action->setTag(KNOCKBACK_TAG);
    return action;
}

bool KnockbackAction::init(float distance, float duration) {
    distance_ = distance;
    return initWithDuration(duration);
}

KnockbackAction* KnockbackAction::clone() const {
    return create(distance_, getDuration());
}

void KnockbackAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    physics_ = findComponent<PhysicsComponent>(target);
    WW_CHECK(physics_, "knock-back of a unit without physics");
    startX_ = target ? target->getPositionX() : 0;
}

void KnockbackAction::stop() {
    physics_ = nullptr;
    ActionInterval::stop();
}

void KnockbackAction::update(float t) {
    if (!target_ || !physics_) return;
    // Computed from the start, not added up per frame, so no error builds up: from x 300 with
    // distance -40, t 0.5 gives 280.
    target_->setPositionX(startX_ + t * distance_);
    physics_->updatePhysicsFromNode();
}

}  // namespace ww
