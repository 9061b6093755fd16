#include "app/GameListenersHolder.h"

#include "app/EventDispatcherHelper.h"
#include "base/Log.h"

namespace ww {

GameListenersHolder& GameListenersHolder::getInstance() {
    static GameListenersHolder* instance = new GameListenersHolder();  // lives for the whole run
    return *instance;
}

GameListenersHolder::~GameListenersHolder() {
    for (const auto& listener : listeners_)
        EventDispatcherHelper::getInstance().removeEventListenersForTarget(listener.get());
}

void GameListenersHolder::registerListener(GameListener* listener) {
    if (!WW_CHECK(listener != nullptr, "no listener to register")) return;
    listeners_.emplace_back(listener);
    if (!listener->shouldTrack()) return;
    for (const std::string& name : listener->getEventNames()) {
        EventDispatcherHelper::getInstance().addEventListener(
            name,
            [this, listener](engine::EventCustom& event) {
                notify(event.getEventName(), listener, event.getUserData());
            },
            listener);
    }
}

void GameListenersHolder::notify(const std::string& eventName, GameListener* listener, void* payload) {
    engine::RefPtr<GameListener> keep(listener);
    if (listener->shouldTrack()) listener->handleEvent(eventName, payload);
    if (!listener->shouldTrack())
        EventDispatcherHelper::getInstance().removeEventListenersForTarget(listener);
}

void GameListenersHolder::setupDefaultListeners() {
    // In this order, as each lands: ChapterIntroListener, then the tutorials TutorialWallHeal,
    // TutorialSpellUsage, TutorialControl, TutorialSkills, TutorialEquip. None exists yet, e.g.:
    //     registerListener(ChapterIntroListener::create());
}

}  // namespace ww
