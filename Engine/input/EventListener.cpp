/*
 * Builds custom-event listeners; create() returns an autoreleased object, so a caller that does
 * not register it must retain it.
 */
#include "input/EventListener.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    return makeAutoreleased<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName, Callback callback) {
    eventName_ = eventName;
    callback_ = std::move(callback);
    return true;
}

}  // namespace engine
