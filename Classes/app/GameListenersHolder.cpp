#include "app/GameListenersHolder.h"

#include "app/ChapterIntroListener.h"
#include "base/Log.h"
#include "battle/TutorialControl.h"
#include "battle/TutorialEquip.h"
#include "battle/TutorialSkills.h"
#include "battle/TutorialSpellUsage.h"
#include "battle/TutorialWallHeal.h"

namespace ww {

GameListenersHolder& GameListenersHolder::getInstance() {
    static GameListenersHolder* instance = new GameListenersHolder();  // lives for the whole run
    return *instance;
}

GameListenersHolder::~GameListenersHolder() {
    // The connections go before the listeners their handlers point at.
    connections_.clear();
}

void GameListenersHolder::registerListener(GameListener* listener) {
    if (!WW_CHECK(listener != nullptr, "no listener to register")) return;
    listeners_.emplace_back(listener);
    if (!listener->shouldTrack()) return;
    // The names come from the listener, so these are untyped connections.
    std::vector<EventSubscription>& connections = connections_[listener];
    for (const std::string& name : listener->getEventNames()) {
        connections.emplace_back(name, [this, listener](engine::EventCustom& event) {
            notify(event.getEventName(), listener, event.getUserData());
        });
    }
}

void GameListenersHolder::notify(const std::string& eventName, GameListener* listener, void* payload) {
    engine::RefPtr<GameListener> keep(listener);
    if (listener->shouldTrack()) listener->handleEvent(eventName, payload);
    if (!listener->shouldTrack()) connections_.erase(listener);
}

void GameListenersHolder::setupDefaultListeners(bool tutorials) {
    // In this order: the chapter intro, then the tutorials.
    registerListener(ChapterIntroListener::create());
    if (!tutorials) return;
    registerListener(TutorialWallHeal::create());
    registerListener(TutorialSpellUsage::create());
    registerListener(TutorialControl::create());
    registerListener(TutorialSkills::create());
    registerListener(TutorialEquip::create());
}

}  // namespace ww
