#pragma once

namespace ww {

class SpellButton;

// Hears presses of the battle's spell buttons (the battle scene). Not owned by the button: the
// delegate unsets itself (or outlives the buttons).
class SpellButtonDelegate {
public:
    virtual ~SpellButtonDelegate() = default;
    virtual void onButtonPressed(SpellButton* button) = 0;
};

}  // namespace ww
