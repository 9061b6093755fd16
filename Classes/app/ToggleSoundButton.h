#pragma once

#include "app/EventSubscription.h"
#include "app/MenuButton.h"

namespace ww {

// A MenuButton that switches the sound effects, or the music for "Type" "Music", on and off.
// "IconOn" shows while its switch is on, "IconOff" while it is off. It follows the switch after
// loading, on entering the running scene and on every sound-state change, which it hears only
// while it is in the running scene.
class ToggleSoundButton : public MenuButton, public engine::LayoutNodeLoadedListener {
public:
    enum class Kind { SoundEffects, Music };

    static constexpr const char* LAYOUT_CLASS_NAME = "SoundButton";
    static constexpr const char* ICON_ON_MEMBER = "IconOn";
    static constexpr const char* ICON_OFF_MEMBER = "IconOff";
    static constexpr const char* TYPE_PROPERTY = "Type";
    static constexpr const char* MUSIC_TYPE = "Music";

    static ToggleSoundButton* create();

    void setKind(Kind kind) { kind_ = kind; }
    Kind getKind() const { return kind_; }
    engine::Node* getIconOn() const { return iconOn_; }
    engine::Node* getIconOff() const { return iconOff_; }

    // Flips this button's switch (stored in the user settings; every toggle then updates).
    void toggleVolume();
    void updateState();

    void onEnter() override;
    void onExit() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    bool onAssignLayoutCustomProperty(engine::Node* node, const std::string& name,
                                      const engine::Variant& value) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    bool isSwitchOn() const;

    Kind kind_ = Kind::SoundEffects;
    engine::Node* iconOn_ = nullptr;  // in the button's subtree
    engine::Node* iconOff_ = nullptr;
    EventSubscription soundState_;
};

}  // namespace ww
