/*
 * Turns firings of one event into task progress. Set-up subscribes first and then sets the count
 * to 0; each later count, counted or restored, goes through the same clamp. Reaching the required
 * count drops the subscription.
 */
#include "progression/EventTrackerTask.h"

#include <algorithm>

#include "app/Collections.h"
#include "base/Log.h"

namespace ww {

bool EventTrackerTask::init(const engine::VariantMap& dictionary) {
    if (!Task::init(dictionary)) return false;
    if (const char* fixed = getFixedEventName()) {
        eventName_ = fixed;
    } else {
        if (!WW_CHECK(dictionary.count(EVENT_NAME_KEY), "task %s without EventName is not built",
                      getName().c_str()))
            return false;
        eventName_ = dictionaryGetString(dictionary, EVENT_NAME_KEY);
    }
    requiredCount_ = dictionaryGetInt(dictionary, COUNT_KEY, 1);
    WW_CHECK(requiredCount_ >= 1, "task %s: Count %d is below 1, the task is complete", getName().c_str(),
             requiredCount_);
    startEventTracking();
    // Must follow the subscription: with a Count below 1 this call already finds the task complete
    // and ends the listening again.
    setEventFiresCount(0, false);
    return true;
}

void EventTrackerTask::startEventTracking() {
    if (subscription_.isActive()) return;
    subscription_ = EventSubscription(eventName_, [this](engine::EventCustom& event) { onEvent(event); });
}

void EventTrackerTask::stopEventTracking() {
    subscription_.reset();
}

void EventTrackerTask::setEventFiresCount(int count, bool notify) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With Count 3, a restored 5 becomes 3.
    currentCount_ = std::clamp(count, 0, std::max(requiredCount_, 0));
    if (currentCount_ >= requiredCount_) stopEventTracking();
    if (notify) notifyProgress();
}

float EventTrackerTask::getCompletionProgress() const {
    if (requiredCount_ <= 0) return 1.0f;
    return static_cast<float>(currentCount_) / static_cast<float>(requiredCount_);
}

void EventTrackerTask::restore(const engine::VariantMap& dictionary) {
    setEventFiresCount(dictionaryGetInt(dictionary, CURRENT_COUNT_KEY, 0), false);
}

void EventTrackerTask::toValueMap(engine::VariantMap& dictionary) const {
    dictionary[CURRENT_COUNT_KEY] = currentCount_;
}

}  // namespace ww
