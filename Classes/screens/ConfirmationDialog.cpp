/*
 * Asks a question with two answers and passes the chosen one to a callback. Loading the layout
 * fills in the labels and wires the buttons to onAccept and onDecline, which act only while the
 * dialog is shown. Declining hides the dialog every time, accepting only if autohideWhenAccepted_
 * is set.
 */
#include "screens/ConfirmationDialog.h"

#include "app/MenuButton.h"
#include "base/Log.h"
#include "layout/LayoutReader.h"
#include "layout/NodeClassLibrary.h"
#include "media/Label.h"

namespace ww {

ConfirmationDialog* ConfirmationDialog::create() {
    return engine::makeAutoreleased<ConfirmationDialog>();
}

ConfirmationDialog* ConfirmationDialog::createFromLayout(const std::string& path) {
    engine::NodeClassLibrary& library = engine::NodeClassLibrary::getShared();
    library.registerClass<ConfirmationDialog>(LAYOUT_CLASS_NAME);
    library.registerClass<MenuButton>(MenuButton::LAYOUT_CLASS_NAME);
    engine::LayoutReader reader;
    auto* dialog = dynamic_cast<ConfirmationDialog*>(reader.read(path));
    WW_CHECK(dialog, "\"%s\" gives no confirmation dialog", path.c_str());
    return dialog;
}

// Like the other setters here, it writes straight to the node and stores nothing: without that
// layout member the call has no effect.
void ConfirmationDialog::setTitle(const std::string& text) {
    if (titleLabel_) titleLabel_->setString(text);
}

void ConfirmationDialog::setMessage(const std::string& text) {
    if (messageLabel_) messageLabel_->setString(text);
}

void ConfirmationDialog::setMessageFontScale(float scale) {
    if (messageLabel_) messageLabel_->setScale(scale);
}

void ConfirmationDialog::setAcceptButtonTitle(const std::string& text) {
    if (acceptButton_) acceptButton_->setTitle(text);
}

void ConfirmationDialog::setDeclineButtonTitle(const std::string& text) {
    if (declineButton_) declineButton_->setTitle(text);
}

// The reference keeps the dialog alive through hide() and the callback, either of which may drop
// the last other one. Hiding first means the callback runs with the dialog already told to go.
void ConfirmationDialog::onAccept() {
    if (!isShown()) return;
    engine::RefPtr<ConfirmationDialog> keepAlive(this);
    if (autohideWhenAccepted_) hide(true);
    if (acceptedCallback_) {
        // Called through a copy, so the callback may replace or clear acceptedCallback_ while it
        // runs.
        Callback callback = acceptedCallback_;
        callback(this);
    }
}

void ConfirmationDialog::onDecline() {
    if (!isShown()) return;
    engine::RefPtr<ConfirmationDialog> keepAlive(this);
    hide(true);
    if (declinedCallback_) {
        Callback callback = declinedCallback_;
        callback(this);
    }
}

// Names not handled here go on to Dialog, so the base class can still claim its own members.
bool ConfirmationDialog::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (name == TITLE_MEMBER || name == MESSAGE_MEMBER) {
        auto* label = dynamic_cast<engine::Label*>(node);
        WW_CHECK(label, "confirmation dialog member \"%s\" is no text label", name.c_str());
        (name == TITLE_MEMBER ? titleLabel_ : messageLabel_) = label;
        return true;
    }
    if (name == ACCEPT_MEMBER || name == DECLINE_MEMBER) {
        auto* button = dynamic_cast<MenuButton*>(node);
        WW_CHECK(button, "confirmation dialog member \"%s\" is no menu button", name.c_str());
        // A wrong node class is reported but the name stays claimed, so Dialog is not asked about
        // it.
        if (!button) return true;
        button->setEnabled(true);
        if (name == ACCEPT_MEMBER) {
            acceptButton_ = button;
            button->setCallback([this] { onAccept(); });
        } else {
            declineButton_ = button;
            button->setCallback([this] { onDecline(); });
        }
        return true;
    }
    return Dialog::onAssignLayoutMember(name, node);
}

void ConfirmationDialog::onLayoutNodeLoaded(engine::Node* node) {
    Dialog::onLayoutNodeLoaded(node);
    // The base class gets every call, but the label checks wait until the dialog itself is the
    // loaded node.
    if (node != this) return;
    WW_CHECK(titleLabel_, "a confirmation dialog layout needs its \"%s\" label", TITLE_MEMBER);
    WW_CHECK(messageLabel_, "a confirmation dialog layout needs its \"%s\" label", MESSAGE_MEMBER);
}

}  // namespace ww
