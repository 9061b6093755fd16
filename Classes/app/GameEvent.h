#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "app/EventDispatcherHelper.h"
#include "app/EventSubscription.h"
#include "base/Log.h"
#include "base/Variant.h"

namespace ww {

// The name of one game event together with the type of what it carries, so that posting and
// listening are checked by the compiler. Payload kinds:
//   void      nothing;
//   T*        an object pointer chosen by the sender, valid for the dispatch only;
//   a value   std::string, int, double or bool, carried as a Variant underneath, so that the same
//             listeners also hear the event when data posts it by name
//             (EventDispatcherHelper::dispatchEvent(name, Variant)).
// Instances live in the one table, app/GameEvents.h.
template <class Payload>
class GameEvent {
public:
    constexpr explicit GameEvent(const char* name) : name_(name) {}
    constexpr const char* name() const { return name_; }

private:
    const char* name_;
};

// The value payloads an event may carry as a Variant.
template <class T>
concept GameEventValue = std::is_same_v<T, std::string> || std::is_same_v<T, int> ||
    std::is_same_v<T, double> || std::is_same_v<T, bool>;

namespace detail {

template <class T>
T variantAs(const engine::Variant& value) {
    if constexpr (std::is_same_v<T, std::string>)
        return value.asString();
    else if constexpr (std::is_same_v<T, int>)
        return value.asInt();
    else if constexpr (std::is_same_v<T, double>)
        return value.asDouble();
    else
        return value.asBool();
}

}  // namespace detail

// Posting is synchronous: every listener has been called when these return (a value event posted
// while the engine dispatcher is disabled is posted again later, see EventDispatcherHelper).
inline void postEvent(const GameEvent<void>& event) {
    EventDispatcherHelper::getInstance().dispatchEvent(event.name());
}

template <class T>
void postEvent(const GameEvent<T*>& event, std::type_identity_t<T*> payload) {
    EventDispatcherHelper::getInstance().dispatchEvent(event.name(),
                                                       const_cast<void*>(static_cast<const void*>(payload)));
}

template <GameEventValue T>
void postEvent(const GameEvent<T>& event, const std::type_identity_t<T>& value) {
    EventDispatcherHelper::getInstance().dispatchEvent(event.name(), engine::Variant(value));
}

// The handler takes the payload (nothing for a void event). Keep the subscription as a member of
// the handler's owner: the listener ends with it.
template <class Handler>
requires std::is_invocable_v<Handler&>
[[nodiscard]] EventSubscription listenEvent(const GameEvent<void>& event, Handler handler) {
    return EventSubscription(event.name(),
                             [handler = std::move(handler)](engine::EventCustom&) mutable { handler(); });
}

template <class T, class Handler>
requires std::is_invocable_v<Handler&, T*>
[[nodiscard]] EventSubscription listenEvent(const GameEvent<T*>& event, Handler handler) {
    return EventSubscription(event.name(),
                             [handler = std::move(handler)](engine::EventCustom& custom) mutable {
                                 handler(static_cast<T*>(custom.getUserData()));
                             });
}

// A value event posted without a Variant (by data, through the untyped path) is reported and
// not passed on.
template <GameEventValue T, class Handler>
requires std::is_invocable_v<Handler&, const T&>
[[nodiscard]] EventSubscription listenEvent(const GameEvent<T>& event, Handler handler) {
    return EventSubscription(
        event.name(), [handler = std::move(handler)](engine::EventCustom& custom) mutable {
            const auto* value = static_cast<const engine::Variant*>(custom.getUserData());
            if (!WW_CHECK(value, "event %s without its value", custom.getEventName().c_str())) return;
            handler(detail::variantAs<T>(*value));
        });
}

}  // namespace ww
