#pragma once

#include "battle/ScreenTutorial.h"

namespace ww {

// The first visit to the skills screen ("Skills"): the overlay "TutorialSkills".
class TutorialSkills : public ScreenTutorial {
public:
    static constexpr const char* TUTORIAL_NAME = "TutorialSkills";
    static constexpr const char* SCREEN_NAME = "Skills";
    static constexpr const char* LAYOUT = "TutorialSkills";

    static TutorialSkills* create();
    TutorialSkills();
};

}  // namespace ww
