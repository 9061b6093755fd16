/*
 * Hands its names to ScreenTutorial and, when that reports the end, opens an info dialog on the
 * running scene.
 */
#include "battle/TutorialEquip.h"

#include "app/InfoDialogScreen.h"
#include "scene/Director.h"

namespace ww {

TutorialEquip* TutorialEquip::create() {
    return engine::makeAutoreleased<TutorialEquip>();
}

TutorialEquip::TutorialEquip() : ScreenTutorial(TUTORIAL_NAME, SCREEN_NAME, LAYOUT) {}

void TutorialEquip::didFinish() {
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (!running) return;
    for (engine::Node* child : running->getChildren()) {
        // The match is by type among direct children, and the first one found ends the search.
        if (auto* screen = dynamic_cast<InfoDialogScreen*>(child)) {
            screen->showInfoDialog();
            return;
        }
    }
}

}  // namespace ww
