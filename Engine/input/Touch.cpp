/*
 * Creates autoreleased touch listeners; the callbacks are set on them afterwards.
 */
#include "input/Touch.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return makeAutoreleased<EventListenerTouchOneByOne>();
}

}  // namespace engine
