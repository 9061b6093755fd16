/*
 * Filters firings by their payload before they are counted.
 */
#include "progression/EventValueTrackerTask.h"

#include "app/Collections.h"
#include "app/EventDispatcherHelper.h"

namespace ww {

bool EventValueTrackerTask::init(const engine::VariantMap& dictionary) {
    // Read before the base set-up, which subscribes: from then on a firing is compared with this
    // value, and an empty one would count everything.
    eventValue_ = dictionaryGetString(dictionary, EVENT_VALUE_KEY, "");
    return EventTrackerTask::init(dictionary);
}

void EventValueTrackerTask::onEvent(engine::EventCustom& event) {
    if (!eventValue_.empty()) {
        const engine::Variant* value = EventDispatcherHelper::getInstance().getVariantPayload(event);
        if (!value || value->asString() != eventValue_) return;
    }
    countOneFiring();
}

}  // namespace ww
