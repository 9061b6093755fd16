/*
 * Ties a menu button to one of the two switches in AudioHandler. A press runs toggleVolume(),
 * which changes the switch and leaves the icons alone; they are redrawn by updateState(), which
 * runs on the sound-state event, on entering a scene and after loading. Nothing is cached:
 * isSwitchOn() asks AudioHandler each time, so buttons of the same kind agree.
 */
#include "app/ToggleSoundButton.h"

#include "app/AudioHandler.h"
#include "app/GameEvents.h"

namespace ww {

ToggleSoundButton* ToggleSoundButton::create() {
    return engine::makeAutoreleased<ToggleSoundButton>();
}

bool ToggleSoundButton::isSwitchOn() const {
    const AudioHandler* audio = AudioHandler::getInstance();
    return kind_ == Kind::Music ? audio->isMusicOn() : audio->isSoundOn();
}

void ToggleSoundButton::toggleVolume() {
    AudioHandler* audio = AudioHandler::getInstance();
    if (kind_ == Kind::Music) {
        audio->setMusicOn(!audio->isMusicOn());
    } else {
        audio->setSoundOn(!audio->isSoundOn());
    }
}

void ToggleSoundButton::updateState() {
    const bool on = isSwitchOn();
    // A layout may leave out either icon; with both present exactly one shows.
    if (iconOn_) iconOn_->setVisible(on);
    if (iconOff_) iconOff_->setVisible(!on);
}

void ToggleSoundButton::onEnter() {
    MenuButton::onEnter();
    soundState_ = listenEvent(GameEvents::SOUND_STATE_CHANGED, [this](AudioHandler*) { updateState(); });
    // Changes made while the button was off the scene went unheard, so catch up now.
    updateState();
}

void ToggleSoundButton::onExit() {
    soundState_.reset();
    MenuButton::onExit();
}

bool ToggleSoundButton::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == ICON_ON_MEMBER) {
        iconOn_ = node;
    } else if (name == ICON_OFF_MEMBER) {
        iconOff_ = node;
    } else {
        return MenuButton::onAssignLayoutMember(name, node);
    }
    return true;
}

bool ToggleSoundButton::onAssignLayoutCustomProperty(engine::Node* node, const std::string& name,
                                                     const engine::Variant& value) {
    if (name != TYPE_PROPERTY) return MenuButton::onAssignLayoutCustomProperty(node, name, value);
    // Any value but MUSIC_TYPE means sound effects.
    kind_ = value.asString() == MUSIC_TYPE ? Kind::Music : Kind::SoundEffects;
    return true;
}

void ToggleSoundButton::onLayoutNodeLoaded(engine::Node*) {
    setCallback([this] { toggleVolume(); });
    updateState();
}

}  // namespace ww
