#pragma once

namespace ww {

// A screen that explains itself in an info dialog (the inventory): the equip tutorial opens it
// when the player closes the tutorial, without knowing the screen's class.
class InfoDialogScreen {
public:
    virtual ~InfoDialogScreen() = default;
    virtual void showInfoDialog() = 0;
};

}  // namespace ww
