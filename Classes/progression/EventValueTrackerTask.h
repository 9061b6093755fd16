#pragma once

#include <string>

#include "progression/EventTrackerTask.h"

namespace ww {

// Counts the firings whose value reads as "EventValue" ("EventValueTracker"); an empty value
// counts every firing. Only a value payload (a Variant) can match: a firing without payload, or
// with a sender's object pointer, never does.
class EventValueTrackerTask : public EventTrackerTask {
public:
    static constexpr const char* CLASS_NAME = "EventValueTracker";
    static constexpr const char* EVENT_VALUE_KEY = "EventValue";

    static EventValueTrackerTask* create(const engine::VariantMap& dictionary) {
        return engine::makeAutoreleased<EventValueTrackerTask>(dictionary);
    }
    bool init(const engine::VariantMap& dictionary) override;

    const std::string& getEventValue() const { return eventValue_; }

protected:
    void onEvent(engine::EventCustom& event) override;

private:
    std::string eventValue_;
};

}  // namespace ww
