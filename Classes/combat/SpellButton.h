#pragma once

#include <string>

#include "actions/ActionTween.h"
#include "base/Ref.h"
#include "combat/Spell.h"
#include "combat/SpellButtonDelegate.h"
#include "combat/SpellChargeListener.h"
#include "input/KeyCode.h"
#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace ww {

// A HUD button that casts one spell (layout "SpellButton.layout", class "SpellButton"). Its
// parts are layered around the charge shade: on first entry "Background" (z 0) and "Icon" (1)
// move into the parent below the button (3), "Frame" (4) and "Cancel" (5) above it. While the
// spell recharges a reversed radial shade over the icon shrinks to nothing.
//
// Layout members (all required): "Charge" (sprite: the shade's image), "Cancel", "Icon" (sprite),
// "Frame" (sprite), "Background".
//
// The button listens to its spell's charge until it gets another spell or goes; the delegate is
// not owned.
class SpellButton : public engine::Node,
                    public engine::LayoutMemberAssigner,
                    public SpellChargeListener,
                    public engine::ActionTweenDelegate {
public:
    static constexpr const char* LAYOUT_CLASS_NAME = "SpellButton";
    static constexpr const char* LAYOUT_FILE = "SpellButton.layout";
    static constexpr const char* RADIUS_KEY = "Radius";
    static constexpr float PRESSED_SCALE = 1.1f;
    static constexpr float PRESS_SECONDS = 0.2f;
    static constexpr float SHADE_GROW_SECONDS = 0.66f;
    static constexpr int BACKGROUND_Z = 0;
    static constexpr int ICON_Z = 1;
    static constexpr int BUTTON_Z = 3;
    static constexpr int FRAME_Z = 4;
    static constexpr int CANCEL_Z = 5;

    static SpellButton* create();
    ~SpellButton() override;
    bool init() override;

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onEnter() override;
    void onExit() override;
    void setVisible(bool visible) override;
    void updateTweenAction(float value, const std::string& key) override;

    void setSpell(Spell* spell);
    Spell* getSpell() const { return spell_.get(); }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool getEnabled() const { return enabled_; }
    void setDelegate(SpellButtonDelegate* delegate) { delegate_ = delegate; }
    SpellButtonDelegate* getDelegate() const { return delegate_; }
    void setKeyboardCode(engine::KeyCode code) { keyboardCode_ = code; }
    engine::KeyCode getKeyboardCode() const { return keyboardCode_; }
    bool isSpellReady() const { return spell_ && spell_->isReady(); }

    void didChangeRechargeProgress(Spell* spell, float progress) override;
    void didStartRecharging();
    void didFinishRecharging();
    void setupChargeIndicator();
    // Moves the parts into the parent at their z-orders; done once.
    void extractToParent();

    engine::ProgressTimer* getChargeIndicator() const { return chargeIndicator_.get(); }
    engine::Node* getCancel() const { return cancel_.get(); }
    engine::Sprite* getIcon() const { return icon_.get(); }
    engine::Sprite* getFrame() const { return frame_.get(); }
    engine::Node* getBackground() const { return background_.get(); }

    // The touch and key steps (also reached by tests).
    bool touchBegan(const engine::Vec2& world);
    void touchEnded(const engine::Vec2& world);
    bool keyReleased(engine::KeyCode code);

private:
    bool hasAllParts() const;
    void movePart(engine::Node* part, int z);
    bool isInside(const engine::Vec2& world) const;
    // The press feedback, apart from the shade's tween.
    void scaleTo(float scale);
    static constexpr int PRESS_ACTION_TAG = 0x5b;

    engine::RefPtr<Spell> spell_;
    engine::RefPtr<engine::Sprite> charge_;
    engine::RefPtr<engine::Node> cancel_;
    engine::RefPtr<engine::Sprite> icon_;
    engine::RefPtr<engine::Sprite> frame_;
    engine::RefPtr<engine::Node> background_;
    engine::RefPtr<engine::ProgressTimer> chargeIndicator_;
    engine::Vec2 centre_;
    bool selected_ = false;
    bool enabled_ = true;
    bool extracted_ = false;
    SpellButtonDelegate* delegate_ = nullptr;
    engine::KeyCode keyboardCode_{};
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
};

}  // namespace ww
