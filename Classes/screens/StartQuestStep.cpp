/*
 * Forwards the level and its continuation to QuestSteps, which decides when to continue.
 */
#include "screens/StartQuestStep.h"

#include "screens/QuestSteps.h"

namespace ww {

void StartQuestStep::showStartQuestThen(Level* level, Continue continueWith) {
    QuestSteps::showStartQuestThen(level, std::move(continueWith));
}

}  // namespace ww
