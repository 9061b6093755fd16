#pragma once

#include <memory>
#include <string>

#include "app/EventDispatcherHelper.h"

namespace ww {

// One listener of one game event, for as long as this object lives: the destructor or reset()
// takes it off EventDispatcherHelper. Keep it as a member of whatever the handler captures, so the
// listener ends with its owner.
//
// Move-only. Ending a subscription from inside any handler (its own included, or by destroying
// the owner mid-dispatch) is safe: a listener taken off during a dispatch is not called again by
// that dispatch. The helper outlives every subscription (it is never destroyed), so subscriptions
// held by process-wide objects may end during static destruction.
class EventSubscription {
public:
    EventSubscription() = default;
    // Files `handler` under `eventName`. Typed events go through listenEvent (app/GameEvent.h);
    // this form is for names that come from data.
    EventSubscription(const std::string& eventName, EventDispatcherHelper::Handler handler);
    ~EventSubscription() { reset(); }

    EventSubscription(EventSubscription&& other) noexcept = default;
    EventSubscription& operator=(EventSubscription&& other) noexcept;
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    // Removes the listener now; does nothing when already ended.
    void reset();
    bool isActive() const { return token_ != nullptr; }
    const std::string& getEventName() const { return eventName_; }

private:
    // The filing target of the listener: an address nobody else has, stable across moves.
    struct Token {
        char unused = 0;
    };

    std::string eventName_;
    std::unique_ptr<Token> token_;
};

}  // namespace ww
