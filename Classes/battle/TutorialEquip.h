#pragma once

#include "battle/ScreenTutorial.h"

namespace ww {

// The first visit to the inventory ("Inventory"): the overlay "TutorialEquip"; closing it opens
// the inventory's info dialog when an inventory screen is among the running scene's children.
class TutorialEquip : public ScreenTutorial {
public:
    static constexpr const char* TUTORIAL_NAME = "TutorialEquip";
    static constexpr const char* SCREEN_NAME = "Inventory";
    static constexpr const char* LAYOUT = "TutorialEquip";

    static TutorialEquip* create();
    TutorialEquip();

protected:
    void didFinish() override;
};

}  // namespace ww
