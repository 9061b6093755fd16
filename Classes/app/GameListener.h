#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"

namespace ww {

// A game-wide listener (a tutorial, the chapter intro) that hears game events for as long as it
// still has work to do. Registered with GameListenersHolder.
class GameListener : public engine::Ref {
public:
    ~GameListener() override = default;
    // One event of a name from getEventNames, with the sender's payload.
    virtual void handleEvent(const std::string& eventName, void* payload) = 0;
    // False once the listener is done; it then hears nothing more.
    virtual bool shouldTrack() { return true; }
    // Names of the table's events (GameEvents::START_BATTLE.name(), ...) or of data-named ones.
    virtual std::vector<std::string> getEventNames() = 0;
};

}  // namespace ww
