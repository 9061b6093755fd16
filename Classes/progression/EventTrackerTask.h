#pragma once

#include <string>

#include "app/EventSubscription.h"
#include "progression/Task.h"

namespace engine {
class EventCustom;
}

namespace ww {

// A task that counts firings of one game event, named by its data ("EventName", required unless
// the class listens to a fixed event) up to "Count" (1; below 1 is a data error and the task is
// complete from the start). Saved as { "CurrentCount" }.
//
// Listens from init until the count is reached or the task goes (the subscription is a member).
// startEventTracking() while listening does nothing, so a firing is never counted twice.
// onEvent may complete the task, which stops the listening from inside the dispatch (safe).
class EventTrackerTask : public Task {
public:
    static constexpr const char* EVENT_NAME_KEY = "EventName";
    static constexpr const char* COUNT_KEY = "Count";
    static constexpr const char* CURRENT_COUNT_KEY = "CurrentCount";

    bool init(const engine::VariantMap& dictionary) override;

    const std::string& getEventName() const { return eventName_; }
    int getEventFiresCount() const { return currentCount_; }
    int getRequiredCount() const { return requiredCount_; }
    bool isTracking() const { return subscription_.isActive(); }

    void startEventTracking();
    void stopEventTracking();
    // Clamped to [0, required]; reaching the required count stops the listening. With `notify`
    // the delegate hears the progress (and the completion).
    void setEventFiresCount(int count, bool notify);

    float getCompletionProgress() const override;
    void restore(const engine::VariantMap& dictionary) override;
    void toValueMap(engine::VariantMap& dictionary) const override;

protected:
    // The event a subclass listens to whatever "EventName" says; empty: the data's name.
    virtual const char* getFixedEventName() const { return nullptr; }
    virtual void onEvent(engine::EventCustom& event) = 0;
    void countOneFiring() { setEventFiresCount(currentCount_ + 1, true); }

private:
    std::string eventName_;
    int currentCount_ = 0;
    int requiredCount_ = 1;
    EventSubscription subscription_;
};

}  // namespace ww
