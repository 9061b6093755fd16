/*
 * Turns an action's progress into a float and hands it, with its key, to the target. The delegate
 * is looked up at the start and cleared in stop(), so update() reports nothing once the action is
 * stopped.
 */
#include "actions/ActionTween.h"

#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return makeAutoreleased<ActionTween>(duration, key, from, to);
}

bool ActionTween::init(float duration, const std::string& key, float from, float to) {
    key_ = key;
    from_ = from;
    to_ = to;
    return initWithDuration(duration);
}

ActionTween* ActionTween::clone() const {
    return create(duration_, key_, from_, to_);
}

ActionTween* ActionTween::reverse() const {
    return create(duration_, key_, to_, from_);
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    delegate_ = dynamic_cast<ActionTweenDelegate*>(target);
    if (target && !delegate_)
        WW_ASSERT_FAIL("ActionTween \"%s\": the target is no tween delegate", key_.c_str());
}

void ActionTween::stop() {
    delegate_ = nullptr;
    ActionInterval::stop();
}

void ActionTween::update(float t) {
    // From 10 to 30, t = 0.25 gives 15. The value is not clamped: t = 1.1 gives 32.
    if (delegate_) delegate_->updateTweenAction(from_ + (to_ - from_) * t, key_);
}

}  // namespace engine
