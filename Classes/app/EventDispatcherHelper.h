#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Variant.h"
#include "input/EventListener.h"

namespace ww {

// Game events over the engine's custom-event dispatcher, with every listener filed under an owner
// (the "target") so that an owner can drop all of its listeners at once when it leaves.
//
// Payloads are either a pointer chosen by the sender or a Variant passed by pointer. Posting is
// synchronous. A listener may remove itself, or any other, from inside its handler.
//
// Game code posts and listens through the typed layer over this (postEvent / listenEvent in
// app/GameEvent.h, with the events of app/GameEvents.h); the untyped calls stay for events whose
// names come from data (level victory events, quest decisions).
class EventDispatcherHelper {
public:
    using Handler = std::function<void(engine::EventCustom&)>;
    // How long a Variant event posted while the engine dispatcher is disabled waits before it is
    // posted again.
    static constexpr float RETRY_INTERVAL = 0.05f;

    // The process's helper. It is never destroyed, so removing a listener is safe at any time,
    // static destruction included.
    static EventDispatcherHelper& getInstance();

    void addEventListener(const std::string& eventName, Handler handler, const void* target);
    // Every listener of `eventName` filed with `target`.
    void removeEventListener(const std::string& eventName, const void* target);
    // Every listener of every event filed with `target`.
    void removeEventListenersForTarget(const void* target);

    void dispatchEvent(const std::string& eventName, void* payload = nullptr);
    // Listeners get a pointer to `value`. While the engine dispatcher is disabled a copy is posted
    // again every RETRY_INTERVAL seconds until it goes through, so the event is never lost.
    void dispatchEvent(const std::string& eventName, const engine::Variant& value);

    // Listeners of that name still registered with the engine dispatcher.
    std::size_t getListenerCount(const std::string& eventName) const;

    // The Variant an event in dispatch carries, or nullptr when it carries a sender's pointer or
    // nothing: listeners of names that come from data cannot know the payload kind otherwise.
    // Valid for the dispatch only.
    const engine::Variant* getVariantPayload(const engine::EventCustom& event) const;

private:
    // One engine listener and its owner. Our listeners are never handed out, so dropping the
    // holder also takes the listener off the engine dispatcher.
    class ListenerHolder {
    public:
        ListenerHolder(engine::EventListenerCustom* listener, const void* target)
            : listener_(listener), target_(target) {}
        ~ListenerHolder();
        ListenerHolder(ListenerHolder&&) noexcept = default;
        ListenerHolder& operator=(ListenerHolder&& other) noexcept;
        const void* getTarget() const { return target_; }
        // False once something else took the listener off the engine dispatcher.
        bool isRegistered() const { return listener_ && listener_->isRegistered(); }

    private:
        engine::RefPtr<engine::EventListenerCustom> listener_;
        const void* target_;
    };

    EventDispatcherHelper() = default;

    std::map<std::string, std::vector<ListenerHolder>> listeners_;
    // The Variant payloads of the dispatches under way (nested dispatches stack up).
    std::vector<const engine::Variant*> variantsInDispatch_;
};

}  // namespace ww
