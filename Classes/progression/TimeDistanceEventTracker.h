#pragma once

#include <deque>

#include "progression/EventTrackerTask.h"

namespace ww {

// Complete once "Count" firings of its event fall within "TimePeriod" seconds (required)
// ("TimeDistanceEventTracker"). Progress is 1 or 0. Saved as { "CurrentCount", "IsCompleted" };
// only "IsCompleted" is read back (the firing times of a past run mean nothing now), and a task
// restored complete stops listening.
//
// Firings are timed on the monotonic clock (engine::Clock), so moving the date while the game runs
// neither joins nor splits a burst.
class TimeDistanceEventTracker : public EventTrackerTask {
public:
    static constexpr const char* CLASS_NAME = "TimeDistanceEventTracker";
    static constexpr const char* TIME_PERIOD_KEY = "TimePeriod";
    static constexpr const char* IS_COMPLETED_KEY = "IsCompleted";

    static TimeDistanceEventTracker* create(const engine::VariantMap& dictionary) {
        return engine::makeAutoreleased<TimeDistanceEventTracker>(dictionary);
    }
    bool init(const engine::VariantMap& dictionary) override;

    double getTimePeriod() const { return timePeriod_; }
    float getCompletionProgress() const override { return completed_ ? 1.0f : 0.0f; }
    void restore(const engine::VariantMap& dictionary) override;
    void toValueMap(engine::VariantMap& dictionary) const override;

protected:
    void onEvent(engine::EventCustom& event) override;

private:
    double timePeriod_ = 0;
    std::deque<double> firingTimes_;
    bool completed_ = false;
};

}  // namespace ww
