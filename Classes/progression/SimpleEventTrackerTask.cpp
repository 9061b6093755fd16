/*
 * Counts each firing without reading anything from the event.
 */
#include "progression/SimpleEventTrackerTask.h"

namespace ww {

void SimpleEventTrackerTask::onEvent(engine::EventCustom& /*event*/) {
    countOneFiring();
}

}  // namespace ww
