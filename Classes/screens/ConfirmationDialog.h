#pragma once

#include <functional>
#include <string>

#include "screens/Dialog.h"

namespace engine {
class Label;
}

namespace ww {

class MenuButton;

// A dialog asking one question: a title, a message and accept / decline buttons with callbacks.
//
// Accepting hides the dialog when autohide is set (the default), then runs the accepted callback;
// declining always hides, then runs the declined callback. A choice is taken only while the
// dialog is shown, so two fast taps, or Accept then Decline, give one callback. The callbacks get
// the dialog, which is kept alive until they return; they may show another dialog or pop the scene.
class ConfirmationDialog : public Dialog {
public:
    using Callback = std::function<void(ConfirmationDialog*)>;

    static constexpr const char* LAYOUT_CLASS_NAME = "ConfirmationDialog";
    static constexpr const char* TITLE_MEMBER = "Title";
    static constexpr const char* MESSAGE_MEMBER = "Message";
    static constexpr const char* ACCEPT_MEMBER = "Accept";
    static constexpr const char* DECLINE_MEMBER = "Decline";

    static ConfirmationDialog* create();
    // Registers the layout class, then reads the layout; null (reported) when it is no
    // confirmation dialog.
    static ConfirmationDialog* createFromLayout(const std::string& path);

    virtual bool getAutohideWhenAccepted() const { return autohideWhenAccepted_; }
    virtual void setAutohideWhenAccepted(bool autohide) { autohideWhenAccepted_ = autohide; }
    virtual const Callback& getAcceptedCallback() const { return acceptedCallback_; }
    virtual void setAcceptedCallback(Callback callback) { acceptedCallback_ = std::move(callback); }
    virtual const Callback& getDeclinedCallback() const { return declinedCallback_; }
    virtual void setDeclinedCallback(Callback callback) { declinedCallback_ = std::move(callback); }

    void setTitle(const std::string& text);
    void setMessage(const std::string& text);
    void setMessageFontScale(float scale);
    void setAcceptButtonTitle(const std::string& text);
    void setDeclineButtonTitle(const std::string& text);

    void onAccept();
    void onDecline();

    MenuButton* getAcceptButton() const { return acceptButton_; }
    MenuButton* getDeclineButton() const { return declineButton_; }
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Label* getMessageLabel() const { return messageLabel_; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onLayoutNodeLoaded(engine::Node* node) override;

private:
    Callback acceptedCallback_;
    Callback declinedCallback_;
    MenuButton* acceptButton_ = nullptr;  // children of the layout
    MenuButton* declineButton_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* messageLabel_ = nullptr;
    bool autohideWhenAccepted_ = true;
};

}  // namespace ww
