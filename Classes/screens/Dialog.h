#pragma once

#include <functional>
#include <string>

#include "layout/LayoutInterfaces.h"
#include "scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
}

namespace ww {

// A pop-up read from a layout: laid over the running scene, it plays an appear timeline and
// sound, swallows every touch while shown, and goes away by a timeline, a touch, a button (the
// selector "Hide") or the Back/Escape key.
//
// States: idle (no parent) -> shown -> hiding (animated: touches pass again) -> idle. Only a shown
// dialog hides: a second hide while one runs changes nothing, so on disappear runs once per show.
// Subclasses that offer choices ask isShown() before acting, so that one dialog gives one choice.
//
// getVisibleDialogsCount() counts the dialogs shown and not yet gone; a new dialog is drawn at
// 1001 + that count, above the earlier ones. On disappear runs after the dialog has left its
// parent; it may show this or another dialog again.
class Dialog : public engine::Node,
               public engine::LayoutMemberAssigner,
               public engine::LayoutSelectorResolver,
               public engine::LayoutNodeLoadedListener {
public:
    using Function = std::function<void()>;

    static constexpr const char* CONTENT_MEMBER = "ContentNode";
    static constexpr const char* HIDE_SELECTOR = "Hide";
    static constexpr const char* APPEAR_TIMELINE = "Appear";
    static constexpr const char* DISAPPEAR_TIMELINE = "Disappear";
    static constexpr const char* DEFAULT_SOUND = "dialog.mp3";
    static constexpr int BASE_Z_ORDER = 1001;

    static int getVisibleDialogsCount() { return s_visibleDialogsCount; }

    Dialog();
    ~Dialog() override;
    bool init() override;

    virtual bool getHideOnAnyTouch() const { return hideOnAnyTouch_; }
    virtual void setHideOnAnyTouch(bool hide) { hideOnAnyTouch_ = hide; }
    virtual bool getHideOnTouchOutside() const { return hideOnTouchOutside_; }
    virtual void setHideOnTouchOutside(bool hide) { hideOnTouchOutside_ = hide; }
    virtual const Function& getOnDisappear() const { return onDisappear_; }
    virtual void setOnDisappear(Function function) { onDisappear_ = std::move(function); }
    virtual bool getAllowHideOnEscape() const { return allowHideOnEscape_; }
    virtual void setAllowHideOnEscape(bool allow) { allowHideOnEscape_ = allow; }
    virtual const Function& getOnEscapeAction() const { return onEscapeAction_; }
    virtual void setOnEscapeAction(Function function) { onEscapeAction_ = std::move(function); }

    virtual void show() { show(true); }
    virtual void show(bool animated);
    virtual void showWithAnimation(const std::string& timeline);
    virtual void hide(bool animated);
    virtual void hideWithAnimation(const std::string& timeline);

    virtual const std::string& getAppearSound() const { return appearSound_; }
    virtual void setAppearSound(const std::string& sound) { appearSound_ = sound; }
    virtual const std::string& getDisappearSound() const { return disappearSound_; }
    virtual void setDisappearSound(const std::string& sound) { disappearSound_ = sound; }

    virtual void appearAnimationCompleted();
    virtual void disappearAnimationCompleted();

    // Shown and not hiding: the dialog takes touches and choices.
    bool isShown() const { return state_ == State::Shown; }
    bool isHiding() const { return state_ == State::Hiding; }
    engine::Node* getContentNode() const { return content_; }

    void onEnter() override;
    void onExit() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    Callback onResolveLayoutSelector(const std::string& name, engine::Node* sender) override;
    // Reports a layout without its content node.
    void onLayoutNodeLoaded(engine::Node* node) override;

protected:
    // Whether Back acts now (the escape action or the hide); a dialog embedded in a screen and
    // never shown may say yes while it runs.
    virtual bool takesEscape() const { return isShown(); }
    // The touches the shown dialog swallows, in world space; the default hides on touches as set.
    virtual void dialogTouchBegan(const engine::Vec2&) {}
    virtual void dialogTouchMoved(const engine::Vec2&) {}
    virtual void dialogTouchEnded(const engine::Vec2& location);

private:
    enum class State { Idle, Shown, Hiding };

    void installTouchListener();
    void removeTouchListener();
    void playSound(const std::string& sound) const;
    // Buttons of a hiding dialog take no touches, so that a second tap chooses nothing.
    void setButtonsBlocked(bool blocked);
    // Out of the parent and the count; on disappear last.
    void finishHide();

    inline static int s_visibleDialogsCount = 0;

    Function onDisappear_;
    Function onEscapeAction_;
    bool hideOnAnyTouch_ = false;
    bool hideOnTouchOutside_ = false;
    bool allowHideOnEscape_ = true;
    std::string appearSound_ = DEFAULT_SOUND;
    std::string disappearSound_ = DEFAULT_SOUND;
    engine::Node* content_ = nullptr;                              // a child of the layout
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;  // held by the dispatcher
    State state_ = State::Idle;
    bool hidePending_ = false;  // left the scene mid-hide; the hide ends when it comes back
};

}  // namespace ww
