/*
 * Performs one-off changes, each finished in a single update() that ignores its progress argument.
 * Those that touch the target do nothing when there is none. Clones are built again from the
 * stored parameters, and the reverses offered here are Hide for Show, Show for Hide and a new
 * toggle for a toggle.
 */
#include "actions/InstantActions.h"

#include "scene/Node.h"

namespace engine {

Show* Show::create() {
    return makeAutoreleased<Show>();
}

Show* Show::clone() const {
    return create();
}

// The reverse hides the node whatever its visibility was before Show ran, so a node that was
// already visible does not get its old state back.
Action* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return makeAutoreleased<Hide>();
}

Hide* Hide::clone() const {
    return create();
}

Action* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return makeAutoreleased<ToggleVisibility>();
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}

void ToggleVisibility::update(float) {
    // Flips at every call, so two calls in one run cancel out.
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) {
    return makeAutoreleased<Place>(position);
}

bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}

Place* Place::clone() const {
    return create(position_);
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return makeAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const {
    // Copies the function object, so values it captured by copy are separate in the clone.
    return create(function_);
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw.
    if (!function_) return;
    // The call may release the last holder of this action: keep it (and the function) alive.
    RefPtr<CallFunc> self(this);
    function_();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return makeAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

void RemoveSelf::update(float) {
    // A target without a parent is left alone. No member is read after the call, since removal may
    // drop references to the target and this action.
    if (target_ && target_->getParent()) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
