#pragma once

#include "progression/EventTrackerTask.h"

namespace ww {

// Counts every firing of its event ("EventTracker").
class SimpleEventTrackerTask : public EventTrackerTask {
public:
    static constexpr const char* CLASS_NAME = "EventTracker";

    static SimpleEventTrackerTask* create(const engine::VariantMap& dictionary) {
        return engine::makeAutoreleased<SimpleEventTrackerTask>(dictionary);
    }

protected:
    void onEvent(engine::EventCustom& event) override;
};

}  // namespace ww
