#include "app/EventSubscription.h"

#include <utility>

namespace ww {

EventSubscription::EventSubscription(const std::string& eventName, EventDispatcherHelper::Handler handler)
    : eventName_(eventName) {
    if (!handler) return;
    token_ = std::make_unique<Token>();
    EventDispatcherHelper::getInstance().addEventListener(eventName_, std::move(handler), token_.get());
}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
        reset();
        eventName_ = std::move(other.eventName_);
        token_ = std::move(other.token_);
    }
    return *this;
}

void EventSubscription::reset() {
    // Taken out first: removing the listener may destroy what its handler captured, and that may
    // reset this subscription again.
    std::unique_ptr<Token> token = std::move(token_);
    if (!token) return;
    const std::string eventName = eventName_;
    EventDispatcherHelper::getInstance().removeEventListener(eventName, token.get());
}

}  // namespace ww
