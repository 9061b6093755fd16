/*
 * Lets the player resume, replay or leave a paused battle, passing the choice to the delegate. The
 * layout reader creates the dialog and hands over its buttons, which are bound to the three
 * choices; entering the scene then pauses the battle. Each choice must first get through choose.
 * Resuming and replaying wait until the dialog has disappeared, while leaving acts at once. The
 * delegate has to be set before the dialog enters, or that entry pauses nothing.
 */
#include "battle/PauseDialog.h"

#include "app/Localization.h"
#include "app/MenuButton.h"
#include "base/Log.h"
#include "layout/LayoutButton.h"
#include "layout/LayoutReader.h"

namespace ww {

PauseDialog* PauseDialog::create() {
    return engine::makeAutoreleased<PauseDialog>();
}

PauseDialog* PauseDialog::createFromLayout() {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    // Both classes must be registered before the read, since the reader creates nodes by the class
    // names found in the layout.
    library.registerClass<PauseDialog>(LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(BUTTON_CLASS_NAME);
    engine::LayoutReader reader;
    auto* dialog = dynamic_cast<PauseDialog*>(reader.read(LAYOUT));
    WW_CHECK(dialog, "\"%s\" gives no pause dialog", LAYOUT);
    return dialog;
}

bool PauseDialog::init() {
    if (!Dialog::init()) return false;
    // Back takes the same path as the resume button, so it too counts as the one choice.
    setOnEscapeAction([this] { resumeGame(); });
    return true;
}

void PauseDialog::setDelegate(Delegate* delegate, engine::Ref* owner) {
    delegate_ = delegate;
    delegateOwner_ = owner;
}

void PauseDialog::onEnter() {
    Dialog::onEnter();
    // paused_ limits the request to one per dialog, even if it enters a scene again.
    if (delegate_ && !paused_) {
        paused_ = true;
        delegate_->pauseGame(true);
    }
}

// The flag is set only when the choice is accepted, so a tap made before the dialog is shown does
// not use it up.
bool PauseDialog::choose() {
    if (chosen_ || !isShown()) return false;
    chosen_ = true;
    return true;
}

void PauseDialog::resumeGame() {
    if (!choose()) return;
    setOnDisappear([this] {
        if (delegate_) delegate_->resumeGame();
    });
    hide(true);
}

void PauseDialog::replayGame() {
    if (!choose()) return;
    setOnDisappear([this] {
        if (!delegate_) return;
        // Charged only once the dialog has gone, and before the replay begins.
        delegate_->decreaseEnergy();
        delegate_->replay();
    });
    hide(true);
}

void PauseDialog::exitToMap() {
    if (!choose() || !delegate_) return;
    // The delegate's calls may drop the last outside reference to the dialog, and hide below still
    // needs it.
    engine::RefPtr<PauseDialog> keepAlive(this);
    delegate_->decreaseEnergy();
    delegate_->exitToMap();
    hide(false);  // the battle goes; the dialog must not stay counted while it is kept
}

// Accepts two kinds of button. Only a MenuButton gets the localized title; a plain layout button
// keeps the look from its layout.
void PauseDialog::bindButton(engine::Node* node, const char* textKey, void (PauseDialog::*choice)()) {
    auto call = [this, choice] { (this->*choice)(); };
    if (auto* button = dynamic_cast<MenuButton*>(node)) {
        if (textKey) button->setTitle(Localization::getInstance()->getString(textKey));
        button->setCallback(call);
    } else if (auto* plain = dynamic_cast<engine::LayoutButton*>(node)) {
        plain->setCallback([call](engine::Node*) { call(); });
    } else {
        WW_ASSERT_FAIL("pause dialog member is no button");
    }
}

bool PauseDialog::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == REPLAY_MEMBER) {
        bindButton(node, REPLAY_TEXT_KEY, &PauseDialog::replayGame);
    } else if (name == MAP_MEMBER) {
        bindButton(node, MAP_TEXT_KEY, &PauseDialog::exitToMap);
    } else if (name == RESUME_MEMBER) {
        bindButton(node, RESUME_TEXT_KEY, &PauseDialog::resumeGame);
    } else {
        // Names not known here go to the base class; the three button names are reported as
        // handled even if the node turned out to be no button.
        return Dialog::onAssignLayoutMember(name, node);
    }
    return true;
}

}  // namespace ww
