#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/EventSubscription.h"
#include "app/GameListener.h"
#include "base/Ref.h"

namespace ww {

// Keeps the game-wide listeners for the whole run and connects each to the events it names,
// until it stops tracking.
class GameListenersHolder {
public:
    // The process's holder, created when the launch finishes.
    static GameListenersHolder& getInstance();

    GameListenersHolder() = default;
    // Disconnects the listeners (the process-wide holder is never destroyed; tests make their own).
    ~GameListenersHolder();
    GameListenersHolder(const GameListenersHolder&) = delete;
    GameListenersHolder& operator=(const GameListenersHolder&) = delete;

    // Keeps the listener; when it tracks, connects it to each of its event names.
    void registerListener(GameListener* listener);
    // Passes one event on while the listener tracks; disconnects it once it has stopped.
    void notify(const std::string& eventName, GameListener* listener, void* payload);
    // Registers the game's standard listeners; the first-time tutorials only with `tutorials` (an
    // autoplayed battle has no reader for them: their overlays would stop it).
    void setupDefaultListeners(bool tutorials = true);

    const std::vector<engine::RefPtr<GameListener>>& getListeners() const { return listeners_; }

private:
    std::vector<engine::RefPtr<GameListener>> listeners_;
    // The connections of each listener still tracking.
    std::map<const GameListener*, std::vector<EventSubscription>> connections_;
};

}  // namespace ww
