/*
 * Completes a task once enough firings of its event fall into a sliding time window. onEvent keeps
 * the recent times in a deque, and completed_ carries the outcome to the progress, the saved
 * dictionary and restore.
 */
#include "progression/TimeDistanceEventTracker.h"

#include "app/Collections.h"
#include "base/Clock.h"
#include "base/Log.h"

namespace ww {

bool TimeDistanceEventTracker::init(const engine::VariantMap& dictionary) {
    if (!WW_CHECK(dictionary.count(TIME_PERIOD_KEY), "task %s without TimePeriod is not built",
                  dictionaryGetString(dictionary, NAME_KEY, "").c_str()))
        return false;
    timePeriod_ = dictionaryGetValue(dictionary, TIME_PERIOD_KEY).asDouble();
    // The base init has to run before getRequiredCount is read below.
    if (!EventTrackerTask::init(dictionary)) return false;
    completed_ = getRequiredCount() < 1;  // reported by the base: complete from the start
    return true;
}

void TimeDistanceEventTracker::onEvent(engine::EventCustom& /*event*/) {
    firingTimes_.push_back(engine::Clock::get().monotonic());
    // With a period of 10, firings at 0, 6 and 12 leave 6 and 12. A distance equal to the period
    // still counts.
    while (firingTimes_.size() >= 2 && firingTimes_.back() - firingTimes_.front() > timePeriod_)
        firingTimes_.pop_front();
    if (static_cast<int>(firingTimes_.size()) >= getRequiredCount()) {
        // Set before the count is passed on, so progress read during that call is already 1.
        completed_ = true;
        setEventFiresCount(static_cast<int>(firingTimes_.size()), true);
    }
}

void TimeDistanceEventTracker::restore(const engine::VariantMap& dictionary) {
    completed_ = dictionaryGetBool(dictionary, IS_COMPLETED_KEY, false);
    if (completed_) stopEventTracking();
}

void TimeDistanceEventTracker::toValueMap(engine::VariantMap& dictionary) const {
    EventTrackerTask::toValueMap(dictionary);
    dictionary[IS_COMPLETED_KEY] = completed_;
}

}  // namespace ww
