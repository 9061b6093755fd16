/*
 * Passes three names to ScreenTutorial and relies on it for the behaviour.
 */
#include "battle/TutorialSkills.h"

namespace ww {

TutorialSkills* TutorialSkills::create() {
    return engine::makeAutoreleased<TutorialSkills>();
}

TutorialSkills::TutorialSkills() : ScreenTutorial(TUTORIAL_NAME, SCREEN_NAME, LAYOUT) {}

}  // namespace ww
