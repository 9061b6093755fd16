/*
 * Shows a level's start or end quest unless the profile already has it marked as shown, then runs
 * `next`: at once when no screen comes up, otherwise as the finish callback of the quest screen
 * that replaces the scene.
 */
#include "screens/QuestSteps.h"

#include "battle/Level.h"
#include "progression/Profile.h"
#include "scene/Director.h"
#include "screens/QuestScene.h"

namespace ww {

bool QuestSteps::showStartQuestThen(Level* level, Function next) {
    return showQuestThen(level, true, std::move(next));
}

bool QuestSteps::showEndQuestThen(Level* level, Function next) {
    return showQuestThen(level, false, std::move(next));
}

bool QuestSteps::showQuestThen(Level* level, bool start, Function next) {
    const char* moment = start ? BEFORE_MOMENT : AFTER_MOMENT;
    Profile* profile = Profile::getInstance();
    QuestScene* screen = nullptr;
    if (level && !profile->wasQuestShown(level->getName(), moment)) {
        engine::RefPtr<QuestInfo> quest(start ? level->getStartQuest() : level->getEndQuest());
        if (quest) screen = QuestScene::create(quest.get());
    }
    if (!screen) {
        if (next) next();
        return false;
    }
    screen->setFinishCallback(std::move(next));
    engine::Director::getInstance().replaceScene(screen->wrapToScene());
    // Reached only with a screen, so a quest whose layout fails stays unmarked.
    profile->setQuestWasShown(level->getName(), moment);
    return true;
}

}  // namespace ww
