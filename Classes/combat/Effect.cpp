/*
 * Runs the life of one effect: start, timed repeats and stop, with the subclass supplying apply
 * and decline. The target pointer doubles as the running flag, and step compares time built up
 * since the last repeat with the interval. Expiry is only reported here; whoever steps the effect
 * has to stop it.
 */
#include "combat/Effect.h"

#include <algorithm>
#include <climits>

#include "app/Random.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace ww {

// The random identity keeps separately made effects of one name apart.
Effect::Effect(std::string name) : identity_(ww::rand(INT_MAX)), name_(std::move(name)) {}

engine::Variant Effect::getDescriptionValueForKey(const std::string& key) const {
    if (key == "Duration") return duration_;
    if (key == "RepeatInterval") return repeatInterval_;
    if (key == "Chance") return chance_;
    return {};
}

void Effect::setOwner(engine::Node* owner) {
    owner_ = nullptr;
    if (!owner) return;
    NodeLinkComponent* link = findComponent<NodeLinkComponent>(owner);
    if (!link) {
        link = NodeLinkComponent::create();
        owner->addComponent(link);
    }
    owner_ = link;
}

void Effect::copyBaseTo(Effect& copy) const {
    copy.owner_ = owner_;
    copy.identity_ = identity_;
    // Goes through the setter so that the endless flag follows the duration.
    copy.setDuration(duration_);
    copy.repeatInterval_ = repeatInterval_;
    copy.chance_ = chance_;
}

void Effect::setDuration(float seconds) {
    duration_ = seconds;
    endless_ = seconds < 0;
}

bool Effect::rollChance() const {
    return ww::frand() <= chance_ * multiplier_;
}

void Effect::startWithTarget(engine::Node* target) {
    if (!WW_CHECK(!target_, "effect %s is already running", name_.c_str())) return;
    if (!WW_CHECK(target, "effect %s started without a target", name_.c_str())) return;
    target_ = target;
    elapsed_ = 0;
    sinceLastRepeat_ = 0;
    // A failed roll still leaves the effect running, and later repeats roll anew.
    if (rollChance()) apply();
}

void Effect::step(float dt) {
    elapsed_ += dt;
    sinceLastRepeat_ += dt;
    if (repeatInterval_ > MIN_REPEAT_INTERVAL && sinceLastRepeat_ >= repeatInterval_) {
        // The remainder is carried over: at interval 1, two steps of 0.6 apply once and leave 0.2.
        sinceLastRepeat_ -= repeatInterval_;
        if (target_ && rollChance()) apply();
    }
}

void Effect::stop() {
    if (!target_) return;
    engine::RefPtr<Effect> keepAlive(this);
    // Decline runs while the target is still set, since it may need it to undo changes.
    decline();
    target_ = nullptr;
}

void Effect::expand(float seconds) {
    // An endless effect stays endless, and an endless delivery makes it so: a negative duration
    // taken as a length would end it early.
    if (endless_) return;
    if (seconds < 0) {
        setDuration(DURATION_INFINITY);
        return;
    }
    // At 2 s of a 5 s effect, 4 more seconds give 6, while 2 more leave it at 5.
    setDuration(std::max(duration_, elapsed_ + seconds));
}

}  // namespace ww
