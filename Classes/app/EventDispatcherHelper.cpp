#include "app/EventDispatcherHelper.h"

#include <algorithm>

#include "app/SchedulerHelper.h"
#include "input/EventDispatcher.h"

namespace ww {

EventDispatcherHelper::ListenerHolder::~ListenerHolder() {
    if (listener_) engine::EventDispatcher::getInstance().removeEventListener(listener_.get());
}

EventDispatcherHelper& EventDispatcherHelper::getInstance() {
    static EventDispatcherHelper instance;
    return instance;
}

void EventDispatcherHelper::addEventListener(const std::string& eventName, Handler handler,
                                             const void* target) {
    if (!handler) return;
    engine::EventListenerCustom* listener =
        engine::EventDispatcher::getInstance().addCustomEventListener(eventName, std::move(handler));
    listeners_[eventName].emplace_back(listener, target);
}

void EventDispatcherHelper::removeEventListener(const std::string& eventName, const void* target) {
    auto it = listeners_.find(eventName);
    if (it == listeners_.end()) return;
    // The removed holders are dropped only after the map is consistent again: dropping a listener
    // may destroy what its handler captured, and that may come back here.
    std::vector<ListenerHolder> removed;
    std::vector<ListenerHolder> kept;
    auto& holders = it->second;
    for (ListenerHolder& holder : holders)
        (holder.getTarget() == target ? removed : kept).push_back(std::move(holder));
    holders = std::move(kept);
    if (holders.empty()) listeners_.erase(it);
}

void EventDispatcherHelper::removeEventListenersForTarget(const void* target) {
    std::vector<std::string> names;
    for (const auto& [name, holders] : listeners_) {
        if (std::any_of(holders.begin(), holders.end(),
                        [&](const ListenerHolder& h) { return h.getTarget() == target; }))
            names.push_back(name);
    }
    for (const std::string& name : names) removeEventListener(name, target);
}

void EventDispatcherHelper::dispatchEvent(const std::string& eventName, void* payload) {
    engine::EventDispatcher::getInstance().dispatchCustomEvent(eventName, payload);
}

void EventDispatcherHelper::dispatchEvent(const std::string& eventName, const engine::Variant& value) {
    auto& dispatcher = engine::EventDispatcher::getInstance();
    if (dispatcher.isEnabled()) {
        engine::Variant payload = value;  // listeners get a pointer they may not keep
        dispatcher.dispatchCustomEvent(eventName, &payload);
        return;
    }
    SchedulerHelper::getInstance().schedule(
        [eventName, value] { EventDispatcherHelper::getInstance().dispatchEvent(eventName, value); },
        RETRY_INTERVAL);
}

std::size_t EventDispatcherHelper::getListenerCount(const std::string& eventName) const {
    auto it = listeners_.find(eventName);
    return it == listeners_.end() ? 0 : it->second.size();
}

}  // namespace ww
